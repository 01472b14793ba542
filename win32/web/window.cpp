// Window classes and the one window, whose client area is the page's canvas.
#include "layer.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

LayerState layer;

struct LayerClass {
    bool used;
    char name[128];
    WNDPROC proc;
};

static const int max_classes = 16;
static LayerClass classes[max_classes];

HMODULE WINAPI GetModuleHandleA(LPCSTR module_name)
{
    static char instance_marker;
    return module_name == NULL ? (HMODULE)&instance_marker : NULL;
}

// Stock icons and cursors are identified by their resource numbers.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name)
{
    return (HICON)name;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name)
{
    return (HCURSOR)name;
}

static LayerClass* find_class(LPCSTR name)
{
    for (LayerClass& entry : classes)
        if (entry.used && name != NULL && strcasecmp(entry.name, name) == 0)
            return &entry;
    return NULL;
}

static ATOM register_class(LPCSTR name, WNDPROC proc)
{
    if (name == NULL || proc == NULL || strlen(name) >= sizeof classes[0].name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (find_class(name) != NULL) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    for (int i = 0; i < max_classes; ++i)
        if (!classes[i].used) {
            classes[i].used = true;
            snprintf(classes[i].name, sizeof classes[i].name, "%s", name);
            classes[i].proc = proc;
            return (ATOM)(0xC000 + i);
        }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class)
{
    if (window_class == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return register_class(window_class->lpszClassName, window_class->lpfnWndProc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class)
{
    if (window_class == NULL || window_class->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return register_class(window_class->lpszClassName, window_class->lpfnWndProc);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE)
{
    LayerClass* window_class = find_class(class_name);
    if (window_class == NULL) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (LayerWindow& window : layer.windows)
        if (window.used && window.window_class == window_class) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    memset(window_class, 0, sizeof *window_class);
    return TRUE;
}

// The page draws no frame: a window's outer rectangle is its client area.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD)
{
    return rect != NULL;
}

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

// Whatever size is asked for, the client area is the canvas's 800 x 600.
HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int, int, int,
                            int, HWND, HMENU, HINSTANCE, LPVOID)
{
    LayerClass* window_class = find_class(class_name);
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
        SetLastError(ERROR_NOT_ENOUGH_MEMORY); // the page has one canvas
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
    layer_page_set_title(window->title);

    HWND handle = layer_handle(window);
    if (!window->proc(handle, WM_NCCREATE, 0, 0) || window->proc(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return NULL;
    }
    // A popup window has its size and place from creation on; an overlapped
    // one hears of them when it is shown.
    if (style & WS_POPUP) {
        layer_send_size(window, SIZE_RESTORED, layer_canvas_width, layer_canvas_height);
        window->proc(handle, WM_MOVE, 0, 0);
    }
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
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

BOOL WINAPI DestroyWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    window->visible = false;
    layer_deactivate(window);
    window->proc(handle, WM_DESTROY, 0, 0);
    window->proc(handle, WM_NCDESTROY, 0, 0);
    if (layer.current_context != NULL && layer.current_context->window == window)
        wglMakeCurrent(NULL, NULL);
    layer_forget_window(window);
    for (std::deque<MSG>* queue : {&layer.posted, &layer.input})
        for (auto it = queue->begin(); it != queue->end();)
            it = it->hwnd == handle ? queue->erase(it) : it + 1;
    memset(window, 0, sizeof *window);
    return TRUE;
}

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

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    snprintf(window->title, sizeof window->title, "%s", text ? text : "");
    layer_page_set_title(window->title);
    return TRUE;
}

HDC WINAPI GetDC(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? (HDC)&window->dc : NULL;
}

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
        // Alt+F4 asks to close, as the system menu's Close would.
        if (wparam == VK_F4 && (lparam & (1 << 29)))
            layer_post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE)
            return SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    }
    return 0;
}
