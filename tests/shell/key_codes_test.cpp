// Key messages whose code lies outside the key table leave the table (and
// the memory around it) alone; codes inside it still work.
#include "check.h"
#include "shell.h"
#include "opengl_pixel_format.h"

const char window_title[] = "key codes test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

static const WPARAM outside[] = {256, 256 + VK_SPACE, 0xFFFF, 0x10000, (WPARAM)1 << 31, ~(WPARAM)0,
                                 ~(WPARAM)0 >> 1};
static int renders;
static bool escape_posted;

static void test_init()
{
    HWND window = WindowFromDC(window_dc);
    PostMessageA(window, WM_KEYDOWN, VK_F1, 0x003B0001); // makes no character
    for (WPARAM code : outside) {
        PostMessageA(window, WM_KEYDOWN, code, 0x00010001);
        PostMessageA(window, WM_KEYUP, code, (LPARAM)0xC0010001u);
        PostMessageA(window, WM_KEYDOWN, code, 0x00010001);
    }
}

static void test_render()
{
    ++renders;
    // Escape once everything posted (and the characters made from it) is handled.
    MSG pending;
    if (!escape_posted && !PeekMessageA(&pending, WindowFromDC(window_dc), 0, 0, PM_NOREMOVE)) {
        PostMessageA(WindowFromDC(window_dc), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        escape_posted = true;
    }
    SwapBuffers(window_dc);
}

const SceneHooks scene_hooks = {test_init, NULL, test_render, NULL, NULL, NULL};

int main()
{
    int exit_code = shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    CHECK_MSG(exit_code == 27, "exit code %d", exit_code);
    // Every posted message took a pass of its own before Escape ended the loop.
    int posted = 3 * (int)(sizeof outside / sizeof outside[0]) + 1;
    CHECK_MSG(renders >= posted, "%d passes for %d messages", renders, posted);
    for (int code = 0; code < 256; ++code)
        CHECK_MSG(key_state[code] == (code == VK_F1 || code == VK_ESCAPE), "key_state[%d] = %d", code,
                  key_state[code]);
    CHECK(window_dc != NULL && WindowFromDC(window_dc) != NULL);
    return check_finish();
}
