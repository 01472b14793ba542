// The layer's clocks against the system's monotonic clock: GetTickCount,
// timeGetTime, the performance counter and the time of a queued message
// each measure the same interval as CLOCK_MONOTONIC, and Sleep sleeps as long
// as asked.
//
// Each reading of a layer clock is bracketed by monotonic readings before and
// after it, so the interval between two layer readings lies between the inner
// and the outer monotonic interval, however loaded the machine: the bounds
// need no timing guess, only the clock's own resolution.
#include <time.h>

#include "check.h"
#include "win32.h"

static long long monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void pause_ms(int milliseconds)
{
    timespec wait = {milliseconds / 1000, (long)(milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

// A layer clock: its reading, and its ticks per second.
struct Clock {
    const char* name;
    long long (*read)();
    long long per_second;
    long long resolution; // ticks one reading may lag the true time by
};

static long long tick_count()
{
    return GetTickCount();
}

static long long time_get_time()
{
    return timeGetTime();
}

static long long performance_counter()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

static long long performance_frequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// The interval between two readings of `clock`, ~200 ms apart, in the
// clock's ticks (32-bit counters wrap as DWORDs do), against the monotonic
// readings around them.
static void check_clock(const Clock& clock)
{
    long long before_first = monotonic_ns();
    long long first = clock.read();
    long long after_first = monotonic_ns();
    pause_ms(200);
    long long before_second = monotonic_ns();
    long long second = clock.read();
    long long after_second = monotonic_ns();

    long long ticks = second - first;
    if (clock.per_second == 1000)
        ticks = (DWORD)(second - first);
    // The true interval between the readings lies in [inner, outer]; a
    // reading that truncates to its tick may lag by up to one.
    long long inner = before_second - after_first, outer = after_second - before_first;
    double elapsed_ns = (double)ticks * 1e9 / (double)clock.per_second;
    double slack_ns = (double)clock.resolution * 1e9 / (double)clock.per_second;
    CHECK_MSG(elapsed_ns >= inner - slack_ns && elapsed_ns <= outer + slack_ns,
              "%s measured %.3f ms where the monotonic clock measured between %.3f and %.3f ms", clock.name,
              elapsed_ns / 1e6, inner / 1e6, outer / 1e6);
}

// A queued message's time is the tick count at which it was queued.
static void check_message_time()
{
    DWORD before = GetTickCount();
    CHECK(PostMessageA(NULL, WM_USER, 0, 0));
    DWORD after = GetTickCount();
    MSG msg;
    CHECK(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE) && msg.message == WM_USER);
    CHECK_MSG(msg.time - before <= after - before, "message time %lu outside the tick counts %lu to %lu around it",
              (unsigned long)msg.time, (unsigned long)before, (unsigned long)after);
}

// Sleep never returns early; a loaded machine may wake it late, but not
// every one of several tries by far.
static void check_sleep()
{
    long long shortest = -1;
    for (int attempt = 0; attempt < 10; ++attempt) {
        long long start = monotonic_ns();
        Sleep(50);
        long long slept = monotonic_ns() - start;
        CHECK_MSG(slept >= 50000000, "Sleep(50) returned after %.3f ms", slept / 1e6);
        if (shortest < 0 || slept < shortest)
            shortest = slept;
        if (shortest < 150000000)
            break;
    }
    CHECK_MSG(shortest < 150000000, "Sleep(50) took at least %.3f ms in 10 tries", shortest / 1e6);
}

int main()
{
    long long frequency = performance_frequency();
    CHECK(frequency > 0);
    const Clock clocks[] = {
        {"GetTickCount", tick_count, 1000, 1},
        {"timeGetTime", time_get_time, 1000, 1},
        {"QueryPerformanceCounter", performance_counter, frequency, 1},
    };
    for (const Clock& clock : clocks)
        check_clock(clock);
    check_message_time();
    check_sleep();
    return check_finish();
}
