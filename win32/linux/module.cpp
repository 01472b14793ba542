// The program's own module: the path of its executable, from /proc/self/exe.
//
// Differences from Windows: only the program's own module (NULL, or the
// handle GetModuleHandleA(NULL) gives) is known.
#include "win32.h"

#include <string.h>
#include <unistd.h>

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size)
{
    if ((module != NULL && module != GetModuleHandleA(NULL)) || file_name == NULL || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    path[length] = '\0';
    // As on Windows: a path that does not fit is cut to size - 1 characters,
    // ended, and the result is size.
    if ((DWORD)length >= size) {
        memcpy(file_name, path, size - 1);
        file_name[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(file_name, path, (size_t)length + 1);
    return (DWORD)length;
}
