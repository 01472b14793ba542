// A library preloaded into a program (LD_PRELOAD) that writes on stderr, in
// milliseconds since the program's exec, when each start-up step of SDL, of
// freeglut and of the GL library begins and ends, and when the first two
// frames are swapped: the phases of bench/start_profile.sh. The time of exec
// comes from START_MARKS_EXEC (seconds since the epoch, as bash's
// EPOCHREALTIME gives it just before exec); the first line, at the library's
// own start, shows when the libraries had been loaded.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double exec_ms;

static double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void mark(const char* step, const char* edge)
{
    fprintf(stderr, "start_marks %8.2f %s %s\n", now_ms() - exec_ms, step, edge);
}

__attribute__((constructor)) static void start()
{
    const char* exec_time = getenv("START_MARKS_EXEC");
    exec_ms = exec_time != NULL ? atof(exec_time) * 1e3 : now_ms();
    mark("libraries", "loaded");
}

template <typename Function> static Function next(const char* name)
{
    return (Function)dlsym(RTLD_NEXT, name);
}

// Each wrapper marks the step's begin and end around the real function.
#define MARKED(result, name, parameters, arguments)                        \
    extern "C" result name parameters                                      \
    {                                                                      \
        static auto real = next<result(*) parameters>(#name);              \
        mark(#name, "begin");                                              \
        result value = real arguments;                                     \
        mark(#name, "end");                                                \
        return value;                                                      \
    }
#define MARKED_VOID(name, parameters, arguments)                           \
    extern "C" void name parameters                                        \
    {                                                                      \
        static auto real = next<void(*) parameters>(#name);                \
        mark(#name, "begin");                                              \
        real arguments;                                                    \
        mark(#name, "end");                                                \
    }

MARKED(int, SDL_Init, (unsigned flags), (flags))
MARKED(void*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, unsigned flags),
       (title, x, y, w, h, flags))
MARKED(int, SDL_GL_LoadLibrary, (const char* path), (path))
MARKED(void*, SDL_GL_CreateContext, (void* window), (window))
MARKED_VOID(SDL_ShowWindow, (void* window), (window))
MARKED_VOID(glutInit, (int* argc, char** argv), (argc, argv))
MARKED(int, glutCreateWindow, (const char* title), (title))

// The first two swaps only: the frame loop is left as it runs.
static int swaps;
#define MARKED_SWAP(name, parameters, arguments)                           \
    extern "C" void name parameters                                        \
    {                                                                      \
        static auto real = next<void(*) parameters>(#name);                \
        bool marked = swaps++ < 2;                                         \
        if (marked)                                                        \
            mark(#name, "begin");                                          \
        real arguments;                                                    \
        if (marked)                                                        \
            mark(#name, "end");                                            \
    }
MARKED_SWAP(SDL_GL_SwapWindow, (void* window), (window))
MARKED_SWAP(glutSwapBuffers, (), ())
