// The message queue: the page's events become window messages, retrieved
// in Windows' order (win32/common/message_order.cpp). Activation and size
// changes are sent straight to the window procedure while the queue is
// pumped.
//
// The page's listeners (page.cpp) only record events; they are read here, in
// the program's own turn, so no window procedure runs from a browser callback.
#include "layer.h"

#include <emscripten.h>
#include <stddef.h>

// One event as page.cpp records it.
enum PageEventKind {
    page_key_down = 1,
    page_key_up,
    page_mouse_move,
    page_mouse_down,
    page_mouse_up,
    page_wheel,
    page_focus,
    page_blur,
    page_hidden,
    page_shown,
};
enum PageModifiers { page_shift = 1, page_ctrl = 2, page_alt = 4, page_caps = 8 };

// page_next_event writes its fields by their offsets.
struct PageEvent {
    int kind;
    int x, y;    // canvas pixels
    int button;  // MouseEvent.button
    int buttons; // MouseEvent.buttons
    int modifiers;
    int repeat;
    int wheel; // WHEEL_DELTA units, up positive
    int screen_x, screen_y;
    char code[32]; // KeyboardEvent.code, the key's place
    char key[32];  // KeyboardEvent.key, what the key says
};
static_assert(offsetof(PageEvent, code) == 40 && offsetof(PageEvent, key) == 72, "page_next_event's offsets");

// Fills `event` with the oldest waiting one; 0 when none waits.
EM_JS(int, page_next_event, (PageEvent* event), {
    var queue = Module.layerEvents;
    if (!queue || queue.length == 0)
        return 0;
    var e = queue.shift();
    var at = event >> 2;
    HEAP32[at] = e.kind;
    HEAP32[at + 1] = e.x | 0;
    HEAP32[at + 2] = e.y | 0;
    HEAP32[at + 3] = e.button | 0;
    HEAP32[at + 4] = e.buttons | 0;
    HEAP32[at + 5] = e.modifiers | 0;
    HEAP32[at + 6] = e.repeat ? 1 : 0;
    HEAP32[at + 7] = e.wheel | 0;
    HEAP32[at + 8] = e.screenX | 0;
    HEAP32[at + 9] = e.screenY | 0;
    stringToUTF8(e.code || "", event + 40, 32);
    stringToUTF8(e.key || "", event + 72, 32);
    return 1;
});

static int modifiers;    // of the latest key or mouse event
static int mouse_buttons; // MouseEvent.buttons of the latest mouse event
static POINT cursor;     // in screen coordinates

POINT layer_cursor_position()
{
    return cursor;
}

void layer_modifier_keys(bool* shift, bool* ctrl, bool* caps_lock)
{
    *shift = (modifiers & page_shift) != 0;
    *ctrl = (modifiers & page_ctrl) != 0;
    *caps_lock = (modifiers & page_caps) != 0;
}

static WPARAM mouse_key_flags()
{
    WPARAM flags = 0;
    if (mouse_buttons & 1)
        flags |= MK_LBUTTON;
    if (mouse_buttons & 2)
        flags |= MK_RBUTTON;
    if (mouse_buttons & 4)
        flags |= MK_MBUTTON;
    if (modifiers & page_shift)
        flags |= MK_SHIFT;
    if (modifiers & page_ctrl)
        flags |= MK_CONTROL;
    return flags;
}

static void translate_event(LayerWindow* window, const PageEvent& event)
{
    HWND handle = layer_handle(window);
    LPARAM at = MAKELPARAM(event.x, event.y);
    switch (event.kind) {
    case page_key_down:
    case page_key_up: {
        modifiers = event.modifiers;
        LayerDomKey key;
        if (!layer_key_for_press(event.code, event.key, event.kind == page_key_down, event.repeat != 0, &key))
            return; // keys that have no virtual-key code give no message
        LayerKeyMessage made = layer_key_message(key.vk, key.scan, key.extended, event.kind == page_key_down,
                                                 event.repeat != 0, (event.modifiers & page_alt) != 0,
                                                 (event.modifiers & page_ctrl) != 0);
        layer_queue_input(handle, made.message, key.vk, made.lparam);
        return;
    }
    case page_mouse_move:
    case page_mouse_down:
    case page_mouse_up:
    case page_wheel:
        modifiers = event.modifiers;
        mouse_buttons = event.buttons;
        cursor.x = event.screen_x;
        cursor.y = event.screen_y;
        break;
    }
    bool down = event.kind == page_mouse_down;
    switch (event.kind) {
    case page_mouse_move:
        layer_queue_input(handle, WM_MOUSEMOVE, mouse_key_flags(), at);
        break;
    case page_mouse_down:
    case page_mouse_up:
        if (event.button == 0)
            layer_queue_input(handle, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, mouse_key_flags(), at);
        else if (event.button == 1)
            layer_queue_input(handle, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, mouse_key_flags(), at);
        else if (event.button == 2)
            layer_queue_input(handle, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, mouse_key_flags(), at);
        break;
    case page_wheel:
        // As on Windows, the wheel's lParam is the cursor's screen position.
        layer_queue_input(handle, WM_MOUSEWHEEL, MAKEWPARAM(mouse_key_flags(), (WORD)(short)event.wheel),
                    MAKELPARAM(event.screen_x, event.screen_y));
        break;
    case page_focus:
        if (window->visible)
            layer_activate(window, mouse_buttons != 0 ? WA_CLICKACTIVE : WA_ACTIVE);
        break;
    case page_blur:
        layer_deactivate(window);
        break;
    case page_hidden:
        // A hidden page is a minimised window: it loses the activation first.
        layer_deactivate(window);
        layer_send_size(window, SIZE_MINIMIZED, 0, 0);
        break;
    case page_shown:
        if (window->sent_size_kind == SIZE_MINIMIZED)
            layer_restore(window, layer_canvas_width, layer_canvas_height);
        break;
    }
}

void layer_pump_events()
{
    PageEvent event;
    while (page_next_event(&event)) {
        LayerWindow* window = &layer.windows[0];
        // Events before the window exists, or after it is gone, go nowhere.
        if (window->used)
            translate_event(window, event);
    }
}

// A loop of PeekMessageA calls that presents nothing in between (a paused
// program, a hidden view) still gives the browser its turn, once a frame: the
// page would otherwise hang.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    if (msg == NULL)
        return FALSE;
    if (!layer.yielded)
        layer_page_wait_frame();
    layer.yielded = false;
    layer_pump_events();
    return layer_take_message(msg, window, filter_min, filter_max, remove);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max)
{
    if (!layer_get_message_arguments_valid(msg, window))
        return -1;
    layer_pump_events();
    while (!layer_take_message(msg, window, filter_min, filter_max, PM_REMOVE)) {
        layer_page_wait_event(100);
        layer_pump_events();
    }
    return msg->message != WM_QUIT;
}

BOOL WINAPI WaitMessage(void)
{
    MSG msg;
    layer_pump_events();
    while (!layer_take_message(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        layer_page_wait_event(100);
        layer_pump_events();
    }
    return TRUE;
}
