// The program's own module, and the clocks. The module's path is argv[0],
// which the page sets (Module.thisProgram) to a path in emscripten's file
// system beside the images embedded with it. GetTickCount and timeGetTime
// count milliseconds since the page started (the browser's monotonic clock),
// wrapping at 2^32; the performance counter counts microseconds of it, so
// its frequency is 10^6 (browsers coarsen the clock to some microseconds).
#include "layer.h"

#include <emscripten.h>
#include <stdio.h>
#include <string.h>

const char* layer_program_path = "";

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size)
{
    if ((module != NULL && module != GetModuleHandleA(NULL)) || file_name == NULL || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = strlen(layer_program_path);
    // As on Windows: a path that does not fit is cut to size - 1 characters,
    // ended, and the result is size.
    if (length >= size) {
        memcpy(file_name, layer_program_path, size - 1);
        file_name[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(file_name, layer_program_path, length + 1);
    return (DWORD)length;
}

DWORD WINAPI GetTickCount(void)
{
    return (DWORD)(uint64_t)emscripten_get_now();
}

LONGLONG layer_side_performance_count()
{
    return (LONGLONG)(emscripten_get_now() * 1000.0);
}

const LONGLONG layer_side_performance_frequency = 1000000;

// The browser has its turn while the program sleeps.
void WINAPI Sleep(DWORD milliseconds)
{
    emscripten_sleep(milliseconds);
    layer.yielded = true;
}
