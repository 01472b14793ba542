// The search for the images: the working directory, beside the executable,
// then the installed data folder.
#include "image_folders.h"

#include "win32.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#define get_current_folder _getcwd
const char separator = '\\';
#else
#include <unistd.h>
#define get_current_folder getcwd
const char separator = '/';
#endif

// False only when the system says nothing of the name is there.
static bool present(const std::string& path)
{
#ifdef _WIN32
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) == 0)
        return true;
#else
    // lstat: a link is there even when what it names is not.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0)
        return true;
#endif
    return errno != ENOENT && errno != ENOTDIR;
}

// The folder part of `path`, without its last separator (either kind).
static std::string parent_folder(const std::string& path)
{
    size_t last = path.find_last_of("/\\");
    if (last == std::string::npos)
        return "";
    if (last == 0)
        return path.substr(0, 1); // the root stays "/"
    return path.substr(0, last);
}

static std::string join(const std::string& folder, const char* name)
{
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder + name;
    return folder + separator + name;
}

static std::string current_folder()
{
    // A null buffer: the runtime allocates one of the folder's own length.
    char* folder = get_current_folder(NULL, 0);
    if (folder == NULL)
        return "(the working directory)";
    std::string result = folder;
    free(folder);
    return result;
}

// The executable's whole path, from a buffer grown until it fits (a result
// of the buffer's size means it was cut). Empty when the system does not give it.
static std::string executable_path()
{
    for (DWORD size = 1024; size <= 65536; size *= 2) {
        char* buffer = (char*)malloc(size);
        if (buffer == NULL)
            return "";
        DWORD length = GetModuleFileNameA(NULL, buffer, size);
        std::string path = length > 0 && length < size ? std::string(buffer, length) : std::string();
        free(buffer);
        if (length == 0 || length < size)
            return path;
    }
    return "";
}

bool find_image(const char* file_name, std::string& path, std::string& folder, std::string& searched)
{
    std::string folders[3];
    int count = 0;
    folders[count++] = current_folder();
    std::string executable = executable_path();
    if (!executable.empty()) {
        std::string own = parent_folder(executable);
        folders[count++] = own;
        std::string data = join(parent_folder(own), IMAGE_DATA_FOLDER);
        if (separator != '/')
            for (char& c : data)
                if (c == '/')
                    c = separator;
        folders[count++] = data;
    }

    searched.clear();
    path.clear();
    folder.clear();
    for (int i = 0; i < count; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || folders[i] == folders[j];
        if (seen)
            continue;
        searched += "  " + folders[i] + "\n";
        std::string candidate = i == 0 ? std::string(file_name) : join(folders[i], file_name);
        if (present(candidate)) {
            path = candidate;
            folder = folders[i];
            return true;
        }
    }
    return false;
}
