// The one window, whose client area is the page's canvas (classes, handles
// and the messages of creation and destruction are in win32/common).
#include "layer.h"

// The page draws no frame: a window's outer rectangle is its client area.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD)
{
    return rect != NULL;
}

bool layer_side_start_for_class(const char*)
{
    return true;
}

const DWORD layer_side_no_window_error = ERROR_NOT_ENOUGH_MEMORY; // the page has one canvas

// Whatever size is asked for, the client area is the canvas's 800 x 600.
LayerPlace layer_side_new_window(LayerWindow* window, int, int, int, int, bool)
{
    layer_page_set_title(window->title);
    return {0, 0, layer_canvas_width, layer_canvas_height};
}

// Minimising and maximising do nothing: the canvas keeps its place and size.
BOOL WINAPI ShowWindow(HWND handle, int show_command)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    BOOL was_visible = window->visible;
    if (show_command == SW_HIDE) {
        if (window->visible) {
            window->visible = false;
            layer_page_show_canvas(0, 0);
            window->proc(handle, WM_SHOWWINDOW, FALSE, 0);
            layer_deactivate(window);
        }
        return was_visible;
    }
    if (!window->visible) {
        window->proc(handle, WM_SHOWWINDOW, TRUE, 0);
        layer_page_show_canvas(layer_canvas_width, layer_canvas_height);
        window->visible = true;
        window->needs_paint = true;
        layer_activate(window, WA_ACTIVE);
        layer_send_size(window, SIZE_RESTORED, layer_canvas_width, layer_canvas_height);
        window->proc(handle, WM_MOVE, 0, 0);
    }
    return was_visible;
}

// The canvas stays until the page goes.
void layer_side_hide_for_destroy(LayerWindow*) {}

void layer_side_destroy(LayerWindow*) {}

static BOOL canvas_rect(HWND handle, LPRECT rect)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL || rect == NULL)
        return FALSE;
    bool minimised = window->sent_size_kind == SIZE_MINIMIZED;
    rect->left = rect->top = 0;
    rect->right = minimised ? 0 : layer_canvas_width;
    rect->bottom = minimised ? 0 : layer_canvas_height;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    return canvas_rect(handle, rect);
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    return canvas_rect(handle, rect);
}

void layer_side_show_title(LayerWindow* window)
{
    layer_page_set_title(window->title);
}

// The canvas cannot be minimised, maximised or restored.
void layer_side_system_command(HWND, UINT) {}
