// The size messages of a real window under the window manager: maximising
// and restoring it, and sizes beyond the layer's limits (the screen) or at
// its least (one pixel, as X has no empty window; zero is seen only when
// minimised). No GL context is made current, so the screen is the only
// limit here.
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "check.h"
#include "layer.h"
#include "x_input.h"

#include <X11/Xutil.h>

struct SizeMessage {
    WPARAM kind;
    int width, height;
};
static std::vector<SizeMessage> sizes; // every WM_SIZE, in order

static LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_SIZE)
        sizes.push_back({wparam, LOWORD(lparam), HIWORD(lparam)});
    return DefWindowProcA(window, message, wparam, lparam);
}

static bool size_received(WPARAM kind, int width, int height)
{
    for (const SizeMessage& size : sizes)
        if (size.kind == kind && (width < 0 || (size.width == width && size.height == height)))
            return true;
    return false;
}

// Handles messages until the awaited size message (width -1: any of that
// kind) has come, for at most 10 s, and then until nothing has come for
// 300 ms.
static void settle(HWND window, WPARAM kind, int width, int height)
{
    unsigned long started = monotonic_ms();
    unsigned long quiet_since = started;
    while (monotonic_ms() - quiet_since < 300 ||
           (!size_received(kind, width, height) && monotonic_ms() - started < 10000)) {
        MSG msg;
        if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            quiet_since = monotonic_ms();
        } else {
            usleep(5000);
        }
    }
}

static const char* kind_name(WPARAM kind)
{
    return kind == SIZE_RESTORED ? "SIZE_RESTORED" : kind == SIZE_MAXIMIZED ? "SIZE_MAXIMIZED" : "other";
}

// The last size message is `kind` with the client area's size, which is
// also the X window's real size.
static bool last_size_is_client(HWND window, WPARAM kind, const char* what)
{
    RECT client;
    GetClientRect(window, &client);
    XWindowAttributes attributes = {};
    XGetWindowAttributes(layer_x_display(), layer_x_window(window), &attributes);
    int width = attributes.width, height = attributes.height;
    bool ok = !sizes.empty() && sizes.back().kind == kind && sizes.back().width == client.right &&
              sizes.back().height == client.bottom && width == client.right && height == client.bottom;
    CHECK_MSG(ok, "%s: last WM_SIZE %s %d x %d, client %d x %d, window %d x %d; expected %s", what,
              sizes.empty() ? "none" : kind_name(sizes.back().kind), sizes.empty() ? -1 : sizes.back().width,
              sizes.empty() ? -1 : sizes.back().height, (int)client.right, (int)client.bottom, width, height,
              kind_name(kind));
    return ok;
}

