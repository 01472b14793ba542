// Internal state and helpers of the Win32 layer in the browser, shared by its
// sources. The page's JavaScript is reached from the layer's .cpp files only.
#pragma once

#include "dom_keys.h"
#include "layer_common.h"
#include "win32.h"

// The page's canvas is the one window's client area.
const int layer_max_windows = 1;
const int layer_canvas_width = 800;
const int layer_canvas_height = 600;

struct LayerWindow : LayerWindowCommon {};

struct LayerContext {
    int gl; // web_gl's handle
    LayerWindow* window;
};

// All of the layer's state; display_switched: the canvas is full screen.
struct LayerState : LayerStateCommon {
    LayerWindow windows[layer_max_windows];
    bool yielded; // the browser has had its turn since the last PeekMessageA
};

extern LayerState layer;

// error_text.cpp (win32/common)
void layer_set_error(DWORD code, const char* format, ...) __attribute__((format(printf, 2, 3)));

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
