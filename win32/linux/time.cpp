// The tick counters and the performance counter. GetTickCount and
// timeGetTime count milliseconds since the system started, wrapping at 2^32
// as on Windows; the performance counter counts nanoseconds of the monotonic
// clock, so its frequency is 10^9.
#include "layer.h"

#include <time.h>

static int64_t clock_ns(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

DWORD WINAPI GetTickCount(void)
{
    return (DWORD)(uint64_t)(clock_ns(CLOCK_BOOTTIME) / 1000000);
}

LONGLONG layer_side_performance_count()
{
    return clock_ns(CLOCK_MONOTONIC);
}

const LONGLONG layer_side_performance_frequency = 1000000000;

void WINAPI Sleep(DWORD milliseconds)
{
    timespec wait = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0) {
    }
}
