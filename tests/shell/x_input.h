// Input events sent to the program's own windows through the layer's X
// connection, as the window system would deliver them, for tests that drive
// the Win32 layer from inside a program. Each call waits until the event is
// back in the connection's queue, so the next PeekMessageA sees it.
#pragma once

#include <string.h>
#include <time.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "layer_testing.h"

// The keyboard's key names, with their aliases ("AC12" is BKSL's on many
// keyboards), or NULL; free with XkbFreeKeyboard.
inline XkbDescPtr x_key_names()
{
    Display* display = layer_x_display();
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keyboard != NULL && (XkbGetNames(display, XkbKeyNamesMask | XkbKeyAliasesMask, keyboard) != Success ||
                             keyboard->names == NULL || keyboard->names->keys == NULL)) {
        XkbFreeKeyboard(keyboard, 0, True);
        keyboard = NULL;
    }
    return keyboard;
}

// The X key code of a key's place by its XKB name or an alias of it
// ("AC01", "LALT"), or 0.
inline unsigned x_keycode(const char* name)
{
    XkbDescPtr keyboard = x_key_names();
    if (keyboard == NULL)
        return 0;
    XkbNamesPtr names = keyboard->names;
    for (int i = 0; i < names->num_key_aliases; ++i)
        if (strncmp(names->key_aliases[i].alias, name, XkbKeyNameLength) == 0)
            name = names->key_aliases[i].real;
    unsigned found = 0;
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && found == 0; ++code)
        if (strncmp(names->keys[code].name, name, XkbKeyNameLength) == 0)
            found = (unsigned)code;
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

// The XKB name of the key at an X key code ("" for none).
inline void x_key_name(unsigned keycode, char name[XkbKeyNameLength + 1])
{
    name[0] = '\0';
    XkbDescPtr keyboard = x_key_names();
    if (keyboard == NULL)
        return;
    if ((int)keycode >= keyboard->min_key_code && (int)keycode <= keyboard->max_key_code) {
        memcpy(name, keyboard->names->keys[keycode].name, XkbKeyNameLength);
        name[XkbKeyNameLength] = '\0';
    }
    XkbFreeKeyboard(keyboard, 0, True);
}

// The X state bits (ShiftMask, Mod1Mask ...) that the key at `keycode` sets
// while it is down, as the server's modifier map has it.
inline unsigned x_modifier_bits(unsigned keycode)
{
    XModifierKeymap* map = XGetModifierMapping(layer_x_display());
    unsigned bits = 0;
    for (int modifier = 0; map != NULL && modifier < 8; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if ((unsigned)map->modifiermap[modifier * map->max_keypermod + i] == keycode)
                bits |= 1u << modifier;
    if (map != NULL)
        XFreeModifiermap(map);
    return bits;
}

// Moves the pointer to (1270, 1010), near the bottom-right corner of the
// tests' screen, off every test's window; true when it is there.
inline bool x_park_pointer()
{
    Display* display = layer_x_display();
    Window root = DefaultRootWindow(display), child = 0;
    XWarpPointer(display, None, root, 0, 0, 0, 0, 1270, 1010);
    XSync(display, False);
    int x = 0, y = 0, window_x = 0, window_y = 0;
    unsigned mask = 0;
    return XQueryPointer(display, root, &root, &child, &x, &y, &window_x, &window_y, &mask) && x == 1270 &&
           y == 1010;
}

inline void send_x_event(HWND window, XEvent& event, long mask)
{
    Display* display = layer_x_display();
    event.xany.display = display;
    event.xany.window = layer_x_window(window);
    XSendEvent(display, event.xany.window, False, mask, &event);
    XSync(display, False);
}

// A key going down or up at the key code `keycode`, with the X state bits
// (ShiftMask, ControlMask, Mod1Mask ...) held before it. A key pressed again
// without a release is a repeat.
inline void push_keycode(HWND window, unsigned keycode, bool down, unsigned state = 0)
{
    XEvent event = {};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.keycode = keycode;
    event.xkey.state = state;
    event.xkey.same_screen = True;
    event.xkey.root = DefaultRootWindow(layer_x_display());
    send_x_event(window, event, down ? KeyPressMask : KeyReleaseMask);
}

inline void push_key(HWND window, const char* name, bool down, unsigned state = 0)
{
    push_keycode(window, x_keycode(name), down, state);
}

inline void push_motion(HWND window, int x, int y, unsigned state = 0)
{
    XEvent event = {};
    event.xmotion.type = MotionNotify;
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.state = state;
    event.xmotion.same_screen = True;
    send_x_event(window, event, PointerMotionMask);
}

// The window manager's close request (WM_DELETE_WINDOW).
inline void push_close(HWND window)
{
    Display* display = layer_x_display();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    send_x_event(window, event, NoEventMask);
}

// The keyboard focus gone elsewhere, or an exposure of the whole window.
inline void push_focus_out(HWND window)
{
    XEvent event = {};
    event.xfocus.type = FocusOut;
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyNonlinear;
    send_x_event(window, event, FocusChangeMask);
}

inline void push_expose(HWND window)
{
    XEvent event = {};
    event.xexpose.type = Expose;
    event.xexpose.width = 1;
    event.xexpose.height = 1;
    send_x_event(window, event, ExposureMask);
}

// Milliseconds on the monotonic clock, for the tests' bounded waits.
inline unsigned long monotonic_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (unsigned long)now.tv_sec * 1000 + (unsigned long)now.tv_nsec / 1000000;
}

// Removes the next message for `window` that is not WM_PAINT; WM_NULL when
// there is none. The window system asks for WM_PAINT on its own whenever the
// window is exposed (a late exposure after showing, a frame redrawn on a
// loaded machine), and the message stays until the window is validated, so
// it is handled here (the default procedure validates) and skipped. A
// WM_PAINT that stays pending all the same is returned after 100 tries.
inline MSG next_message(HWND window)
{
    MSG msg = {};
    for (int tries = 0; tries < 100; ++tries) {
        if (!PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            msg.message = WM_NULL;
            return msg;
        }
        if (msg.message != WM_PAINT)
            return msg;
        DispatchMessageA(&msg);
    }
    return msg;
}
