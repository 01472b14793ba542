// Windows over Xlib: what each window is on the screen (classes, handles and
// the messages of creation and destruction are in win32/common).
//
// Differences from Windows: one X window per top-level window and no child
// windows; the frame is drawn by the window manager, so AdjustWindowRectEx
// uses fixed nominal frame sizes, and the window asks the window manager to
// put its frame's outer corner where the program asked for the outer corner
// (north-west gravity, ICCCM).
#include "layer.h"
#include "layer_testing.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <poll.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

// The records keep Windows' sizes on a 64-bit build.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
static_assert(sizeof(DEVMODEA) == 148, "DEVMODEA is 148 bytes");
static_assert(sizeof(void*) != 8 || sizeof(WNDCLASSEXA) == 80, "WNDCLASSEXA is 80 bytes");
static_assert(sizeof(void*) != 8 || sizeof(MSG) == 48, "MSG is 48 bytes");

// The nominal frame of a style: a sizing border of 4, or a thin border of 1,
// and a caption of 19 (and a menu bar of 19).
static RECT frame_of(DWORD style, BOOL menu)
{
    RECT frame = {0, 0, 0, 0};
    int border = 0;
    if (style & WS_THICKFRAME)
        border = 4;
    else if (style & (WS_BORDER | WS_DLGFRAME))
        border = 1;
    frame.left = frame.top = frame.right = frame.bottom = border;
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame.top += 19;
    if (menu)
        frame.top += 19;
    return frame;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD)
{
    if (rect == NULL)
        return FALSE;
    RECT frame = frame_of(style, menu);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

unsigned long layer_x_window_of(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window != NULL ? window->xid : 0;
}

unsigned long layer_x_window(HWND handle)
{
    return layer_x_window_of(handle);
}

Display* layer_x_display()
{
    return layer.display;
}

// The size hints: where the program put the window (the frame's outer
// corner, by north-west gravity), and its sizes. A window without a sizing
// border keeps its size.
static void set_size_hints(LayerWindow* window, int max_width, int max_height)
{
    XSizeHints* hints = XAllocSizeHints();
    if (hints == NULL)
        return;
    hints->flags = USPosition | PPosition | PWinGravity | PMaxSize;
    hints->x = window->outer_x;
    hints->y = window->outer_y;
    hints->win_gravity = NorthWestGravity;
    hints->max_width = max_width;
    hints->max_height = max_height;
    if (!(window->style & WS_THICKFRAME)) {
        hints->flags |= PMinSize;
        hints->min_width = hints->max_width = window->client_width;
        hints->min_height = hints->max_height = window->client_height;
    }
    XSetWMNormalHints(layer.display, window->xid, hints);
    XFree(hints);
}

void layer_set_max_size(LayerWindow* window, int width, int height)
{
    if (window->xid != 0)
        set_size_hints(window, width, height);
}

// No decorations for a popup window (the Motif hints, which window managers
// still read for this).
static void remove_decorations(Window xid)
{
    struct {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    } hints = {2, 0, 0, 0, 0};
    XChangeProperty(layer.display, xid, layer.atoms.motif_wm_hints, layer.atoms.motif_wm_hints, 32,
                    PropModeReplace, (unsigned char*)&hints, 5);
}

static void set_class_and_process(Window xid)
{
    XClassHint* class_hint = XAllocClassHint();
    if (class_hint != NULL) {
        // WM_CLASS: the program's name as its instance, the window class as its class.
        char instance[256] = "";
        ssize_t length = readlink("/proc/self/exe", instance, sizeof instance - 1);
        const char* base = length > 0 ? strrchr(instance, '/') : NULL;
        char* name = (char*)(base != NULL ? base + 1 : layer.class_name);
        class_hint->res_name = name;
        class_hint->res_class = layer.class_name;
        XSetClassHint(layer.display, xid, class_hint);
        XFree(class_hint);
    }
    long pid = getpid();
    XChangeProperty(layer.display, xid, layer.atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char*)&pid, 1);
    XWMHints* wm_hints = XAllocWMHints();
    if (wm_hints != NULL) {
        wm_hints->flags = InputHint | StateHint;
        wm_hints->input = True;
        wm_hints->initial_state = NormalState;
        XSetWMHints(layer.display, xid, wm_hints);
        XFree(wm_hints);
    }
    Atom protocols[] = {layer.atoms.wm_delete_window};
    XSetWMProtocols(layer.display, xid, protocols, 1);
}

