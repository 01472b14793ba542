// The performance counter, over each side's clock.
#include "layer_common.h"

// Both calls pass on the side's values, count and counts a second; a null pointer gets FALSE and
// the last error, with nothing written.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (count == NULL) {
        SetLastError(998); // ERROR_NOACCESS
        return FALSE;
    }
    count->QuadPart = layer_side_performance_count();
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == NULL) {
        SetLastError(998); // ERROR_NOACCESS
        return FALSE;
    }
    frequency->QuadPart = layer_side_performance_frequency;
    return TRUE;
}
