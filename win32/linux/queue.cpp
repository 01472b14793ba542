// The message queue: SDL events become window messages.
//
// Retrieval order as on Windows (win32/common/message_order.cpp). Size and
// move changes are sent straight to the window procedure while the queue is
// pumped, never queued.
#include "layer.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

// The cursor's screen position for a message. Over one of the layer's
// windows SDL's own record of the pointer is used, which costs no round trip
// to the X server; only elsewhere is the server asked.
POINT layer_cursor_position()
{
    int x = 0, y = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int left = 0, top = 0;
        SDL_GetMouseState(&x, &y);
        SDL_GetWindowPosition(focus, &left, &top);
        x += left;
        y += top;
    } else {
        SDL_GetGlobalMouseState(&x, &y);
    }
    POINT point = {x, y};
    return point;
}

// The MK_ flags of a mouse message.
static WPARAM mouse_key_flags(Uint32 buttons)
{
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

static void queue_key(LayerWindow* window, const SDL_KeyboardEvent& event)
{
    const LayerKey* key = layer_key_for_scancode(event.keysym.scancode);
    if (key == NULL)
        return; // keys that have no virtual-key code give no message
    LayerKeyMessage made = layer_key_message(key->vk, key->scan, key->extended, event.type == SDL_KEYDOWN,
                                             event.repeat != 0, (event.keysym.mod & KMOD_ALT) != 0,
                                             (event.keysym.mod & KMOD_CTRL) != 0);
    layer_queue_input(layer_handle(window), made.message, key->vk, made.lparam);
}

// The SDL windows that have been shown; and those shown for the first time
// in the events being translated.
static std::vector<Uint32> shown_windows;
static bool first_shown_in_batch[layer_max_windows];

static void handle_window_event(LayerWindow* window, const SDL_WindowEvent& event)
{
    HWND handle = layer_handle(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    layer_clamp_window_size(window, &width, &height);
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        if (!(flags & SDL_WINDOW_MINIMIZED))
            layer_send_size(window, (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED, width, height);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising the active window takes the activation from it first.
        layer_deactivate(window);
        layer_send_size(window, SIZE_MINIMIZED, 0, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        layer_send_size(window, SIZE_MAXIMIZED, width, height);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        layer_restore(window, width, height);
        break;
    case SDL_WINDOWEVENT_MOVED:
        window->proc(handle, WM_MOVE, 0, MAKELPARAM(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SHOWN:
        if (std::find(shown_windows.begin(), shown_windows.end(), event.windowID) == shown_windows.end()) {
            shown_windows.push_back(event.windowID);
            first_shown_in_batch[window - layer.windows] = true;
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The exposure that comes with the window's first showing is the one
        // ShowWindow has already made it invalid for: once the program has
        // painted (UpdateWindow), Windows removes no WM_PAINT after start-up.
        // Later exposures, and one that comes late, ask for a paint.
        if (!first_shown_in_batch[window - layer.windows])
            window->needs_paint = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (window->visible) {
            bool clicked = (SDL_GetGlobalMouseState(NULL, NULL) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) != 0;
            layer_activate(window, clicked ? WA_CLICKACTIVE : WA_ACTIVE);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        layer_deactivate(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The window manager's close request, as the system menu's Close.
        layer_post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// The layer's window that holds the X input focus, or NULL. A key that
// comes before SDL has taken note of the focus (as just after a full-screen
// window is mapped) names no window, though the X server gave it to the
// focused one; Windows gives keys to the focus window.
static LayerWindow* window_with_x_focus()
{
    for (LayerWindow& window : layer.windows) {
        if (!window.used || window.sdl == NULL)
            continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.sdl, &info) || info.subsystem != SDL_SYSWM_X11)
            continue;
        Window focus = None;
        int revert = 0;
        XGetInputFocus(info.info.x11.display, &focus, &revert);
        if (focus == info.info.x11.window)
            return &window;
    }
    return NULL;
}

static void translate_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (LayerWindow* window = layer_window_from_sdl_id(event.window.windowID))
            handle_window_event(window, event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (LayerWindow* window = event.key.windowID != 0 ? layer_window_from_sdl_id(event.key.windowID)
                                                          : window_with_x_focus())
            queue_key(window, event.key);
        break;
    case SDL_MOUSEMOTION:
        if (LayerWindow* window = layer_window_from_sdl_id(event.motion.windowID)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(window->sdl, &width, &height);
            if (event.motion.x < 0 || event.motion.y < 0 || event.motion.x >= width || event.motion.y >= height)
                break; // outside the client area
            layer_queue_input(layer_handle(window), WM_MOUSEMOVE, mouse_key_flags(event.motion.state),
                        MAKELPARAM(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (LayerWindow* window = layer_window_from_sdl_id(event.button.windowID)) {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            UINT message;
            switch (event.button.button) {
            case SDL_BUTTON_LEFT:
                message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                break;
            case SDL_BUTTON_RIGHT:
                message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                break;
            case SDL_BUTTON_MIDDLE:
                message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                break;
            default:
                return;
            }
            layer_queue_input(layer_handle(window), message, mouse_key_flags(SDL_GetMouseState(NULL, NULL)),
                        MAKELPARAM(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (LayerWindow* window = layer_window_from_sdl_id(event.wheel.windowID)) {
            POINT at = layer_cursor_position();
            WORD delta = (WORD)(short)(event.wheel.y * 120);
            layer_queue_input(layer_handle(window), WM_MOUSEWHEEL,
                        (WPARAM)MAKELONG(mouse_key_flags(SDL_GetMouseState(NULL, NULL)), delta), MAKELPARAM(at.x, at.y));
        }
        break;
    default:
        // SDL_QUIT follows the close of the last window; the close request
        // has already been queued from the window event.
        break;
    }
}

// How many SDL events the pump has handled, so that a wait can tell that the
// window procedure may have been called.
static unsigned long events_handled;

void layer_pump_events()
{
    if (!layer.video_ready)
        return;
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    std::vector<bool> from_x_release;
    bool x_release = false;
    SDL_Event event;
    // A SYSWM event's message lasts only until the next SDL_PeepEvents call.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_SYSWMEVENT) {
            x_release = layer_is_x_key_release(event);
            continue;
        }
        events.push_back(event);
        from_x_release.push_back(x_release);
        x_release = false;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type == SDL_KEYUP && layer_key_up_made_up(events, from_x_release, i))
            continue;
        translate_event(events[i]);
        ++events_handled;
    }
    for (bool& shown : first_shown_in_batch)
        shown = false;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    if (msg == NULL)
        return FALSE;
    layer_pump_events();
    return layer_take_message(msg, window, filter_min, filter_max, remove);
}

void layer_modifier_keys(bool* shift, bool* ctrl, bool* caps_lock)
{
    SDL_Keymod mods = SDL_GetModState();
    *shift = (mods & KMOD_SHIFT) != 0;
    *ctrl = (mods & KMOD_CTRL) != 0;
    *caps_lock = (mods & KMOD_CAPS) != 0;
}

// True when PeekMessageA would return something for this filter, without
// removing it.
static bool message_waiting(HWND window, UINT filter_min, UINT filter_max)
{
    MSG msg;
    return PeekMessageA(&msg, window, filter_min, filter_max, PM_NOREMOVE) != FALSE;
}

// Blocks until SDL has an event (the event stays queued for the pump).
static void wait_for_event()
{
    SDL_WaitEventTimeout(NULL, 100);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max)
{
    if (!layer_get_message_arguments_valid(msg, window))
        return -1;
    while (!PeekMessageA(msg, window, filter_min, filter_max, PM_REMOVE)) {
        if (!layer.video_ready) {
            SDL_Delay(10); // nothing can arrive but what this thread posts
            continue;
        }
        wait_for_event();
    }
    return msg->message != WM_QUIT;
}

BOOL WINAPI WaitMessage(void)
{
    // Any waiting message ends the wait (Windows waits on for messages that
    // an earlier peek has already seen; classic loops call this only when
    // the queue is empty), and so does a message sent to a window procedure
    // meanwhile, such as WM_ACTIVATE.
    unsigned long handled_before = events_handled;
    while (!message_waiting(NULL, 0, 0) && events_handled == handled_before) {
        if (!layer.video_ready) {
            SDL_Delay(10);
            continue;
        }
        wait_for_event();
    }
    return TRUE;
}
