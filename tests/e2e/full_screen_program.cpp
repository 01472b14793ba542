// depth_compare with the full-screen setting turned on before the shell
// starts. Where the display cannot switch to 800 x 600 at 32 bits per pixel
// (Xvfb offers only its own screen size) the shell shows "Display mode
// failed" and goes on in an ordinary window.
#include "shell.h"
#include "opengl_pixel_format.h"

#include "depth_compare_scene.h"

const char window_title[] = "Depth Buffer Example 1: Depth Comparison Functions";

const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

const SceneHooks scene_hooks = {scene_init, scene_poll, scene_render, NULL, NULL};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command)
{
    full_screen = true;
    return shell_main(instance, previous_instance, command_line, show_command);
}
