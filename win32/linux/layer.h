// Internal state and helpers of the Win32 layer on Linux, shared by its
// sources. Xlib and GLX appear here and in the layer's .cpp files only.
#pragma once

#include "layer_common.h"
#include "win32.h"

// Xlib's headers define macros such as Bool, None and Status: keep them last.
#include <GL/glx.h>
#include <X11/Xlib.h>

const int layer_max_windows = 8;

struct LayerWindow : LayerWindowCommon {
    int outer_x, outer_y;            // where the outer frame's top-left corner belongs
    int client_width, client_height; // the client size asked for at creation, then the size last seen
    Window xid;                      // made by SetPixelFormat, or by ShowWindow if none was set; 0 before
    Colormap colormap;
    bool minimized, maximized, full_screen;
    bool mapped;           // the X server has mapped it (MapNotify)
    bool ignore_exposure;  // the exposure of the window's first showing is coming
};

struct LayerContext {
    GLXContext gl;
    LayerWindow* window;
};

// A display mode as the display offers it.
struct LayerMode {
    int width, height, refresh; // refresh in whole Hz, 0 when unknown
    unsigned long id;           // the RandR mode
};

// The atoms the layer uses.
struct LayerAtoms {
    Atom wm_protocols, wm_delete_window, wm_state, net_wm_name, utf8_string, net_wm_state, net_wm_state_hidden,
        net_wm_state_maximized_vert, net_wm_state_maximized_horz, net_wm_state_fullscreen, net_active_window,
        net_frame_extents, net_wm_pid, motif_wm_hints, net_supporting_wm_check;
};

// All of the layer's state.
struct LayerState : LayerStateCommon {
    bool video_ready;
    Display* display;
    int screen;
    Window root;
    LayerAtoms atoms;
    char class_name[128]; // WM_CLASS
    LayerWindow windows[layer_max_windows];
    LayerMode full_screen_mode; // the CDS_FULLSCREEN mode while display_switched
    void (*before_swap)(HDC);
    int swap_count;
};

extern LayerState layer;

// error_text.cpp
// Sets the last error together with the reason behind it (the X server's or
// GLX's words), which FormatMessageA then gives for that code.
void layer_set_error(DWORD code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// connection.cpp
// Opens the X display and notes what the layer needs of it, once.
bool layer_init_video(const char* class_name);
// The window of an X window id, or NULL.
LayerWindow* layer_window_from_xid(Window xid);

// window.cpp
// Makes the X window behind `window` with a visual (NULL: the screen's default).
bool layer_create_x_window(LayerWindow* window, XVisualInfo* visual);
// The X window behind a window handle; 0 for none (not a window, or not made yet).
unsigned long layer_x_window_of(HWND handle);
// Sends the window manager a _NET_WM_STATE change (1 add, 0 remove) of one or two states.
void layer_change_wm_state(LayerWindow* window, long action, Atom first, Atom second);
// The window manager's hints of the window's place and sizes, with the
// largest client size it may have.
void layer_set_max_size(LayerWindow* window, int width, int height);
// The client area's top-left corner on the screen.
POINT layer_client_origin(LayerWindow* window);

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

// display.cpp
// Puts the CDS_FULLSCREEN mode in force for a full-screen window being shown.
void layer_enter_full_screen(LayerWindow* window);

// x_error_trap.cpp
// Between the two calls, X errors of GLX requests on `display` are noted
// instead of ending the process (others go to the handler in place, as
// ever), and what the GL library writes on stderr is kept (and still written
// out). Not nested.
void layer_trap_x_errors(Display* display);
// Ends the trap; false when a GLX request failed. `reason` then names the
// refused request and the error, after the GL library's own lines where it
// wrote any.
bool layer_untrap_x_errors(char* reason, size_t size);

// pixel_format.cpp
// The visual of a window's pixel format, or NULL.
XVisualInfo* layer_format_visual(int format_index);

// keys.cpp
struct LayerKey {
    const char* name; // the XKB name of the key's place ("AC01" for A on a US keyboard)
    BYTE vk;          // virtual-key code
    BYTE scan;        // PC (set 1) scan code, as in bits 16-23 of a key message's lParam
    bool extended;
};
// The whole table, and its length.
const LayerKey* layer_keys(int* count);
// The key for an XKB key name, or NULL for keys outside the table.
const LayerKey* layer_key_for_name(const char* name);
// The key at an X key code on the display's keyboard, or NULL.
const LayerKey* layer_key_for_keycode(unsigned keycode);
// Reads the keyboard's key names (XKB) for layer_key_for_keycode.
void layer_read_key_names(Display* display);
