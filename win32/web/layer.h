// Internal state and helpers of the Win32 layer in the browser, shared by its
// sources. The page's JavaScript is reached from the layer's .cpp files only.
#pragma once

#include <deque>

#include "layer_common.h"
#include "win32.h"

// The page's canvas is the one window's client area.
const int layer_max_windows = 1;
const int layer_canvas_width = 800;
const int layer_canvas_height = 600;

struct LayerWindow;
struct LayerClass;

// A device context: one per window, as with CS_OWNDC.
struct LayerDc {
    LayerWindow* window;
    int pixel_format; // 0 until SetPixelFormat
};

struct LayerWindow {
    bool used;
    LayerClass* window_class;
    WNDPROC proc;
    LONG_PTR user_data; // GWLP_USERDATA
    DWORD style;
    DWORD ex_style;
    char title[256];
    bool visible;
    bool needs_paint;
    int sent_size_kind; // the last WM_SIZE's kind; -1 before the first
    int sent_width, sent_height;
    LayerDc dc;
};

struct LayerContext {
    int gl; // web_gl's handle
    LayerWindow* window;
};

// All of the layer's state.
struct LayerState {
    LayerWindow windows[layer_max_windows];
    std::deque<MSG> posted; // PostMessageA, WM_CHAR from TranslateMessage, WM_SYSCOMMAND
    std::deque<MSG> input;  // keys and mouse, in arrival order
    bool quit_posted;
    int quit_code;
    LayerContext* current_context;
    DWORD last_error;
    char error_text[512]; // what went wrong, in the layer's words, for last_error; empty for none
    int cursor_count;      // ShowCursor's display counter
    bool display_switched; // the canvas is full screen at the program's request
    LayerWindow* active;   // the active window, which also has the focus unless it is NULL below
    LayerWindow* focus;
    bool yielded; // the browser has had its turn since the last PeekMessageA
};

extern LayerState layer;

// error_text.cpp (win32/common)
void layer_set_error(DWORD code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// window.cpp
LayerWindow* layer_window_from_handle(HWND window);
HWND layer_handle(LayerWindow* window);
LayerDc* layer_dc_from_handle(HDC dc);
// Sends WM_SIZE when the kind or size differs from the last one sent.
void layer_send_size(LayerWindow* window, int kind, int width, int height);

// activation.cpp (win32/common)
void layer_activate(LayerWindow* window, int how);
void layer_deactivate(LayerWindow* window);
// A window shown again after its page was hidden: activation, then its size.
void layer_restore(LayerWindow* window, int width, int height);
void layer_forget_window(LayerWindow* window);
// The canvas has no stacking order to change: nothing to do.
inline void layer_raise_window(LayerWindow*) {}

// queue.cpp
// Turns the page's waiting events into messages.
void layer_pump_events();

// keys.cpp
struct LayerKey {
    const char* code; // KeyboardEvent.code
    BYTE vk;          // virtual-key code
    BYTE scan;        // PC (set 1) scan code
    bool extended;
};
// The key for a DOM key code, or NULL for keys outside the table.
const LayerKey* layer_key_for_code(const char* code);

// page.cpp: the page's side, in JavaScript.
// Starts listening to the canvas's keys, mouse and focus, and the page's
// visibility.
void layer_page_listen();
// Gives the browser its turn until its next animation frame.
void layer_page_wait_frame();
// Waits until an event arrives or `milliseconds` pass.
void layer_page_wait_event(int milliseconds);
// The window's title as the page's title and heading.
void layer_page_set_title(const char* title);
// Shows the canvas at width x height and gives it the keyboard focus.
void layer_page_show_canvas(int width, int height);
// The program has ended with `exit_code`: the page says so.
void layer_page_ended(int exit_code);
