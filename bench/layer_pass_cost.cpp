// The Win32 layer's own cost per pass of the shell's frame loop: poll,
// translate and dispatch with no drawing. Times passes with no message
// waiting, then passes that each remove and dispatch one mouse move made by
// a real pointer motion (a warp of the pointer, whose own time is left out),
// and prints
//   idle_pass_us=... message_pass_us=... moves=...
//   layer_pass_cost [PASSES]
#include <stdio.h>
#include <stdlib.h>

#include "layer_testing.h"
#include "shell.h"

// Xlib's macros (None, Bool ...) after the Win32 headers.
#include <X11/Xlib.h>

const char window_title[] = "layer pass cost";
const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

static const int warm_up = 200;
static int passes = 20000;
static int pass;
static int moves;
static LONGLONG idle_start, message_start, warp_time;

static LONGLONG counter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

static double microseconds(LONGLONG ticks, int count)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e6 * (double)ticks / (double)frequency.QuadPart / count;
}

static void poll()
{
    ++pass;
    if (pass == warm_up)
        idle_start = counter();
    if (pass == warm_up + passes) {
        message_start = counter();
        moves = 0;
    }
    if (pass == warm_up + 2 * passes) {
        LONGLONG end = counter();
        printf("idle_pass_us=%.3f message_pass_us=%.3f moves=%d\n", microseconds(message_start - idle_start, passes),
               microseconds(end - message_start - warp_time, passes), moves);
        exit(0);
    }
    if (pass >= warm_up + passes) {
        // The motion reaches the queue by the next pass's poll: the round
        // trip brings it in.
        LONGLONG before = counter();
        Display* display = layer_x_display();
        XWarpPointer(display, None, layer_x_window(WindowFromDC(window_dc)), 0, 0, 0, 0, 100 + pass % 2, 100);
        XSync(display, False);
        warp_time += counter() - before;
    }
}

static void render()
{
}

static void mouse_move(int, int)
{
    ++moves;
}

const SceneHooks scene_hooks = {NULL, poll, render, mouse_move, NULL, NULL};

// The shell's entry, after the pass count.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    if (command_line != NULL && atoi(command_line) > 0)
        passes = atoi(command_line);
    return shell_main(instance, previous, command_line, show);
}
