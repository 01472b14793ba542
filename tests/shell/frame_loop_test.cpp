// The shell's frame loop with a recording scene and real messages through
// the layer's queue. Each case is one run of the shell, in a process of its
// own: `frame_loop_test CASE`.
//
// Every case waits first until the queue is quiet (start-up messages
// handled), then runs its script, counted in passes from there.
#include <GL/gl.h>
#include <math.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check.h"
#include "shell.h"
#include "x_input.h"
#include "buffer_view.h"
#include "opengl_pixel_format.h"

const char window_title[] = "frame loop test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

// What the scene saw.
struct Record {
    bool init_ran;
    bool shutdown_ran;
    bool context_at_shutdown;
    int polls;
    int renders;
    int quiet_at;                   // the render count when the queue was first quiet; -1 before
    std::vector<int> space_at_poll; // key_state[VK_SPACE] at each poll after quiet
    std::vector<std::pair<int, int>> mouse_moves;
};
static Record record = {false, false, false, 0, 0, -1, {}, {}};

// Mouse moves that reached the default window procedure (the linker wraps
// DefWindowProcA).
static std::vector<std::pair<int, int>> default_mouse_moves;
extern "C" LRESULT WINAPI __real_DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
extern "C" LRESULT WINAPI __wrap_DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MOUSEMOVE)
        default_mouse_moves.push_back(std::make_pair((int)LOWORD(lparam), (int)HIWORD(lparam)));
    return __real_DefWindowProcA(window, message, wparam, lparam);
}
static HWND window;
static std::string test_case;

static void test_init()
{
    record.init_ran = true;
    window = WindowFromDC(window_dc);
    // Keep the pointer off the window, so that no mouse move arrives unasked.
    CHECK_MSG(x_park_pointer(), "the pointer is not at 1270,1010");
}

static void test_poll()
{
    ++record.polls;
    if (record.quiet_at >= 0)
        record.space_at_poll.push_back(key_state[VK_SPACE]);
}

[[maybe_unused]] static void test_mouse_move(int x, int y)
{
    record.mouse_moves.push_back(std::make_pair(x, y));
}

static void test_shutdown()
{
    record.shutdown_ran = true;
    record.context_at_shutdown = wglGetCurrentContext() != NULL;
}

static void end_with_escape()
{
    push_key(window, "ESC", true);
}

// The buffer view at each pass of the tab_held case.
static std::vector<BufferView> views;

// One step of the case's script; `pass` counts from 0 at the first quiet pass.
static void run_script(int pass)
{
    if (test_case == "key_next_pass") {
        // Space down in pass 0 is removed in pass 1, dispatched after that
        // pass's frame, and first seen by the poll of pass 2.
        if (pass == 0)
            push_key(window, "SPCE", true);
        if (pass == 4)
            end_with_escape();
    } else if (test_case == "escape") {
        if (pass == 0)
            end_with_escape();
    } else if (test_case == "close") {
        if (pass == 0)
            push_close(window);
    } else if (test_case == "alt_f4") {
        if (pass == 0) {
            push_key(window, "LALT", true);
            push_key(window, "FK04", true, Mod1Mask);
        }
    } else if (test_case == "pass_without_context") {
        // A posted message queued behind the close keeps the loop going for
        // one pass with no current context before the quit is removed.
        if (pass == 0) {
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageA(window, WM_USER, 0, 0);
        }
    } else if (test_case == "idle") {
        if (pass == 20)
            end_with_escape();
    } else if (test_case == "mouse") {
        if (pass == 0) {
            push_motion(window, 10, 20);
            push_motion(window, 30, 40);
        }
        if (pass == 3) {
            push_motion(window, 1, 1);
            push_key(window, "AB05", true);
            push_motion(window, 2, 2);
        }
        if (pass == 8)
            PostMessageA(window, WM_MOUSEMOVE, 0, (LPARAM)0xFFFF0010u);
        if (pass == 10)
            end_with_escape();
    } else if (test_case == "size") {
        // Sizes sent as the window system sends them; each is checked in
        // the next pass, once the message has been handled.
        if (pass == 0)
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 0));
        if (pass == 1) {
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            CHECK_MSG(viewport[2] == 640 && viewport[3] == 1, "viewport %d x %d", viewport[2], viewport[3]);
            GLdouble projection[16];
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            double f = 1.0 / tan(27.0 * 3.14159265358979323846 / 180.0);
            CHECK_MSG(fabs(projection[5] - f) < 1e-6 && fabs(projection[0] - f / 640.0) < 1e-9,
                      "aspect 640 / 1: m00 %g m11 %g", projection[0], projection[5]);
            GLint mode;
            glGetIntegerv(GL_MATRIX_MODE, &mode);
            CHECK(mode == GL_MODELVIEW);
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 300));
        }
        if (pass == 2) {
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            CHECK_MSG(viewport[2] == 0 && viewport[3] == 300, "viewport %d x %d", viewport[2], viewport[3]);
            // A maximised size is a size like any other.
            SendMessageA(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1024, 700));
            glGetIntegerv(GL_VIEWPORT, viewport);
            CHECK_MSG(viewport[2] == 1024 && viewport[3] == 700, "maximised viewport %d x %d", viewport[2],
                      viewport[3]);
            // The window system's own size message, from a real minimise.
            ShowWindow(window, SW_MINIMIZE);
        }
        if (pass >= 3) {
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            if ((viewport[2] == 0 && viewport[3] == 1) || pass > 10000) {
                CHECK_MSG(viewport[2] == 0 && viewport[3] == 1, "minimised viewport %d x %d", viewport[2],
                          viewport[3]);
                test_case = "done";
                end_with_escape();
            }
            usleep(1000);
        }
    } else if (test_case == "tab_held") {
        // Tab held (three auto-repeats: presses with no release between) and
        // released, then tapped: each message is handled in a pass of its own.
        views.push_back(buffer_view_current());
        if (pass == 0) {
            for (int i = 0; i < 4; ++i)
                push_key(window, "TAB", true);
            push_key(window, "TAB", false);
        }
        if (pass == 15) {
            push_key(window, "TAB", true);
            push_key(window, "TAB", false);
        }
        if (pass == 25)
            end_with_escape();
    }
}