// The window manager's own maximise or restore, as its title bar button or
// a pager asks for it: a _NET_WM_STATE request sent to the root window from
// outside the layer's calls, so that the layer learns of the change only
// from the window manager.
static void ask_window_manager(HWND window, bool maximise)
{
    Display* display = layer_x_display();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = layer_x_window(window);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximise ? 1 : 0; // add, remove
    event.xclient.data.l[1] = (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    event.xclient.data.l[2] = (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

enum Way { by_show_window, by_system_command, by_window_manager };

static void maximise_or_restore(HWND window, Way way, bool maximise)
{
    switch (way) {
    case by_show_window:
        ShowWindow(window, maximise ? SW_MAXIMIZE : SW_RESTORE);
        break;
    case by_system_command:
        SendMessageA(window, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
        break;
    case by_window_manager:
        ask_window_manager(window, maximise);
        break;
    }
}

// Maximising sends SIZE_MAXIMIZED with the new client size, and only that
// kind; restoring sends SIZE_RESTORED with the old size, and only that kind.
// (The window manager changes the state before the size, so a pass of the
// queue that sees one and not yet the other still sees the right kind.)
static void check_maximise(HWND window, int screen_width, int screen_height)
{
    static const char* const names[] = {"ShowWindow", "WM_SYSCOMMAND", "window manager"};
    for (Way way : {by_show_window, by_system_command, by_window_manager}) {
        const char* name = names[way];
        sizes.clear();
        maximise_or_restore(window, way, true);
        settle(window, SIZE_MAXIMIZED, -1, -1);
        if (last_size_is_client(window, SIZE_MAXIMIZED, name)) {
            const SizeMessage& size = sizes.back();
            CHECK_MSG(size.width > 800 && size.height > 600 && size.width <= screen_width &&
                          size.height <= screen_height,
                      "%s: maximised to %d x %d on a screen of %d x %d", name, size.width, size.height,
                      screen_width, screen_height);
        }
        for (const SizeMessage& size : sizes)
            CHECK_MSG(size.kind == SIZE_MAXIMIZED, "%s: maximising sent %s %d x %d", name, kind_name(size.kind),
                      size.width, size.height);

        sizes.clear();
        maximise_or_restore(window, way, false);
        settle(window, SIZE_RESTORED, 800, 600);
        if (last_size_is_client(window, SIZE_RESTORED, name))
            CHECK_MSG(sizes.back().width == 800 && sizes.back().height == 600, "%s: restored to %d x %d", name,
                      sizes.back().width, sizes.back().height);
        for (const SizeMessage& size : sizes)
            CHECK_MSG(size.kind == SIZE_RESTORED, "%s: restoring sent %s %d x %d", name, kind_name(size.kind),
                      size.width, size.height);
    }
}

// The window manager's largest size for the window (WM_NORMAL_HINTS) set
// to 16384 x 16384, far beyond the screen, the rest of the hints kept.
static void widen_size_hint(Display* display, Window xid)
{
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints == NULL)
        return;
    XGetWMNormalHints(display, xid, hints, &supplied);
    hints->flags |= PMaxSize;
    hints->max_width = hints->max_height = 16384;
    XSetWMNormalHints(display, xid, hints);
    XFree(hints);
}

// Sizes asked of the window manager: each dimension is kept within the
// screen on its own, whatever the other, and is never 0. With the hint
// kept, the window manager applies the layer's maximum itself; with the hint
// widened, as by a window manager that ignores it, the layer shrinks the
// window, and no size message ever carries the size that was let through.
static void check_size_table(HWND window, int screen_width, int screen_height)
{
    struct Row {
        int width, height;         // asked
        int got_width, got_height; // -1: the screen's
    };
    static const Row rows[] = {
        {32767, 1, -1, 1},  {20000, 20, -1, 20}, {1, 32767, 1, -1}, {20, 20000, 20, -1},
        {32767, 32767, -1, -1}, {1, 1, 1, 1}, {3000, 500, -1, 500},
    };
    LayerWindow* layer_window = layer_window_from_handle(window);
    Display* display = layer_x_display();
    Window xid = layer_x_window(window);
    for (bool hint_kept : {true, false}) {
        for (const Row& row : rows) {
            int got_width = row.got_width < 0 ? screen_width : row.got_width;
            int got_height = row.got_height < 0 ? screen_height : row.got_height;
            if (row.got_width == 1 && row.got_height == 1 && !hint_kept)
                continue; // nothing beyond the limit to let through
            if (!hint_kept)
                widen_size_hint(display, xid);
            sizes.clear();
            XResizeWindow(display, xid, (unsigned)row.width, (unsigned)row.height);
            XFlush(display);
            settle(window, SIZE_RESTORED, got_width, got_height);
            char what[96];
            snprintf(what, sizeof what, "%d x %d asked, hint %s", row.width, row.height,
                     hint_kept ? "kept" : "widened");
            if (last_size_is_client(window, SIZE_RESTORED, what))
                CHECK_MSG(sizes.back().width == got_width && sizes.back().height == got_height,
                          "%s: got %d x %d, expected %d x %d", what, sizes.back().width, sizes.back().height,
                          got_width, got_height);
            for (const SizeMessage& size : sizes)
                CHECK_MSG(size.width >= 1 && size.height >= 1 && size.width <= screen_width &&
                              size.height <= screen_height,
                          "%s: WM_SIZE %d x %d sent", what, size.width, size.height);

            layer_limit_window_size(layer_window);
            sizes.clear();
            XResizeWindow(display, xid, 800, 600);
            XFlush(display);
            settle(window, SIZE_RESTORED, 800, 600);
        }
    }
}

int main()
{
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = recording_proc;
    window_class.lpszClassName = "WindowSizeTest";
    CHECK(RegisterClassExA(&window_class) != 0);
    RECT rect = {0, 0, 800, 600};
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExA(0, "WindowSizeTest", "window size test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, NULL, NULL);
    CHECK(window != NULL);
    if (window == NULL)
        return check_finish();
    ShowWindow(window, SW_SHOW);
    settle(window, SIZE_RESTORED, 800, 600);

    // The X screen's size, asked of the X server itself.
    Display* display = layer_x_display();
    CHECK(display != NULL);
    int screen_width = DisplayWidth(display, DefaultScreen(display));
    int screen_height = DisplayHeight(display, DefaultScreen(display));

    check_maximise(window, screen_width, screen_height);
    check_size_table(window, screen_width, screen_height);

    DestroyWindow(window);
    return check_finish();
}
