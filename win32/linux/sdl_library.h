// SDL2, loaded when the layer first needs it: for a message box
// (message_box.cpp) and for sound (win32/extras/sound.cpp). The programs do
// not link it, so that they start where it is not installed; SDL's headers
// give the types and constants only.
#pragma once

#include <SDL.h>

// The functions the layer calls, each as SDL declares it.
struct SdlLibrary {
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_ShowMessageBox) ShowMessageBox;
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_RWFromFile) RWFromFile;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_LockAudioDevice) LockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
    decltype(&SDL_Delay) Delay;
};

// SDL2 (libSDL2-2.0.so.0), loaded by the first call; every later call gives
// the same. NULL when it cannot be loaded or lacks one of the functions;
// layer_sdl_library_error() then says why (dlerror's words).
const SdlLibrary* layer_sdl_library();
const char* layer_sdl_library_error();
