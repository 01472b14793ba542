// A library preloaded into a program (LD_PRELOAD) that writes on stderr, in
// milliseconds since the program's exec, when each start-up step of SDL, of
// freeglut, of Xlib (the display opened, the window made and mapped) and of
// the GL library (its GLX calls, and each library loaded with dlopen, such
// as the driver) begins and ends, and when the first two frames are swapped:
// the phases of bench/start_profile.sh. The time of exec
// comes from START_MARKS_EXEC (seconds since the epoch, as bash's
// EPOCHREALTIME gives it just before exec); the first line, at the library's
// own start, shows when the libraries had been loaded.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double exec_ms;

static double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void start_clock()
{
    const char* exec_time = getenv("START_MARKS_EXEC");
    exec_ms = exec_time != NULL ? atof(exec_time) * 1e3 : now_ms();
}

static void mark(const char* step, const char* edge)
{
    if (exec_ms == 0) // a mark from another library's start, before this one's
        start_clock();
    fprintf(stderr, "start_marks %8.2f %s %s\n", now_ms() - exec_ms, step, edge);
}

__attribute__((constructor)) static void start()
{
    mark("libraries", "loaded");
}

// glibc's own dlsym (under either of its versions), since dlsym is taken
// below; other libraries' start can call it before this one's.
static void* real_dlsym(void* handle, const char* name)
{
    static void* (*real)(void*, const char*);
    if (real == NULL) {
        void* found = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (found == NULL)
            found = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
        real = (void* (*)(void*, const char*))found;
    }
    return real(handle, name);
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
// Xlib's steps: the display opened, the window made and mapped.
MARKED(void*, XOpenDisplay, (const char* name), (name))
MARKED(unsigned long, XCreateWindow,
       (void* display, unsigned long parent, int x, int y, unsigned width, unsigned height, unsigned border,
        int depth, unsigned kind, void* visual, unsigned long mask, void* attributes),
       (display, parent, x, y, width, height, border, depth, kind, visual, mask, attributes))
MARKED(int, XMapWindow, (void* display, unsigned long window), (display, window))
MARKED(int, XMapRaised, (void* display, unsigned long window), (display, window))

// The GL library's own steps. freeglut calls them directly, so these
// definitions take its calls; SDL looks each one up with dlsym in the library
// it loaded, so dlsym below hands it the same wrappers. Each wrapper calls
// the function the lookup found, or the next one in the search order.
static void* glx_real(void** slot, const char* name)
{
    if (*slot == NULL)
        *slot = real_dlsym(RTLD_NEXT, name);
    return *slot;
}
#define MARKED_GLX(result, name, parameters, arguments)                    \
    static void* real_##name;                                              \
    extern "C" result name parameters                                      \
    {                                                                      \
        auto real = (result(*) parameters)glx_real(&real_##name, #name);   \
        mark(#name, "begin");                                              \
        result value = real arguments;                                     \
        mark(#name, "end");                                                \
        return value;                                                      \
    }
MARKED_GLX(void*, glXCreateContext, (void* display, void* visual, void* share, int direct),
           (display, visual, share, direct))
MARKED_GLX(void*, glXCreateContextAttribsARB, (void* display, void* config, void* share, int direct, const int* list),
           (display, config, share, direct, list))
MARKED_GLX(void*, glXCreateNewContext, (void* display, void* config, int type, void* share, int direct),
           (display, config, type, share, direct))
MARKED_GLX(int, glXMakeCurrent, (void* display, unsigned long drawable, void* context), (display, drawable, context))
MARKED_GLX(int, glXMakeContextCurrent, (void* display, unsigned long draw, unsigned long read, void* context),
           (display, draw, read, context))
MARKED_GLX(const char*, glXQueryExtensionsString, (void* display, int screen), (display, screen))
MARKED_GLX(int, glXQueryExtension, (void* display, int* error_base, int* event_base),
           (display, error_base, event_base))
MARKED_GLX(void*, glXChooseVisual, (void* display, int screen, int* list), (display, screen, list))
MARKED_GLX(void*, glXChooseFBConfig, (void* display, int screen, const int* list, int* count),
           (display, screen, list, count))
#define MARKED_GLX_VOID(name, parameters, arguments)                       \
    static void* real_##name;                                              \
    extern "C" void name parameters                                        \
    {                                                                      \
        auto real = (void(*) parameters)glx_real(&real_##name, #name);     \
        mark(#name, "begin");                                              \
        real arguments;                                                    \
        mark(#name, "end");                                                \
    }
MARKED_GLX_VOID(glXDestroyContext, (void* display, void* context), (display, context))

// Extensions come from glXGetProcAddress, which hands out the wrappers too.
static void* real_glXGetProcAddress;
static void* real_glXGetProcAddressARB;
extern "C" void* glXGetProcAddress(const unsigned char* name);
extern "C" void* glXGetProcAddressARB(const unsigned char* name);

// The wrapper for a function found by name, which it is to call, or the
// function itself when it has none.
static void* wrapper_of(const char* name, void* found)
{
    struct Wrapped {
        const char* name;
        void** real;
        void* wrapper;
    };
#define WRAPPED(name) {#name, &real_##name, (void*)name}
    static const Wrapped wrapped[] = {
        WRAPPED(glXCreateContext),  WRAPPED(glXCreateContextAttribsARB), WRAPPED(glXCreateNewContext),
        WRAPPED(glXMakeCurrent),    WRAPPED(glXQueryExtensionsString),   WRAPPED(glXQueryExtension),
        WRAPPED(glXChooseVisual),   WRAPPED(glXChooseFBConfig),          WRAPPED(glXDestroyContext),
        WRAPPED(glXMakeContextCurrent), WRAPPED(glXGetProcAddress),     WRAPPED(glXGetProcAddressARB),
    };
#undef WRAPPED
    if (found == NULL || name == NULL)
        return found;
    for (const Wrapped& w : wrapped)
        if (strcmp(name, w.name) == 0) {
            *w.real = found;
            return w.wrapper;
        }
    return found;
}

static void* proc_address(void** slot, const char* lookup, const unsigned char* name)
{
    auto real = (void* (*)(const unsigned char*))glx_real(slot, lookup);
    return wrapper_of((const char*)name, real(name));
}
extern "C" void* glXGetProcAddress(const unsigned char* name)
{
    return proc_address(&real_glXGetProcAddress, "glXGetProcAddress", name);
}
extern "C" void* glXGetProcAddressARB(const unsigned char* name)
{
    return proc_address(&real_glXGetProcAddressARB, "glXGetProcAddressARB", name);
}

extern "C" void* dlsym(void* handle, const char* name)
{
    return wrapper_of(name, real_dlsym(handle, name));
}

// Libraries loaded while the program runs (the GL library, the driver).
extern "C" void* dlopen(const char* file, int flags)
{
    static void* real_dlopen;
    auto real = (void* (*)(const char*, int))glx_real(&real_dlopen, "dlopen");
    if (file == NULL) // the program itself: nothing is loaded
        return real(file, flags);
    mark(file, "dlopen-begin");
    void* handle = real(file, flags);
    mark(file, "dlopen-end");
    return handle;
}

// The first two swaps only: the frame loop is left as it runs. A swap made
// within another (freeglut's glutSwapBuffers calls glXSwapBuffers) is the
// outer one's.
static int swaps;
static int swap_depth;
#define MARKED_SWAP(name, parameters, arguments)                           \
    extern "C" void name parameters                                        \
    {                                                                      \
        static auto real = next<void(*) parameters>(#name);                \
        bool marked = swap_depth++ == 0 && swaps++ < 2;                    \
        if (marked)                                                        \
            mark(#name, "begin");                                          \
        real arguments;                                                    \
        if (marked)                                                        \
            mark(#name, "end");                                            \
        --swap_depth;                                                      \
    }
MARKED_SWAP(SDL_GL_SwapWindow, (void* window), (window))
MARKED_SWAP(glutSwapBuffers, (), ())
MARKED_SWAP(glXSwapBuffers, (void* display, unsigned long drawable), (display, drawable))
