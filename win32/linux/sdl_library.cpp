// Loading SDL2 on first use (sdl_library.h).
#include "sdl_library.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "box_testing.h"

// Fills a table of SDL function pointers with dlopen and dlsym, once per process under
// pthread_once, and hands it out only when complete. A failure leaves its reason in load_error and
// is final: later calls do not try again.
static const char* library_name = "libSDL2-2.0.so.0";
static SdlLibrary library;
static const SdlLibrary* loaded;
static char load_error[512];

// Keeps the pointer, not a copy, so the string must last until loading; once loading has run, a
// new name changes nothing.
void layer_set_sdl_library_name(const char* name)
{
    library_name = name;
}

static void load_library()
{
    void* handle = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        const char* reason = dlerror();
        snprintf(load_error, sizeof load_error, "%s", reason != NULL ? reason : library_name);
        return;
    }
    struct Function {
        const char* name;
        void* slot;
    };
// LOAD(Delay) gives {"SDL_Delay", &library.Delay}.
#define LOAD(name) {"SDL_" #name, &library.name}
    const Function functions[] = {
        LOAD(GetError), LOAD(SetHint), LOAD(ShowMessageBox), LOAD(WasInit), LOAD(InitSubSystem),
        LOAD(RWFromFile), LOAD(RWFromConstMem), LOAD(LoadWAV_RW), LOAD(FreeWAV), LOAD(OpenAudioDevice),
        LOAD(CloseAudioDevice), LOAD(PauseAudioDevice), LOAD(LockAudioDevice), LOAD(UnlockAudioDevice), LOAD(Delay),
    };
#undef LOAD
    for (const Function& function : functions) {
        void* address = dlsym(handle, function.name);
        if (address == NULL) {
            snprintf(load_error, sizeof load_error, "%s: no %s", library_name, function.name);
            // Slots already filled are of no use now; loaded stays NULL, so callers never get
            // them.
            dlclose(handle);
            return;
        }
        // A function's address as dlsym gives it, into its typed pointer.
        memcpy(function.slot, &address, sizeof address);
    }
    // The handle stays open, since the table points into the library.
    loaded = &library;
}

const SdlLibrary* layer_sdl_library()
{
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, load_library);
    return loaded;
}

const char* layer_sdl_library_error()
{
    return load_error;
}
