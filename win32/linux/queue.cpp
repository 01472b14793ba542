// The message queue: X events become window messages.
//
// Retrieval order as on Windows (win32/common/message_order.cpp). Size and
// move changes are sent straight to the window procedure while the queue is
// pumped, never queued.
#include "layer.h"

#include <errno.h>
#include <poll.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

// The keys held down, by X key code, as this program has seen them go down
// and up (the keyboard's state on entering a window of the program is taken
// from the X server). A press of a key that is down already is a repeat.
static bool key_down[256];
// The modifiers after the last key event (X's state bits), for
// TranslateMessage.
static unsigned modifiers_now;

// The pointer's screen position, as the last event over one of the
// program's windows gave it; pointer_inside while it is over one.
static POINT pointer_at;
static bool pointer_inside;

POINT layer_cursor_position()
{
    if (pointer_inside || layer.display == NULL)
        return pointer_at;
    Window root = 0, child = 0;
    int x = 0, y = 0, window_x = 0, window_y = 0;
    unsigned mask = 0;
    POINT point = {0, 0};
    if (XQueryPointer(layer.display, layer.root, &root, &child, &x, &y, &window_x, &window_y, &mask))
        point = {x, y};
    return point;
}

static void note_pointer(int x_root, int y_root)
{
    pointer_at = {x_root, y_root};
}

// The MK_ flags of a mouse message from X's state bits.
static WPARAM mouse_key_flags(unsigned state)
{
    WPARAM flags = 0;
    if (state & Button1Mask)
        flags |= MK_LBUTTON;
    if (state & Button3Mask)
        flags |= MK_RBUTTON;
    if (state & Button2Mask)
        flags |= MK_MBUTTON;
    if (state & ShiftMask)
        flags |= MK_SHIFT;
    if (state & ControlMask)
        flags |= MK_CONTROL;
    return flags;
}

// The X button bit of a button number (1 to 5).
static unsigned button_mask(unsigned button)
{
    return button >= 1 && button <= 5 ? Button1Mask << (button - 1) : 0;
}

static bool key_is(const LayerKey* key, const char* a, const char* b)
{
    return strcmp(key->name, a) == 0 || strcmp(key->name, b) == 0;
}

// The modifier keys as pairs of places, and their X key codes on this
// keyboard (0 for a place it lacks), found once.
struct ModifierPair {
    const char *left, *right;
    unsigned mask;
    unsigned left_code, right_code;
};
static ModifierPair modifier_pairs[] = {
    {"LFSH", "RTSH", ShiftMask, 0, 0}, {"LCTL", "RCTL", ControlMask, 0, 0}, {"LALT", "RALT", Mod1Mask, 0, 0}};
static bool modifier_codes_found;

static void find_modifier_codes()
{
    modifier_codes_found = true;
    for (unsigned code = 8; code < 256; ++code) {
        const LayerKey* key = layer_key_for_keycode(code);
        for (ModifierPair& pair : modifier_pairs) {
            if (key != NULL && strcmp(key->name, pair.left) == 0)
                pair.left_code = code;
            if (key != NULL && strcmp(key->name, pair.right) == 0)
                pair.right_code = code;
        }
    }
}

static bool held(const ModifierPair& pair)
{
    return (pair.left_code != 0 && key_down[pair.left_code]) || (pair.right_code != 0 && key_down[pair.right_code]);
}

static void queue_key(LayerWindow* window, XKeyEvent& event, bool down)
{
    unsigned code = event.keycode & 0xFF;
    bool repeat = down && key_down[code];
    key_down[code] = down;
    const LayerKey* key = layer_key_for_keycode(code);
    // The state after the event: the X server gives it as it was before.
    unsigned state = event.state;
    if (key != NULL) {
        if (!modifier_codes_found)
            find_modifier_codes();
        for (const ModifierPair& pair : modifier_pairs) {
            if (key_is(key, pair.left, pair.right)) {
                state &= ~pair.mask;
                if (down || held(pair))
                    state |= pair.mask;
            } else if (held(pair)) {
                state |= pair.mask;
            }
        }
        if (down && !repeat && strcmp(key->name, "CAPS") == 0)
            state ^= LockMask;
    }
    modifiers_now = state;
    if (key == NULL)
        return; // keys that have no virtual-key code give no message
    LayerKeyMessage made = layer_key_message(key->vk, key->scan, key->extended, down, repeat,
                                             (state & Mod1Mask) != 0, (state & ControlMask) != 0);
    layer_queue_input(layer_handle(window), made.message, key->vk, made.lparam);
}