bool layer_create_x_window(LayerWindow* window, XVisualInfo* visual)
{
    if (window->xid != 0)
        return false;
    Visual* x_visual = visual != NULL ? visual->visual : DefaultVisual(layer.display, layer.screen);
    int depth = visual != NULL ? visual->depth : DefaultDepth(layer.display, layer.screen);
    XSetWindowAttributes attributes = {};
    window->colormap = XCreateColormap(layer.display, layer.root, x_visual, AllocNone);
    attributes.colormap = window->colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask |
                            FocusChangeMask | PropertyChangeMask | KeymapStateMask;
    int x = window->outer_x, y = window->outer_y, width = window->client_width, height = window->client_height;
    bool full_screen = (window->style & WS_POPUP) && layer.display_switched;
    if (full_screen) {
        width = layer.full_screen_mode.width;
        height = layer.full_screen_mode.height;
    }
    window->xid = XCreateWindow(layer.display, layer.root, x, y, (unsigned)width, (unsigned)height, 0, depth,
                                InputOutput, x_visual, CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask,
                                &attributes);
    if (window->xid == 0) {
        layer_set_error(visual != NULL ? ERROR_INVALID_PIXEL_FORMAT : ERROR_NOT_ENOUGH_MEMORY,
                        "cannot create the window");
        return false;
    }
    if (full_screen) {
        window->client_width = width;
        window->client_height = height;
    }
    set_class_and_process(window->xid);
    if (window->style & WS_POPUP)
        remove_decorations(window->xid);
    layer_side_show_title(window);
    layer_limit_window_size(window);
    return true;
}

const DWORD layer_side_no_window_error = ERROR_INVALID_PARAMETER;

LayerPlace layer_side_new_window(LayerWindow* window, int x, int y, int width, int height, bool menu)
{
    RECT frame = frame_of(window->style, menu);
    const int use_default = (int)0x80000000;
    window->outer_x = x == use_default ? 0 : x;
    window->outer_y = y == use_default ? 0 : y;
    int client_width = width - frame.left - frame.right, client_height = height - frame.top - frame.bottom;
    window->client_width = client_width > 1 ? client_width : 1;
    window->client_height = client_height > 1 ? client_height : 1;
    return {window->outer_x, window->outer_y, window->client_width, window->client_height};
}

