// Activation and focus: the messages Windows sends when a top-level window
// gains or loses the activation, and the calls that move it.
//
// Gaining: WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE (WA_ACTIVE, or
// WA_CLICKACTIVE when a mouse button is down; the high word of wParam is
// nonzero while the window is minimised), then WM_SETFOCUS. Losing: WM_NCACTIVATE, WM_ACTIVATE (WA_INACTIVE), WM_ACTIVATEAPP,
// then WM_KILLFOCUS. The window becomes active when it is shown and whenever
// the window system gives it the input focus or restores it, and loses the
// activation when the focus goes elsewhere, or it is minimised or destroyed
// (Wine shows the order of the messages). Each side's layer.h gives
// LayerWindow, and layer_raise_window, which brings a window to the front.
#include "layer.h"

#include <unistd.h>

// Minimised as the program knows it: from the size message on.
static bool minimised(LayerWindow* window)
{
    return window->sent_size_kind == SIZE_MINIMIZED;
}

static void kill_focus(HWND next)
{
    LayerWindow* focus = layer.focus;
    if (focus == NULL)
        return;
    layer.focus = NULL;
    focus->proc(layer_handle(focus), WM_KILLFOCUS, (WPARAM)next, 0);
}

static void set_focus(LayerWindow* window)
{
    if (layer.focus == window)
        return;
    HWND previous = layer.focus ? layer_handle(layer.focus) : NULL;
    kill_focus(layer_handle(window));
    layer.focus = window;
    window->proc(layer_handle(window), WM_SETFOCUS, (WPARAM)previous, 0);
}

void layer_activate(LayerWindow* window, int how)
{
    if (layer.active == window)
        return;
    HWND handle = layer_handle(window);
    HWND previous = layer.active ? layer_handle(layer.active) : NULL;
    if (layer.active != NULL) {
        LayerWindow* old = layer.active;
        HWND old_handle = layer_handle(old);
        old->proc(old_handle, WM_NCACTIVATE, FALSE, 0);
        old->proc(old_handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimised(old)), (LPARAM)handle);
    } else {
        window->proc(handle, WM_ACTIVATEAPP, TRUE, (LPARAM)getpid());
    }
    layer.active = window;
    bool is_minimised = minimised(window);
    window->proc(handle, WM_NCACTIVATE, TRUE, 0);
    window->proc(handle, WM_ACTIVATE, MAKEWPARAM(how, is_minimised), (LPARAM)previous);
    if (layer.active == window)
        set_focus(window);
}

// A minimised window that is restored is activated while still minimised,
// then gets its size, then is told it is active and no longer minimised.
void layer_restore(LayerWindow* window, int width, int height)
{
    bool was_minimised = minimised(window);
    if (was_minimised && layer.active != window)
        layer_activate(window, WA_ACTIVE);
    layer_send_size(window, SIZE_RESTORED, width, height);
    window->needs_paint = true;
    if (was_minimised && layer.active == window) {
        HWND handle = layer_handle(window);
        window->proc(handle, WM_NCACTIVATE, TRUE, 0);
        window->proc(handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    }
}

void layer_deactivate(LayerWindow* window)
{
    if (layer.active != window) {
        if (layer.focus == window)
            kill_focus(NULL);
        return;
    }
    HWND handle = layer_handle(window);
    window->proc(handle, WM_NCACTIVATE, FALSE, 0);
    window->proc(handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimised(window)), 0);
    layer.active = NULL;
    window->proc(handle, WM_ACTIVATEAPP, FALSE, (LPARAM)getpid());
    kill_focus(NULL);
}

void layer_forget_window(LayerWindow* window)
{
    if (layer.active == window)
        layer.active = NULL;
    if (layer.focus == window)
        layer.focus = NULL;
}

BOOL WINAPI SetForegroundWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    layer_raise_window(window);
    layer_activate(window, WA_ACTIVE);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void)
{
    return layer.active ? layer_handle(layer.active) : NULL;
}

HWND WINAPI GetActiveWindow(void)
{
    return GetForegroundWindow();
}

HWND WINAPI SetFocus(HWND handle)
{
    HWND previous = layer.focus ? layer_handle(layer.focus) : NULL;
    if (handle == NULL) {
        kill_focus(NULL);
        return previous;
    }
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    if (layer.active != window) {
        layer_raise_window(window);
        layer_activate(window, WA_ACTIVE);
    }
    set_focus(window);
    return previous;
}

HWND WINAPI GetFocus(void)
{
    return layer.focus ? layer_handle(layer.focus) : NULL;
}
