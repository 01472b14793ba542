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

// Removes the next message for `window` that is not WM_PAINT; WM_NULL when
// there is none. The window system asks for WM_PAINT on its own whenever the
// window is exposed (a late exposure after showing, a frame redrawn on a
// loaded machine), and the message stays until the window is validated, so
// it is handled here (the default procedure validates) and skipped. A
// WM_PAINT that stays pending all the same is returned after 100 tries.
inline MSG next_message(HWND window)
{
    MSG msg = {};
    for (int tries = 0; tries < 100; ++tries) {
        if (!PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            msg.message = WM_NULL;
            return msg;
        }
        if (msg.message != WM_PAINT)
            return msg;
        DispatchMessageA(&msg);
    }
    return msg;
}