void layer_modifier_keys(bool* shift, bool* ctrl, bool* caps_lock)
{
    *shift = (modifiers_now & ShiftMask) != 0;
    *ctrl = (modifiers_now & ControlMask) != 0;
    *caps_lock = (modifiers_now & LockMask) != 0;
}

// The window manager's states of a window (_NET_WM_STATE).
static void read_wm_state(LayerWindow* window, bool* hidden, bool* maximized)
{
    *hidden = *maximized = false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(layer.display, window->xid, layer.atoms.net_wm_state, 0, 64, False, XA_ATOM, &type,
                           &format, &count, &left, &data) != Success ||
        data == NULL)
        return;
    bool vertical = false, horizontal = false;
    Atom* states = (Atom*)data;
    for (unsigned long i = 0; i < count; ++i) {
        if (states[i] == layer.atoms.net_wm_state_hidden)
            *hidden = true;
        else if (states[i] == layer.atoms.net_wm_state_maximized_vert)
            vertical = true;
        else if (states[i] == layer.atoms.net_wm_state_maximized_horz)
            horizontal = true;
    }
    *maximized = vertical && horizontal;
    XFree(data);
}

static void become_minimized(LayerWindow* window)
{
    if (window->minimized)
        return;
    window->minimized = true;
    // Minimising the active window takes the activation from it first.
    layer_deactivate(window);
    layer_send_size(window, SIZE_MINIMIZED, 0, 0);
}

static void become_restored(LayerWindow* window)
{
    if (!window->minimized)
        return;
    window->minimized = false;
    if (window->maximized)
        layer_send_size(window, SIZE_MAXIMIZED, window->client_width, window->client_height);
    else
        layer_restore(window, window->client_width, window->client_height);
}

static void handle_state_change(LayerWindow* window)
{
    bool hidden = false, maximized = false;
    read_wm_state(window, &hidden, &maximized);
    if (maximized != window->maximized && !hidden) {
        window->maximized = maximized;
        if (!window->minimized)
            layer_send_size(window, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, window->client_width,
                            window->client_height);
    }
    if (hidden)
        become_minimized(window);
    else if (window->mapped)
        become_restored(window);
}

