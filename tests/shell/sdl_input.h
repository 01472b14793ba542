// Input events pushed into SDL's event queue, as the window system would
// deliver them, for tests that drive the Win32 layer from inside a program.
#pragma once

#include <SDL.h>

#include "layer_testing.h"

inline Uint32 sdl_window_id(HWND window)
{
    return SDL_GetWindowID((SDL_Window*)layer_sdl_window(window));
}

inline void push_key(HWND window, SDL_Scancode scancode, bool down, Uint16 mod = 0, bool repeat = false)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = sdl_window_id(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

inline void push_motion(HWND window, int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = sdl_window_id(window);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void push_window_event(HWND window, Uint8 what)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = sdl_window_id(window);
    event.window.event = what;
    SDL_PushEvent(&event);
}
