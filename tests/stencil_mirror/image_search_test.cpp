// The image search (image_folders.cpp) with the loader after it, as the
// set-up runs them: a name that is there but cannot be used (a link to
// nothing, a link loop, a link through a file, a link into a folder that
// cannot be entered, a name in a folder that cannot be searched) is found,
// and the loader's reason says why, where passing it over would report the
// image missing; a name that is not there is passed over. And an executable in a folder whose path is 1024 bytes or
// longer, up to the longest the system gives for an executable, finds the
// image beside it: the test copies itself there and runs the copy.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bitmap_loader.h"
#include "check.h"
#include "image_folders.h"

static std::string working_folder()
{
    char* folder = getcwd(NULL, 0);
    std::string result = folder != NULL ? folder : "";
    free(folder);
    return result;
}

// Runs `test` in a child as nobody when the test runs as root, whom
// permissions do not hold back; as the user otherwise.
static void as_unprivileged(const char* what, void (*test)())
{
    if (geteuid() != 0) {
        test();
        return;
    }
    fflush(NULL);
    int failed_before = check_failed;
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        test();
        _exit(check_failed > failed_before ? 1 : 0);
    }
    int status = -1;
    CHECK(child > 0 && waitpid(child, &status, 0) == child);
    CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0, "%s as nobody: status %d", what, status);
}

struct NameCase {
    const char* what;
    const char* target; // what waterenv.bmp links to; NULL: a file in a working directory that cannot be searched
    bool unprivileged;  // permissions matter: as nobody under root
    const char* reason; // part of the loader's reason
};

static const NameCase name_cases[] = {
    {"a link to nothing", "gone.bmp", false,
     "it is a symbolic link to \"gone.bmp\", which is missing (No such file or directory)"},
    {"a link to itself", "waterenv.bmp", false, "it cannot be opened: Too many levels of symbolic links"},
    {"a link through a file", "chess.bmp/inside.bmp", false, "it cannot be opened: Not a directory"},
    {"a link into a folder that cannot be entered", "locked/good.bmp", true,
     "it cannot be opened: Permission denied"},
    {"a name in a folder that cannot be searched", NULL, true, "it cannot be opened: Permission denied"},
};
static const NameCase* current;

// waterenv.bmp is found in the working directory and refused with the reason.
static void expect_found_and_refused()
{
    std::string path, folder, searched;
    bool found = find_image("waterenv.bmp", path, folder, searched);
    CHECK_MSG(found && path == "waterenv.bmp" && folder == working_folder(), "%s: found %d, path \"%s\", folder \"%s\"",
              current->what, found, path.c_str(), folder.c_str());
    BitmapInfoHeader header;
    unsigned char* pixels = load_bitmap(path.c_str(), &header);
    CHECK_MSG(pixels == NULL && strstr(bitmap_error, current->reason) != NULL,
              "%s: loaded %d, reason \"%s\", expected \"%s\"", current->what, pixels != NULL, bitmap_error,
              current->reason);
    free(pixels);
}

static void make_file(const char* path)
{
    FILE* file = fopen(path, "w");
    CHECK_MSG(file != NULL && fclose(file) == 0, "cannot make %s", path);
}

static void test_names()
{
    make_file("chess.bmp");
    mkdir("locked", 0755);
    make_file("locked/good.bmp");
    CHECK(chmod("locked", 0) == 0);
    mkdir("closed", 0755);
    make_file("closed/waterenv.bmp");
    for (const NameCase& c : name_cases) {
        current = &c;
        remove("waterenv.bmp");
        if (c.target != NULL)
            CHECK(symlink(c.target, "waterenv.bmp") == 0);
        // Entered first, then closed: its owner cannot enter it either.
        bool closed = c.target == NULL && CHECK(chdir("closed") == 0 && chmod(".", 0) == 0);
        if (c.unprivileged)
            as_unprivileged(c.what, expect_found_and_refused);
        else
            expect_found_and_refused();
        if (closed)
            CHECK(chmod(".", 0755) == 0 && chdir("..") == 0);
    }
    remove("waterenv.bmp");

    // Not there at all: passed over, and the folder named among those searched.
    std::string path, folder, searched;
    CHECK(!find_image("waterenv.bmp", path, folder, searched) && path.empty() && folder.empty());
    CHECK_MSG(searched.find("  " + working_folder() + "\n") != std::string::npos, "searched \"%s\"",
              searched.c_str());
    chmod("locked", 0755);
    remove("locked/good.bmp");
    rmdir("locked");
    remove("closed/waterenv.bmp");
    rmdir("closed");
    remove("chess.bmp");
}

// A folder below the working directory whose absolute path is `length` bytes.
static std::string make_deep_folder(size_t length)
{
    std::string folder = working_folder() + "/deep";
    mkdir(folder.c_str(), 0755);
    while (folder.size() < length) {
        size_t part = length - folder.size() - 1;
        if (part > 200)
            part = part > 250 ? 200 : part - 50; // no part shorter than 50 at the end
        folder += "/" + std::string(part, 'd');
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            CHECK_MSG(false, "mkdir of a %zu-byte path: %s", folder.size(), strerror(errno));
    }
    return folder;
}

static bool copy_file(const char* from, const std::string& to)
{
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to.c_str(), "wb");
    bool ok = in != NULL && out != NULL;
    char buffer[65536];
    size_t got;
    while (ok && (got = fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = fwrite(buffer, 1, got, out) == got;
    if (in != NULL)
        fclose(in);
    if (out != NULL)
        ok = fclose(out) == 0 && ok;
    return ok && chmod(to.c_str(), 0755) == 0;
}

static void test_deep_folders()
{
    // The executable's path must stay below the system's 4096 bytes.
    static const char program[] = "image_search_test";
    const size_t longest = 4095 - sizeof program;
    for (size_t length : {(size_t)1023, (size_t)1024, (size_t)2500, longest}) {
        std::string folder = make_deep_folder(length);
        std::string copy = folder + "/" + program;
        FILE* image = fopen((folder + "/waterenv.bmp").c_str(), "w");
        CHECK(image != NULL && fclose(image) == 0);
        if (!CHECK_MSG(copy_file("/proc/self/exe", copy), "copying the test to %s", copy.c_str()))
            continue;
        fflush(NULL);
        pid_t child = fork();
        if (child == 0) {
            execl(copy.c_str(), copy.c_str(), "beside", folder.c_str(), (char*)NULL);
            _exit(3);
        }
        int status = -1;
        CHECK(child > 0 && waitpid(child, &status, 0) == child);
        CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0, "an executable in a %zu-byte folder: status %d",
                  length, status);
        remove(copy.c_str());
        remove((folder + "/waterenv.bmp").c_str());
    }
}

// In the copy: the image beside it is found there, from a working
// directory without it.
static int find_beside(const char* folder)
{
    std::string path, found_in, searched;
    bool found = find_image("waterenv.bmp", path, found_in, searched);
    CHECK_MSG(found && path == std::string(folder) + "/waterenv.bmp" && found_in == folder,
              "%zu-byte folder: found %d, path of %zu bytes, searched:\n%s", strlen(folder), found, path.size(),
              searched.c_str());
    return check_finish();
}

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "beside") == 0)
        return find_beside(argv[2]);
    test_names();
    test_deep_folders();
    return check_finish();
}