static void test_render()
{
    ++record.renders;
    glClear(GL_COLOR_BUFFER_BIT);
    if (record.quiet_at < 0) {
        MSG pending;
        if (!PeekMessageA(&pending, window, 0, 0, PM_NOREMOVE))
            record.quiet_at = record.renders;
    }
    if (record.quiet_at >= 0)
        run_script(record.renders - record.quiet_at);
    if (test_case == "pass_without_context" && wglGetCurrentContext() == NULL) {
        CHECK(SwapBuffers(window_dc) == TRUE);
        return;
    }
    glFlush();
    SwapBuffers(window_dc);
}

#ifdef WITHOUT_MOUSE_HOOK
const SceneHooks scene_hooks = {test_init, test_poll, test_render, NULL, test_shutdown, NULL};
#else
const SceneHooks scene_hooks = {test_init, test_poll, test_render, test_mouse_move, test_shutdown, NULL};
#endif

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: frame_loop_test CASE\n");
        return 2;
    }
    test_case = argv[1];
    std::string name = test_case;
    int exit_code = shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    int after_quiet = record.quiet_at < 0 ? -1 : record.renders - record.quiet_at;

    CHECK(record.init_ran);
    CHECK(record.shutdown_ran);
    // Every pass that does not end the loop polls and renders.
    CHECK(record.polls == record.renders);

    if (name == "key_next_pass") {
        const std::vector<int>& space = record.space_at_poll;
        // space_at_poll starts with the poll of pass 1.
        CHECK_MSG(space.size() >= 2 && space[0] == 0 && space[1] == 1, "Space at the polls of passes 1, 2: %d %d",
                  space.size() > 0 ? space[0] : -1, space.size() > 1 ? space[1] : -1);
        CHECK(exit_code == 27);
    } else if (name == "escape") {
        // Pass 1 removes the key-down and still renders; pass 2 removes the
        // WM_CHAR 27 and leaves without a frame.
        CHECK_MSG(after_quiet == 1, "renders after the Escape was queued: %d", after_quiet);
        CHECK(exit_code == 27);
        CHECK(record.context_at_shutdown);
    } else if (name == "close" || name == "alt_f4") {
        // The pass that removes WM_QUIT renders nothing. Alt+F4 takes two
        // passes more: the two key-downs, then the WM_SYSCOMMAND they post.
        int expected = name == "close" ? 1 : 3;
        CHECK_MSG(after_quiet == expected, "renders after the close was queued: %d", after_quiet);
        CHECK(exit_code == 0);
        CHECK(!record.context_at_shutdown);
        CHECK(key_state[VK_MENU] == 0 && key_state[VK_F4] == 0);
    } else if (name == "pass_without_context") {
        CHECK_MSG(after_quiet == 2, "renders after the close was queued: %d", after_quiet);
        CHECK(exit_code == 0);
    } else if (name == "idle") {
        CHECK(after_quiet == 21);
        CHECK(exit_code == 27);
    } else if (name == "mouse") {
        // With the hook every move reaches the scene and none the default
        // procedure; without it each goes to the default procedure, and the
        // loop goes on as before: one frame a pass, no key changed.
        std::vector<std::pair<int, int>> expected = {{30, 40}, {1, 1}, {2, 2}, {16, 65535}};
#ifdef WITHOUT_MOUSE_HOOK
        const std::vector<std::pair<int, int>>& to_scene = default_mouse_moves;
        CHECK(record.mouse_moves.empty());
        for (int key = 0; key < 256; ++key)
            CHECK_MSG(key_state[key] == (key == 'B' || key == VK_ESCAPE), "key %d is %d", key, key_state[key]);
#else
        const std::vector<std::pair<int, int>>& to_scene = record.mouse_moves;
        CHECK_MSG(default_mouse_moves.empty(), "%d mouse moves reached the default procedure",
                  (int)default_mouse_moves.size());
#endif
        std::string moves;
        for (const auto& move : to_scene)
            moves += " (" + std::to_string(move.first) + ", " + std::to_string(move.second) + ")";
        CHECK_MSG(to_scene == expected, "mouse moves handled:%s; expected (30, 40) (1, 1) (2, 2) (16, 65535)",
                  moves.c_str());
        CHECK_MSG(after_quiet == 11, "renders after the first move: %d", after_quiet);
        CHECK(exit_code == 27);
    } else if (name == "size") {
        CHECK(exit_code == 27);
    } else if (name == "tab_held") {
        // The view moves once for each press, not for its auto-repeats: to
        // depth once the first key-down is handled, and back (this format
        // has no stencil) with the second press.
        std::string seen;
        int moves = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            seen += " " + std::to_string((int)views[i]);
            moves += i > 0 && views[i] != views[i - 1];
        }
        CHECK_MSG(views.size() >= 26 && moves == 2 && views[0] == view_colour && views[14] == view_depth &&
                      views[25] == view_colour,
                  "views at each pass:%s", seen.c_str());
        CHECK(exit_code == 27);
    } else {
        fprintf(stderr, "unknown case %s\n", name.c_str());
        return 2;
    }
    return check_finish();
}
