// The layer's windows: creation and destruction, handles, device contexts,
// size messages and the default window procedure. What a window is on the
// screen is each side's (layer_side_* in layer_common.h).
#include "layer.h"

#include <stdio.h>
#include <string.h>

LayerState layer;

LayerWindow* layer_window_from_handle(HWND handle)
{
    for (LayerWindow& window : layer.windows)
        if (window.used && (HWND)&window == handle)
            return &window;
    return NULL;
}

HWND layer_handle(LayerWindow* window)
{
    return (HWND)window;
}

LayerDc* layer_dc_from_handle(HDC dc)
{
    for (LayerWindow& window : layer.windows)
        if (window.used && (HDC)&window.dc == dc)
            return &window.dc;
    return NULL;
}

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                            int width, int height, HWND, HMENU menu, HINSTANCE, LPVOID)
{
    LayerClass* window_class = layer_find_class(class_name);
    if (window_class == NULL) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return NULL;
    }
    LayerWindow* window = NULL;
    for (LayerWindow& candidate : layer.windows)
        if (!candidate.used) {
            window = &candidate;
            break;
        }
    if (window == NULL) {
        SetLastError(layer_side_no_window_error);
        return NULL;
    }
    memset(window, 0, sizeof *window);
    window->used = true;
    window->window_class = window_class;
    window->proc = window_class->proc;
    window->style = style;
    window->ex_style = ex_style;
    window->sent_size_kind = -1;
    window->dc.window = window;
    snprintf(window->title, sizeof window->title, "%s", window_name ? window_name : "");
    LayerPlace place = layer_side_new_window(window, x, y, width, height, menu != NULL);

    HWND handle = layer_handle(window);
    if (!window->proc(handle, WM_NCCREATE, 0, 0) || window->proc(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return NULL;
    }
    // A popup window has its size and place from creation on; an overlapped
    // one hears of them when it is shown.
    if (style & WS_POPUP) {
        layer_send_size(window, SIZE_RESTORED, place.width, place.height);
        window->proc(handle, WM_MOVE, 0, MAKELPARAM(place.x, place.y));
    }
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

void layer_send_size(LayerWindow* window, int kind, int width, int height)
{
    if (kind == SIZE_MINIMIZED)
        width = height = 0;
    if (kind == window->sent_size_kind && width == window->sent_width && height == window->sent_height)
        return;
    window->sent_size_kind = kind;
    window->sent_width = width;
    window->sent_height = height;
    window->proc(layer_handle(window), WM_SIZE, (WPARAM)kind, MAKELPARAM(width, height));
}

BOOL WINAPI UpdateWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    if (window->needs_paint)
        window->proc(handle, WM_PAINT, 0, 0);
    return TRUE;
}

// The window is hidden and loses the activation before it is destroyed;
// afterwards a window of the same class can be made again.
BOOL WINAPI DestroyWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    layer_side_hide_for_destroy(window);
    window->visible = false;
    layer_deactivate(window);
    window->proc(handle, WM_DESTROY, 0, 0);
    window->proc(handle, WM_NCDESTROY, 0, 0);
    if (layer.current_context != NULL && layer.current_context->window == window)
        wglMakeCurrent(NULL, NULL);
    layer_forget_window(window);
    layer_side_destroy(window);
    // Messages still queued for the window go with it.
    for (std::deque<MSG>* queue : {&layer.posted, &layer.input})
        for (auto it = queue->begin(); it != queue->end();)
            it = it->hwnd == handle ? queue->erase(it) : it + 1;
    memset(window, 0, sizeof *window);
    return TRUE;
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    snprintf(window->title, sizeof window->title, "%s", text ? text : "");
    layer_side_show_title(window);
    return TRUE;
}

HDC WINAPI GetDC(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? (HDC)&window->dc : NULL;
}

// One device context per window that lasts as long as the window, as with
// CS_OWNDC: releasing it changes nothing.
int WINAPI ReleaseDC(HWND handle, HDC dc)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (dc == NULL || layer_dc_from_handle(dc) == NULL || (window != NULL && (HDC)&window->dc != dc))
        return 0;
    return 1;
}

HWND WINAPI WindowFromDC(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    return layer_dc ? layer_handle(layer_dc->window) : NULL;
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? window->proc(handle, message, wparam, lparam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT:
        window->needs_paint = false;
        return 0;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks to close; the other system keys would open the window
        // menu, which these windows do not have.
        if (wparam == VK_F4 && (lparam & (1 << 29)))
            layer_post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE)
            return SendMessageA(handle, WM_CLOSE, 0, 0);
        layer_side_system_command(handle, (UINT)(wparam & 0xFFF0));
        return 0;
    }
    return 0;
}
