// The Win32 layer's classes, windows and message queue, driven directly:
// retrieval order, key messages and their lParam words, characters, system
// keys, mouse-move merging, painting, the quit message and size messages.
//
// The window system sends things on its own time (focus, exposure, a frame
// mapped late on a loaded machine). Of those only an exposure queues a
// message, WM_PAINT, which next() handles and skips: a check that nothing
// more came, or that messages came in an order, counts only the kinds this
// test makes, and none relies on the server having gone quiet.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "check.h"
#include "layer.h"
#include "x_input.h"

static std::vector<MSG> received; // what the window procedure was handed

static LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    received.push_back(msg);
    if (message == WM_CLOSE)
        return 0; // keep the window
    return DefWindowProcA(window, message, wparam, lparam);
}

static bool was_received(UINT message, WPARAM wparam)
{
    for (const MSG& msg : received)
        if (msg.message == message && msg.wParam == wparam)
            return true;
    return false;
}

// Removes the next message, WM_PAINT included; WM_NULL when there is none.
static MSG next_any(HWND window)
{
    MSG msg = {};
    if (!PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
        msg.message = WM_NULL;
    return msg;
}

// The next message of the kinds this test makes (see next_message).
static MSG next(HWND window)
{
    return next_message(window);
}

static void print_message(const char* what, const MSG& msg)
{
    fprintf(stderr, "    %s: message 0x%x wParam 0x%lx lParam 0x%lx\n", what, msg.message, (unsigned long)msg.wParam,
            (unsigned long)msg.lParam);
}

// No message of the kinds this test makes is waiting; says what came if one is.
#define CHECK_NOTHING_MORE(window) check_report(nothing_more(window), "nothing more in the queue", __FILE__, __LINE__)
static bool nothing_more(HWND window)
{
    MSG msg = next(window);
    if (msg.message == WM_NULL)
        return true;
    print_message("unexpected", msg);
    return false;
}

// Handles everything pending until nothing has arrived for 300 ms; when a
// message is named, first until it has been received (the window manager may
// be slow to answer on a loaded machine). At most 10 s either way: a wait that
// runs out says what it waited for, and the checks after it tell the rest.
static void drain(HWND window, UINT awaited = 0, WPARAM awaited_wparam = 0)
{
    // A round trip through the layer's own connection: every event that the
    // requests made so far cause is then in its queue.
    XSync(layer_x_display(), False);
    unsigned long started = monotonic_ms();
    unsigned long quiet_since = started;
    while (monotonic_ms() - quiet_since < 300 || (awaited && !was_received(awaited, awaited_wparam))) {
        if (monotonic_ms() - started >= 10000) {
            if (awaited && !was_received(awaited, awaited_wparam))
                fprintf(stderr, "    message 0x%x wParam 0x%lx not received in 10 s\n", awaited,
                        (unsigned long)awaited_wparam);
            else
                fprintf(stderr, "    messages kept coming for 10 s\n");
            return;
        }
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

// Notes an Expose of the window that `arg` points to and takes nothing, so
// that XCheckIfEvent looks through the queue and leaves it as it was.
static Bool note_exposure(Display*, XEvent* event, XPointer arg)
{
    if (event->type == Expose && event->xexpose.window == *(Window*)arg)
        *(Window*)arg = 0;
    return False;
}

// Waits up to 10 s, without handling anything, until the layer's X queue
// holds the window's first exposure; false if it never came.
static bool exposure_waiting(HWND window)
{
    for (unsigned long started = monotonic_ms(); monotonic_ms() - started < 10000; usleep(5000)) {
        Window xid = layer_x_window(window);
        XEvent unused;
        XCheckIfEvent(layer_x_display(), &unused, note_exposure, (XPointer)&xid);
        if (xid == 0)
            return true;
    }
    return false;
}

// Types a key on the X server's own keyboard (xdotool, through XTEST), which
// the server delivers to the window that holds the input focus; then waits
// up to 10 s for the message it gives.
static MSG typed(HWND window, const char* xdotool_arguments)
{
    char command[128];
    snprintf(command, sizeof command, "xdotool %s", xdotool_arguments);
    CHECK_MSG(system(command) == 0, "%s", command);
    MSG msg = next(window);
    for (unsigned long started = monotonic_ms(); msg.message == WM_NULL && monotonic_ms() - started < 10000;
         msg = next(window))
        usleep(5000);
    return msg;
}

static bool is(const MSG& msg, UINT message, WPARAM wparam, LPARAM lparam)
{
    bool ok = msg.message == message && msg.wParam == wparam && msg.lParam == lparam;
    if (!ok)
        fprintf(stderr, "    got message 0x%x wParam 0x%lx lParam 0x%lx, expected 0x%x 0x%lx 0x%lx\n", msg.message,
                (unsigned long)msg.wParam, (unsigned long)msg.lParam, message, (unsigned long)wparam,
                (unsigned long)lparam);
    return ok;
}

static void check_key_table()
{
    struct Case {
        const char* name; // XKB
        int vk, scan;
        bool extended;
    };
    static const Case cases[] = {
        {"ESC", VK_ESCAPE, 0x01, false},   {"SPCE", VK_SPACE, 0x39, false},   {"AC01", 'A', 0x1E, false},
        {"AB01", 'Z', 0x2C, false},        {"AE10", '0', 0x0B, false},        {"AE09", '9', 0x0A, false},
        {"FK01", VK_F1, 0x3B, false},      {"FK12", VK_F12, 0x58, false},     {"LEFT", VK_LEFT, 0x4B, true},
        {"PGDN", VK_NEXT, 0x51, true},     {"LFSH", VK_SHIFT, 0x2A, false},   {"RTSH", VK_SHIFT, 0x36, false},
        {"RCTL", VK_CONTROL, 0x1D, true},  {"LALT", VK_MENU, 0x38, false},    {"KPEN", VK_RETURN, 0x1C, true},
        {"KP7", VK_NUMPAD7, 0x47, false},  {"AC10", VK_OEM_1, 0x27, false},
    };
    for (const Case& c : cases) {
        const LayerKey* key = layer_key_for_name(c.name);
        CHECK_MSG(key != NULL && key->vk == c.vk && key->scan == c.scan && key->extended == c.extended, "key %s",
                  c.name);
    }
    CHECK(layer_key_for_name("") == NULL);

    struct CharCase {
        int vk;
        bool shift, ctrl, caps;
        int character;
    };
    static const CharCase chars[] = {
        {'A', false, false, false, 'a'}, {'A', true, false, false, 'A'}, {'A', false, false, true, 'A'},
        {'A', true, false, true, 'a'},   {'C', false, true, false, 3},   {'1', false, false, false, '1'},
        {'1', true, false, false, '!'},  {VK_ESCAPE, false, false, false, 27}, {VK_SPACE, false, false, false, ' '},
        {VK_RETURN, false, false, false, 13}, {VK_OEM_2, true, false, false, '?'}, {VK_F1, false, false, false, 0},
        {VK_SHIFT, false, false, false, 0},   {VK_LEFT, false, false, false, 0},
    };
    for (const CharCase& c : chars)
        CHECK_MSG(layer_char_for_key((BYTE)c.vk, c.shift, c.ctrl, c.caps) == c.character, "vk 0x%x", c.vk);
}

int main()
{
    check_key_table();

    WNDCLASSEXA window_class = {};
    window_class.cbSize = 48; // the 32-bit size of the record
    window_class.lpfnWndProc = recording_proc;
    window_class.lpszClassName = "QueueTest";
    CHECK(RegisterClassExA(&window_class) == 0 && GetLastError() == ERROR_INVALID_PARAMETER);
    window_class.cbSize = sizeof window_class;
    CHECK(RegisterClassExA(&window_class) != 0);
    CHECK(RegisterClassExA(&window_class) == 0 && GetLastError() == ERROR_CLASS_ALREADY_EXISTS);

    // Keep the pointer off the window, so that no mouse move arrives unasked.
    CHECK_MSG(x_park_pointer(), "the pointer is not at 1270,1010: over where the window goes");

    RECT rect = {0, 0, 800, 600};
    CHECK(AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
    CHECK(rect.left < 0 && rect.top < rect.left && rect.right > 800 && rect.bottom > 600);
    HWND window = CreateWindowExA(WS_EX_APPWINDOW, "QueueTest", "queue test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, NULL, NULL);
    CHECK(window != NULL);
    if (window == NULL)
        return check_finish();
    CHECK(was_received(WM_CREATE, 0));
    CHECK(!was_received(WM_SIZE, SIZE_RESTORED)); // not before the window is shown

    ShowWindow(window, SW_SHOW);
    bool sized = false;
    for (const MSG& msg : received)
        sized = sized || (msg.message == WM_SIZE && msg.wParam == SIZE_RESTORED && msg.lParam == MAKELPARAM(800, 600));
    CHECK_MSG(sized, "ShowWindow sends WM_SIZE 800 x 600");
    RECT client, outer;
    CHECK(GetClientRect(window, &client) && client.right == 800 && client.bottom == 600);
    CHECK(GetWindowRect(window, &outer));
    CHECK_MSG(outer.left == 0 && outer.top == 0, "outer corner at %d,%d", (int)outer.left, (int)outer.top);

    // Painting. The exposure that showing brings is the one ShowWindow made
    // the window invalid for: once UpdateWindow has painted, nothing is
    // removed. (The wait makes sure that exposure has come, so that it cannot
    // arrive later as one of its own.)
    CHECK_MSG(exposure_waiting(window), "the window's first exposure within 10 s");
    received.clear();
    CHECK(UpdateWindow(window));
    CHECK(was_received(WM_PAINT, 0));
    MSG msg = next_any(window);
    if (msg.message != WM_NULL)
        print_message("removed after start-up", msg);
    CHECK_MSG(msg.message == WM_NULL, "nothing removed after ShowWindow and UpdateWindow");
    drain(window);
    // A later exposure asks for a paint, behind input, until the window is
    // validated.
    push_expose(window);
    push_key(window, "AD01", true);
    CHECK(is(next_any(window), WM_KEYDOWN, 'Q', 0x00100001));
    msg = next_any(window);
    CHECK(is(msg, WM_PAINT, 0, 0));
    CHECK(is(next_any(window), WM_PAINT, 0, 0));
    DispatchMessageA(&msg);
    CHECK_NOTHING_MORE(window);

    // An Escape tap queued at once: key-down, then the WM_CHAR that its
    // translation posts (before the queued key-up), then the key-up.
    push_key(window, "ESC", true);
    push_key(window, "ESC", false);
    msg = next(window);
    CHECK(is(msg, WM_KEYDOWN, VK_ESCAPE, 0x00010001));
    CHECK(TranslateMessage(&msg));
    CHECK(is(next(window), WM_CHAR, 27, 0x00010001));
    CHECK(is(next(window), WM_KEYUP, VK_ESCAPE, (LPARAM)0xC0010001u));
    CHECK_NOTHING_MORE(window);

    // A key typed on the keyboard, which names no window (as just after a
    // full-screen window is mapped), goes to the window that holds the X
    // input focus.
    bool focused = false;
    for (int tries = 0; tries < 100 && !focused; ++tries) {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(layer_x_display(), &focus, &revert);
        focused = focus == layer_x_window(window);
        if (!focused) {
            SetForegroundWindow(window);
            usleep(100000);
        }
    }
    CHECK_MSG(focused, "the window holds the X input focus within 10 s");
    CHECK(is(typed(window, "keydown Escape"), WM_KEYDOWN, VK_ESCAPE, 0x00010001));
    CHECK(is(typed(window, "keyup Escape"), WM_KEYUP, VK_ESCAPE, (LPARAM)0xC0010001u));
    CHECK_NOTHING_MORE(window);

    // Space, held: auto-repeat is not merged and sets the previous-state bit.
    push_key(window, "SPCE", true);
    push_key(window, "SPCE", true);
    push_key(window, "SPCE", false);
    msg = next(window);
    CHECK(is(msg, WM_KEYDOWN, VK_SPACE, 0x00390001));
    TranslateMessage(&msg);
    CHECK(is(next(window), WM_CHAR, ' ', 0x00390001));
    CHECK(is(next(window), WM_KEYDOWN, VK_SPACE, 0x40390001));
    CHECK(is(next(window), WM_KEYUP, VK_SPACE, (LPARAM)0xC0390001u));

    // Retrieval order: posted, then quit, then input.
    push_key(window, "AC01", true);
    PostQuitMessage(5);
    PostMessageA(window, WM_USER, 1, 2);
    CHECK(is(next(window), WM_USER, 1, 2));
    msg = next(window);
    CHECK(is(msg, WM_QUIT, 5, 0) && msg.hwnd == NULL);
    CHECK(is(next(window), WM_KEYDOWN, 'A', 0x001E0001));
    CHECK_NOTHING_MORE(window);
    // A thread message is not returned by a call filtered by window.
    CHECK(PostMessageA(NULL, WM_USER + 1, 0, 0));
    CHECK_NOTHING_MORE(window);
    CHECK(is(next(NULL), WM_USER + 1, 0, 0));

    // Consecutive moves merge into the last; a key message in between
    // keeps the moves on either side apart.
    push_motion(window, 10, 20);
    push_motion(window, 30, 40);
    CHECK(is(next(window), WM_MOUSEMOVE, 0, MAKELPARAM(30, 40)));
    CHECK_NOTHING_MORE(window);
    push_motion(window, 1, 1);
    push_key(window, "AB05", true);
    push_motion(window, 2, 2);
    CHECK(is(next(window), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)));
    CHECK(is(next(window), WM_KEYDOWN, 'B', 0x00300001));
    CHECK(is(next(window), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)));
    // Moves outside the client area give no message.
    push_motion(window, 800, 10);
    push_motion(window, -3, 10);
    push_motion(window, 10, 600);
    CHECK_NOTHING_MORE(window);

    // System keys: F10 alone, Alt+X with its WM_SYSCHAR, and Alt+F4, which
    // the default procedure turns into a close.
    // (X gives each key event the modifiers held before it.)
    push_key(window, "FK10", true);
    CHECK(is(next(window), WM_SYSKEYDOWN, VK_F10, 0x00440001));
    push_key(window, "LALT", true);
    CHECK(is(next(window), WM_SYSKEYDOWN, VK_MENU, 0x20380001));
    push_key(window, "AB02", true, Mod1Mask);
    msg = next(window);
    CHECK(is(msg, WM_SYSKEYDOWN, 'X', 0x202D0001));
    TranslateMessage(&msg);
    CHECK(is(next(window), WM_SYSCHAR, 'x', 0x202D0001));
    push_key(window, "FK04", true, Mod1Mask);
    msg = next(window);
    CHECK(is(msg, WM_SYSKEYDOWN, VK_F4, 0x203E0001));
    received.clear();
    DispatchMessageA(&msg);
    msg = next(window);
    CHECK(is(msg, WM_SYSCOMMAND, SC_CLOSE, 0));
    DispatchMessageA(&msg);
    CHECK(was_received(WM_CLOSE, 0));
    push_key(window, "LALT", false, Mod1Mask);
    CHECK(is(next(window), WM_SYSKEYUP, VK_MENU, (LPARAM)0xC0380001u));

    // Around the loss of the focus: a real release just before it is kept,
    // and the loss itself makes up no key-up for a key still down (D).
    push_key(window, "AC02", true);
    CHECK(is(next(window), WM_KEYDOWN, 'S', 0x001F0001));
    push_key(window, "AC03", true);
    CHECK(is(next(window), WM_KEYDOWN, 'D', 0x00200001));
    push_key(window, "AC02", false);
    push_focus_out(window);
    std::vector<MSG> keys;
    MSG m = next(window);
    for (int taken = 0; m.message != WM_NULL && taken < 100; ++taken, m = next(window))
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP)
            keys.push_back(m);
    CHECK_MSG(m.message == WM_NULL, "the queue still not empty after 100 messages");
    CHECK_MSG(keys.size() == 1 && is(keys[0], WM_KEYUP, 'S', (LPARAM)0xC01F0001u), "%d key messages",
              (int)keys.size());

    // The window manager's close request comes as the system menu's close.
    push_close(window);
    CHECK(is(next(window), WM_SYSCOMMAND, SC_CLOSE, 0));

    // Minimising sends a size of 0 x 0; restoring sends the old size.
    received.clear();
    ShowWindow(window, SW_MINIMIZE);
    drain(window, WM_SIZE, SIZE_MINIMIZED);
    CHECK_MSG(was_received(WM_SIZE, SIZE_MINIMIZED), "WM_SIZE SIZE_MINIMIZED after minimising");
    for (const MSG& m : received)
        if (m.message == WM_SIZE && m.wParam == SIZE_MINIMIZED)
            CHECK(m.lParam == 0);
    received.clear();
    ShowWindow(window, SW_RESTORE);
    drain(window, WM_SIZE, SIZE_RESTORED);
    bool restored = false;
    for (const MSG& m : received)
        restored = restored || (m.message == WM_SIZE && m.wParam == SIZE_RESTORED && m.lParam == MAKELPARAM(800, 600));
    CHECK_MSG(restored, "WM_SIZE SIZE_RESTORED 800 x 600 after restoring");

    return check_finish();
}
