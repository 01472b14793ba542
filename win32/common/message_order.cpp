// The queue's messages in Windows' retrieval order, shared by the layer's
// sides: posted messages first (PostMessageA, the WM_CHAR queued by
// TranslateMessage, WM_SYSCOMMAND from the default procedure), then WM_QUIT
// once it has been requested, then input (keys and mouse, in arrival order),
// then WM_PAINT for a window that needs painting. Consecutive mouse moves
// are merged into the last one, but never across another input message.
// Each side's layer.h gives the queues (layer.posted, layer.input), the
// windows, and layer_cursor_position and layer_modifier_keys.
#include "layer.h"

// A message's time is on the tick counter's clock, as on Windows, so that
// programs can set it against GetTickCount.
MSG layer_make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    msg.time = GetTickCount();
    msg.pt = layer_cursor_position();
    return msg;
}

void layer_post(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    layer.posted.push_back(layer_make_message(window, message, wparam, lparam));
}

void layer_queue_input(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MOUSEMOVE && !layer.input.empty()) {
        MSG& last = layer.input.back();
        if (last.message == WM_MOUSEMOVE && last.hwnd == window) {
            last = layer_make_message(window, message, wparam, lparam);
            return;
        }
    }
    layer.input.push_back(layer_make_message(window, message, wparam, lparam));
}

static bool matches(const MSG& msg, HWND window, UINT filter_min, UINT filter_max)
{
    if (window != NULL && msg.hwnd != window)
        return false;
    if (window == NULL && msg.hwnd != NULL && layer_window_from_handle(msg.hwnd) == NULL)
        return false;
    if (filter_min == 0 && filter_max == 0)
        return true;
    return msg.message >= filter_min && msg.message <= filter_max;
}

static bool take(std::deque<MSG>& queue, LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, window, filter_min, filter_max))
            continue;
        *msg = *it;
        if (remove & PM_REMOVE)
            queue.erase(it);
        return true;
    }
    return false;
}

bool layer_take_message(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    if (take(layer.posted, msg, window, filter_min, filter_max, remove))
        return true;
    // The quit request is returned whatever window the call filters by.
    bool wants_quit = (filter_min == 0 && filter_max == 0) || (WM_QUIT >= filter_min && WM_QUIT <= filter_max);
    if (layer.quit_posted && wants_quit) {
        *msg = layer_make_message(NULL, WM_QUIT, (WPARAM)layer.quit_code, 0);
        if (remove & PM_REMOVE)
            layer.quit_posted = false;
        return true;
    }
    if (take(layer.input, msg, window, filter_min, filter_max, remove))
        return true;
    bool wants_paint = (filter_min == 0 && filter_max == 0) || (WM_PAINT >= filter_min && WM_PAINT <= filter_max);
    for (LayerWindow& candidate : layer.windows) {
        if (!wants_paint || !candidate.used || !candidate.visible || !candidate.needs_paint)
            continue;
        HWND handle = layer_handle(&candidate);
        if (window != NULL && window != handle)
            continue;
        // WM_PAINT stays pending until the window is painted (validated).
        *msg = layer_make_message(handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (msg == NULL || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    bool shift = false, ctrl = false, caps_lock = false;
    layer_modifier_keys(&shift, &ctrl, &caps_lock);
    bool alt = (msg->lParam & (1 << 29)) != 0;
    ctrl = ctrl && msg->message == WM_KEYDOWN;
    int character = layer_char_for_key((BYTE)msg->wParam, shift, ctrl, caps_lock);
    if (character == 0)
        return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN && alt ? WM_SYSCHAR : WM_CHAR;
    layer_post(msg->hwnd, message, (WPARAM)character, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (msg == NULL)
        return 0;
    LayerWindow* window = layer_window_from_handle(msg->hwnd);
    if (window == NULL)
        return 0;
    return window->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (window != NULL && layer_window_from_handle(window) == NULL)
        return FALSE;
    // A message posted with no window is a thread message: a call filtered by
    // window never returns it.
    layer_post(window, message, wparam, lparam);
    return TRUE;
}

void WINAPI PostQuitMessage(int exit_code)
{
    layer.quit_posted = true;
    layer.quit_code = exit_code;
}

bool layer_get_message_arguments_valid(LPMSG msg, HWND window)
{
    if (window != NULL && layer_window_from_handle(window) == NULL) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (msg == NULL) {
        SetLastError(998); // ERROR_NOACCESS
        return false;
    }
    return true;
}
