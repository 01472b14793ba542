// Internal state and helpers of the Win32 layer on Linux, shared by its
// sources. SDL and X11 appear here and in the layer's .cpp files only.
#pragma once

#include <SDL.h>

#include <vector>

#include "layer_common.h"
#include "win32.h"

const int layer_max_windows = 8;

struct LayerWindow : LayerWindowCommon {
    int outer_x, outer_y;            // where the outer frame's top-left corner belongs
    int client_width, client_height; // the client size asked for at creation
    SDL_Window* sdl;                 // made by SetPixelFormat, or by ShowWindow if none was set
};

struct LayerContext {
    SDL_GLContext gl;
    LayerWindow* window;
};

// All of the layer's state.
struct LayerState : LayerStateCommon {
    bool video_ready;
    LayerWindow windows[layer_max_windows];
    SDL_DisplayMode full_screen_mode; // the CDS_FULLSCREEN mode while display_switched
    void (*before_swap)(HDC);
    int swap_count;
};

extern LayerState layer;

// error_text.cpp
// Sets the last error together with the reason behind it (SDL's or GLX's
// words), which FormatMessageA then gives for that code.
void layer_set_error(DWORD code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// window.cpp
bool layer_init_video(const char* class_name);
LayerWindow* layer_window_from_sdl_id(Uint32 id);
// Makes the SDL window behind `window`; visual_id 0 takes the default visual.
bool layer_create_sdl_window(LayerWindow* window, unsigned long visual_id, bool opengl);

// activation.cpp (win32/common)
// Makes `window` the active window with the focus, sending what Windows
// sends; `how` is WA_ACTIVE or WA_CLICKACTIVE.
void layer_activate(LayerWindow* window, int how);
// Takes the activation and the focus from `window`, if it has them.
void layer_deactivate(LayerWindow* window);
// Sends what a minimised window hears when it is restored (the activation,
// the size); the size alone for a window that was not minimised.
void layer_restore(LayerWindow* window, int width, int height);
// Forgets a window that is being destroyed.
void layer_forget_window(LayerWindow* window);
// activation.cpp (this side's): brings a shown window to the front.
void layer_raise_window(LayerWindow* window);

// queue.cpp
void layer_pump_events();

// size_limit.cpp
// Keeps the window's client area within the screen and what GL can draw
// into: sets the window manager's maximum size, and takes GL's limits once a
// context is current on the window.
void layer_limit_window_size(LayerWindow* window);
void layer_note_gl_limits(LayerWindow* window);
// Shrinks a client size that the window manager let grow beyond the limit
// (and the window with it); false when it was within.
bool layer_clamp_window_size(LayerWindow* window, int* width, int* height);

// x_error_trap.cpp
// Between the two calls, X errors of GLX requests on `display` are noted
// instead of ending the process (others go to the handler in place, as
// ever), and what the GL library writes on stderr is kept (and still written
// out). Not nested.
void layer_trap_x_errors(struct _XDisplay* display);
// Ends the trap; false when a GLX request failed. `reason` then names the
// refused request and the error, after the GL library's own lines where it
// wrote any.
bool layer_untrap_x_errors(char* reason, size_t size);

// context.cpp
// Notes why the GL driver cannot make contexts (an X error while it started,
// in SetPixelFormat), or that it can (NULL); wglCreateContext fails with that
// reason.
void layer_note_gl_driver_failure(const char* reason);

// focus_keys.cpp
// True for the SYSWM event of an X KeyRelease.
bool layer_is_x_key_release(const SDL_Event& event);
// True for a key-up (events[i]) that SDL made up for a key held when the
// window lost the focus; such key-ups are dropped. from_x_release tells, for
// each event, whether it came right after the SYSWM event of an X KeyRelease.
bool layer_key_up_made_up(const std::vector<SDL_Event>& events, const std::vector<bool>& from_x_release, size_t i);

// keys.cpp
struct LayerKey {
    int scancode; // SDL_Scancode
    BYTE vk;      // virtual-key code
    BYTE scan;    // PC (set 1) scan code, as in bits 16-23 of a key message's lParam
    bool extended;
};
// The key for an SDL scancode, or NULL for keys outside the table.
const LayerKey* layer_key_for_scancode(int scancode);