static void handle_configure(LayerWindow* window, const XConfigureEvent& event)
{
    int width = event.width, height = event.height;
    layer_clamp_window_size(window, &width, &height);
    bool resized = width != window->client_width || height != window->client_height;
    window->client_width = width;
    window->client_height = height;
    if (resized && !window->minimized)
        layer_send_size(window, window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, width, height);
    // The window manager's own ConfigureNotify gives the place on the
    // screen; the server's gives it within the frame.
    POINT origin = {event.x, event.y};
    if (!event.send_event)
        origin = layer_client_origin(window);
    window->proc(layer_handle(window), WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

static void handle_button(LayerWindow* window, const XButtonEvent& event, bool down)
{
    note_pointer(event.x_root, event.y_root);
    // The state after the event: the X server gives it as it was before.
    unsigned state = down ? event.state | button_mask(event.button) : event.state & ~button_mask(event.button);
    UINT message;
    switch (event.button) {
    case Button1:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case Button3:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case Button2:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    case Button4:
    case Button5:
        // The wheel: a press a notch, away from the user for button 4.
        if (down) {
            WORD delta = (WORD)(short)(event.button == Button4 ? 120 : -120);
            layer_queue_input(layer_handle(window), WM_MOUSEWHEEL, (WPARAM)MAKELONG(mouse_key_flags(event.state), delta),
                              MAKELPARAM(event.x_root, event.y_root));
        }
        return;
    default:
        return;
    }
    layer_queue_input(layer_handle(window), message, mouse_key_flags(state), MAKELPARAM(event.x, event.y));
}

// The focus moves for good, not for a grab or within the window.
static bool real_focus_change(const XFocusChangeEvent& event)
{
    return event.mode != NotifyGrab && event.mode != NotifyUngrab && event.detail != NotifyInferior &&
           event.detail != NotifyPointer;
}

// The events handled so far, so that a wait can tell that the window
// procedure may have been called.
static unsigned long events_handled;

static void handle_x_event(XEvent* event)
{
    if (event->type == KeymapNotify) {
        // The keyboard as it is on entering the window or taking the focus:
        // keys released elsewhere are up.
        for (int code = 8; code < 256; ++code)
            key_down[code] = (event->xkeymap.key_vector[code / 8] >> (code % 8)) & 1;
        return;
    }
    LayerWindow* window = layer_window_from_xid(event->xany.window);
    if (window == NULL)
        return;
    ++events_handled;
    HWND handle = layer_handle(window);
    switch (event->type) {
    case KeyPress:
    case KeyRelease:
        queue_key(window, event->xkey, event->type == KeyPress);
        break;
    case MotionNotify: {
        note_pointer(event->xmotion.x_root, event->xmotion.y_root);
        const XMotionEvent& motion = event->xmotion;
        if (motion.x < 0 || motion.y < 0 || motion.x >= window->client_width || motion.y >= window->client_height)
            break; // outside the client area
        layer_queue_input(handle, WM_MOUSEMOVE, mouse_key_flags(motion.state), MAKELPARAM(motion.x, motion.y));
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        handle_button(window, event->xbutton, event->type == ButtonPress);
        break;
    case EnterNotify:
        pointer_inside = true;
        note_pointer(event->xcrossing.x_root, event->xcrossing.y_root);
        break;
    case LeaveNotify:
        pointer_inside = false;
        break;
    case Expose:
        // The exposure that comes with the window's first showing is the one
        // ShowWindow has already made it invalid for: once the program has
        // painted (UpdateWindow), Windows removes no WM_PAINT after start-up.
        // Later exposures, and one that comes late, ask for a paint.
        if (!window->ignore_exposure)
            window->needs_paint = true;
        break;
    case ConfigureNotify:
        handle_configure(window, event->xconfigure);
        break;
    case MapNotify:
        window->mapped = true;
        handle_state_change(window);
        if (window->minimized && window->visible)
            become_restored(window);
        break;
    case UnmapNotify:
        window->mapped = false;
        // Iconified by a window manager that says so only by unmapping.
        if (window->visible)
            become_minimized(window);
        break;
    case PropertyNotify:
        if (event->xproperty.atom == layer.atoms.net_wm_state || event->xproperty.atom == layer.atoms.wm_state)
            handle_state_change(window);
        break;
    case FocusIn:
        if (window->visible && real_focus_change(event->xfocus)) {
            Window root = 0, child = 0;
            int x = 0, y = 0, window_x = 0, window_y = 0;
            unsigned mask = 0;
            XQueryPointer(layer.display, layer.root, &root, &child, &x, &y, &window_x, &window_y, &mask);
            bool clicked = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
            layer_activate(window, clicked ? WA_CLICKACTIVE : WA_ACTIVE);
        }
        break;
    case FocusOut:
        if (real_focus_change(event->xfocus))
            layer_deactivate(window);
        break;
    case ClientMessage:
        // The window manager's close request, as the system menu's Close.
        if (event->xclient.message_type == layer.atoms.wm_protocols &&
            (Atom)event->xclient.data.l[0] == layer.atoms.wm_delete_window)
            layer_post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}

void layer_pump_events()
{
    if (!layer.video_ready)
        return;
    XEvent event;
    while (XPending(layer.display) > 0) {
        XNextEvent(layer.display, &event);
        handle_x_event(&event);
    }
    // The exposures of the windows' first showing have come by now.
    for (LayerWindow& window : layer.windows)
        window.ignore_exposure = false;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    if (msg == NULL)
        return FALSE;
    layer_pump_events();
    return layer_take_message(msg, window, filter_min, filter_max, remove);
}

// True when PeekMessageA would return something for this filter, without
// removing it.
static bool message_waiting(HWND window, UINT filter_min, UINT filter_max)
{
    MSG msg;
    return PeekMessageA(&msg, window, filter_min, filter_max, PM_NOREMOVE) != FALSE;
}

// Blocks until the X connection has something to read (100 ms at most);
// with no connection, nothing can arrive but what this thread posts.
static void wait_for_event()
{
    if (!layer.video_ready) {
        Sleep(10);
        return;
    }
    if (XPending(layer.display) > 0)
        return;
    pollfd ready = {ConnectionNumber(layer.display), POLLIN, 0};
    poll(&ready, 1, 100);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max)
{
    if (!layer_get_message_arguments_valid(msg, window))
        return -1;
    while (!PeekMessageA(msg, window, filter_min, filter_max, PM_REMOVE))
        wait_for_event();
    return msg->message != WM_QUIT;
}

BOOL WINAPI WaitMessage(void)
{
    // Any waiting message ends the wait (Windows waits on for messages that
    // an earlier peek has already seen; classic loops call this only when
    // the queue is empty), and so does a message sent to a window procedure
    // meanwhile, such as WM_ACTIVATE.
    unsigned long handled_before = events_handled;
    while (!message_waiting(NULL, 0, 0) && events_handled == handled_before)
        wait_for_event();
    return TRUE;
}
