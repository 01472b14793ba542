// GetModuleFileNameA in the layer: the executable's full path, cut to the
// buffer as Windows does, and nothing for a module it does not know.
#include <string.h>
#include <unistd.h>

#include <initializer_list>

#include "check.h"
#include "win32.h"

int main()
{
    char expected[4096];
    ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
    CHECK(length > 0);
    expected[length > 0 ? length : 0] = '\0';

    char path[4096];
    memset(path, 'x', sizeof path);
    for (HMODULE module : {(HMODULE)NULL, GetModuleHandleA(NULL)}) {
        DWORD got = GetModuleFileNameA(module, path, sizeof path);
        CHECK_MSG(got == (DWORD)length && strcmp(path, expected) == 0, "got %lu \"%s\", expected \"%s\"",
                  (unsigned long)got, path, expected);
    }

    // Buffers of the path's length and shorter: size - 1 characters, ended,
    // the result is the size and the error says the buffer was too small.
    for (DWORD size : {(DWORD)length, (DWORD)length - 1, (DWORD)1}) {
        memset(path, 'x', sizeof path);
        SetLastError(0);
        DWORD got = GetModuleFileNameA(NULL, path, size);
        CHECK_MSG(got == size && GetLastError() == ERROR_INSUFFICIENT_BUFFER, "size %lu: got %lu, error %lu",
                  (unsigned long)size, (unsigned long)got, (unsigned long)GetLastError());
        CHECK_MSG(strncmp(path, expected, size - 1) == 0 && path[size - 1] == '\0' && path[size] == 'x',
                  "size %lu: \"%.*s\"", (unsigned long)size, (int)size, path);
    }
    // One more than the length fits exactly.
    CHECK(GetModuleFileNameA(NULL, path, (DWORD)length + 1) == (DWORD)length && strcmp(path, expected) == 0);

    // Another module, or no buffer: 0.
    static char other;
    CHECK(GetModuleFileNameA((HMODULE)&other, path, sizeof path) == 0);
    CHECK(GetModuleFileNameA(NULL, path, 0) == 0);
    return check_finish();
}
