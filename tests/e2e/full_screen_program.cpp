// depth_compare with the full-screen setting turned on before the shell
// starts. Where the display cannot switch to 800 x 600 at 32 bits per pixel
// (Xvfb offers only its own screen size) the shell shows "Display mode
// failed" and goes on in an ordinary window.
#include "shell.h"

#include "depth_compare_scene.h"

const char window_title[] = "Depth Buffer Example 1: Depth Comparison Functions";

const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA,
    32,                // colour bits
    0, 0, 0, 0, 0, 0,  // colour bits and shifts, ignored
    0, 0,              // no alpha
    0, 0, 0, 0, 0,     // no accumulation buffer
    16,                // depth bits
    0,                 // no stencil buffer
    0, PFD_MAIN_PLANE, 0, 0, 0, 0,
};

const SceneHooks scene_hooks = {scene_init, scene_poll, scene_render, NULL, NULL};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command)
{
    full_screen = true;
    return shell_main(instance, previous_instance, command_line, show_command);
}