void layer_change_wm_state(LayerWindow* window, long action, Atom first, Atom second)
{
    if (!window->mapped) {
        // Before the window is mapped its states are its own property.
        if (action == 1) {
            Atom states[] = {first, second};
            XChangeProperty(layer.display, window->xid, layer.atoms.net_wm_state, XA_ATOM, 32, PropModeAppend,
                            (unsigned char*)states, second != 0 ? 2 : 1);
        } else {
            XDeleteProperty(layer.display, window->xid, layer.atoms.net_wm_state);
        }
        return;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->xid;
    event.xclient.message_type = layer.atoms.net_wm_state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = (long)first;
    event.xclient.data.l[2] = (long)second;
    event.xclient.data.l[3] = 1; // from an ordinary program
    XSendEvent(layer.display, layer.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

POINT layer_client_origin(LayerWindow* window)
{
    POINT origin = {window->outer_x, window->outer_y};
    Window child = 0;
    int x = 0, y = 0;
    if (window->xid != 0 && XTranslateCoordinates(layer.display, window->xid, layer.root, 0, 0, &x, &y, &child)) {
        origin.x = x;
        origin.y = y;
    }
    return origin;
}

// Whether a window manager runs (EWMH's _NET_SUPPORTING_WM_CHECK).
static bool window_manager_running()
{
    Window manager = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(layer.display, layer.root, layer.atoms.net_supporting_wm_check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &left, &data) == Success &&
        data != NULL) {
        if (count == 1)
            manager = *(Window*)data;
        XFree(data);
    }
    return manager != 0;
}

// Whether predicate for XIfEvent: the MapNotify of one window.
static int is_map_of(Display*, XEvent* event, XPointer window)
{
    return event->type == MapNotify && event->xmap.window == *(Window*)window;
}

// Maps the window and waits (a few seconds at most) until the X server has
// mapped it, as a shown window is on the screen when ShowWindow returns.
// With no window manager, nothing would give it the keyboard: it takes the
// focus itself, as the shown window does on Windows.
static void map_and_wait(LayerWindow* window)
{
    XMapRaised(layer.display, window->xid);
    XFlush(layer.display);
    XEvent event;
    for (int waited_ms = 0; waited_ms < 2000 && !window->mapped;) {
        if (XCheckIfEvent(layer.display, &event, is_map_of, (XPointer)&window->xid)) {
            window->mapped = true;
            break;
        }
        // Woken as soon as the server says more.
        pollfd ready = {ConnectionNumber(layer.display), POLLIN, 0};
        int begun = (int)(GetTickCount() & 0x7FFFFFFF);
        poll(&ready, 1, 100);
        int now = (int)(GetTickCount() & 0x7FFFFFFF);
        waited_ms += now >= begun ? now - begun + 1 : 1;
    }
    if (!window_manager_running() && window->mapped)
        XSetInputFocus(layer.display, window->xid, RevertToParent, CurrentTime);
}

BOOL WINAPI ShowWindow(HWND handle, int show_command)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    BOOL was_visible = window->visible;
    if (window->xid == 0 && !layer_create_x_window(window, NULL))
        return was_visible;
    switch (show_command) {
    case SW_HIDE:
        XUnmapWindow(layer.display, window->xid);
        XFlush(layer.display);
        window->mapped = false;
        window->visible = false;
        window->proc(handle, WM_SHOWWINDOW, FALSE, 0);
        return was_visible;
    case SW_MINIMIZE:
        if (window->visible)
            XIconifyWindow(layer.display, window->xid, layer.screen);
        XFlush(layer.display);
        return was_visible;
    case SW_MAXIMIZE:
        layer_change_wm_state(window, 1, layer.atoms.net_wm_state_maximized_vert,
                              layer.atoms.net_wm_state_maximized_horz);
        break;
    case SW_RESTORE:
        if (window->minimized) {
            XMapRaised(layer.display, window->xid);
            layer_raise_window(window);
        } else if (window->maximized) {
            layer_change_wm_state(window, 0, layer.atoms.net_wm_state_maximized_vert,
                                  layer.atoms.net_wm_state_maximized_horz);
        }
        break;
    default:
        break;
    }
    if (!window->visible) {
        window->proc(handle, WM_SHOWWINDOW, TRUE, 0);
        if ((window->style & WS_POPUP) && layer.display_switched)
            layer_enter_full_screen(window);
        window->ignore_exposure = true;
        map_and_wait(window);
        window->visible = true;
        layer_raise_window(window);
        window->needs_paint = true;
        layer_activate(window, WA_ACTIVE);
        layer_send_size(window, SIZE_RESTORED, window->client_width, window->client_height);
        POINT origin = layer_client_origin(window);
        window->proc(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    XFlush(layer.display);
    return was_visible;
}

void layer_side_hide_for_destroy(LayerWindow* window)
{
    if (window->xid != 0) {
        XUnmapWindow(layer.display, window->xid);
        XFlush(layer.display);
    }
}

void layer_side_destroy(LayerWindow* window)
{
    if (window->xid != 0) {
        XDestroyWindow(layer.display, window->xid);
        XFreeColormap(layer.display, window->colormap);
        XFlush(layer.display);
    }
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL || rect == NULL)
        return FALSE;
    rect->left = rect->top = 0;
    rect->right = window->minimized ? 0 : window->client_width;
    rect->bottom = window->minimized ? 0 : window->client_height;
    return TRUE;
}

// The window manager's frame around the client area (_NET_FRAME_EXTENTS:
// left, right, top, bottom); none where no window manager has said.
static RECT frame_extents(LayerWindow* window)
{
    RECT extents = {0, 0, 0, 0};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(layer.display, window->xid, layer.atoms.net_frame_extents, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &left, &data) == Success &&
        data != NULL) {
        if (count == 4 && format == 32) {
            long* values = (long*)data;
            extents = {(LONG)values[0], (LONG)values[2], (LONG)values[1], (LONG)values[3]};
        }
        XFree(data);
    }
    return extents;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL || rect == NULL)
        return FALSE;
    if (window->xid == 0) {
        RECT frame = frame_of(window->style, FALSE);
        rect->left = window->outer_x;
        rect->top = window->outer_y;
        rect->right = window->outer_x + frame.left + window->client_width + frame.right;
        rect->bottom = window->outer_y + frame.top + window->client_height + frame.bottom;
        return TRUE;
    }
    POINT origin = layer_client_origin(window);
    RECT extents = frame_extents(window);
    rect->left = origin.x - extents.left;
    rect->top = origin.y - extents.top;
    rect->right = origin.x + window->client_width + extents.right;
    rect->bottom = origin.y + window->client_height + extents.bottom;
    return TRUE;
}

void layer_side_show_title(LayerWindow* window)
{
    if (window->xid == 0)
        return;
    // _NET_WM_NAME in UTF-8, and WM_NAME for window managers that read only it.
    XChangeProperty(layer.display, window->xid, layer.atoms.net_wm_name, layer.atoms.utf8_string, 8,
                    PropModeReplace, (const unsigned char*)window->title, (int)strlen(window->title));
    XStoreName(layer.display, window->xid, window->title);
    XFlush(layer.display);
}

// The window menu's commands besides Close.
void layer_side_system_command(HWND handle, UINT command)
{
    switch (command) {
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        break;
    }
}
