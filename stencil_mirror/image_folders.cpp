// The search for the images: the working directory, beside the executable,
// then the installed data folder.
#include "image_folders.h"

#include "win32.h"

#include <stdio.h>
#include <string.h>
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

static bool exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

// The folder part of `path`, without its last separator (either kind).
static void parent_folder(char* path)
{
    char* last = strrchr(path, '/');
    char* back = strrchr(path, '\\');
    if (back != NULL && (last == NULL || back > last))
        last = back;
    if (last == NULL)
        path[0] = '\0';
    else if (last == path)
        last[1] = '\0'; // the root stays "/"
    else
        last[0] = '\0';
}

// False when the joined path does not fit: a cut path names another file.
static bool join(char* out, size_t size, const char* folder, const char* name)
{
    size_t length = strlen(folder);
    int written;
    if (length > 0 && (folder[length - 1] == '/' || folder[length - 1] == '\\'))
        written = snprintf(out, size, "%s%s", folder, name);
    else
        written = snprintf(out, size, "%s%c%s", folder, separator, name);
    return written >= 0 && (size_t)written < size;
}

bool find_image(const char* file_name, char* path, size_t path_size, char* searched, size_t searched_size)
{
    const int max_folders = 3;
    const size_t folder_size = 1024;
    char folders[max_folders][folder_size];
    int count = 0;

    if (get_current_folder(folders[count], folder_size) == NULL)
        snprintf(folders[count], folder_size, "(the working directory)");
    ++count;

    char executable[folder_size];
    DWORD length = GetModuleFileNameA(NULL, executable, (DWORD)sizeof executable);
    if (length > 0 && length < sizeof executable) {
        parent_folder(executable);
        snprintf(folders[count++], folder_size, "%s", executable);
        char prefix[folder_size];
        snprintf(prefix, sizeof prefix, "%s", executable);
        parent_folder(prefix);
        char data[folder_size];
        if (join(data, sizeof data, prefix, IMAGE_DATA_FOLDER)) {
            if (separator != '/')
                for (char* p = data; *p != '\0'; ++p)
                    if (*p == '/')
                        *p = separator;
            snprintf(folders[count++], folder_size, "%s", data);
        }
    }

    searched[0] = '\0';
    path[0] = '\0';
    for (int i = 0; i < count; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || strcmp(folders[i], folders[j]) == 0;
        if (seen)
            continue;
        size_t used = strlen(searched);
        snprintf(searched + used, searched_size - used, "  %s\n", folders[i]);
        if (i == 0) {
            if (exists(file_name)) {
                snprintf(path, path_size, "%s", file_name);
                return true;
            }
            continue;
        }
        char candidate[folder_size + 64];
        if (join(candidate, sizeof candidate, folders[i], file_name) && exists(candidate)) {
            snprintf(path, path_size, "%s", candidate);
            return true;
        }
    }
    return false;
}
