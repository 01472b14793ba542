// The stencil_mirror program: the shell with the stencil mirror scene.
#include "command_line.h"
#include "opengl_pixel_format.h"
#include "shell.h"

#include "stencil_mirror_scene.h"

// Ties the scene to the shell through constants alone: a title, the help text, a pixel format and
// a table of functions to call back, while all drawing and state stay in the scene's own code.
const char window_title[] = "Chapter 12 OpenGL Buffers Example 3: Stencil Buffer";

// The figures repeat values set in the scene code and must change with them: 40 % is floor_alpha
// at 0.4, and scene_mouse_move holds the 4 degree step and the distance limits, so a cursor at y =
// 3 gives 10, y = 50 gives 50 and y = 300 gives 100.
const ProgramHelp program_help = {
    "stencil_mirror",
    "A spinning, sphere-mapped torus mirrored in a textured floor: the\n"
    "floor is marked in the stencil buffer, the mirrored torus is drawn only\n"
    "where it is marked, and the floor is blended over it at 40 %.",
    "  Mouse left, right  turn the camera, 4 degrees per move whatever its size\n"
    "  Mouse up, down     only the cursor's height in the top 100 pixels of the\n"
    "                     window changes the camera's distance: near at the top,\n"
    "                     farthest at 100 pixels and anywhere below\n"
    "  Tab                shows the depth buffer, then the stencil buffer, then the\n"
    "                     colours again\n"
    "  P                  pauses the animation and resumes it\n"
    "  Left, Right        while paused, the previous or next stage of the frame\n"
    "  E, Shift+E         the next experiment, or the one before: one call of the\n"
    "                     technique changed, named in the title; round to none\n"
    "  Escape             quit (exit code 27)\n"
    "  Close box, Alt+F4  quit (exit code 0)\n",
};

// The pixel format asked for: 16 colour, 16 depth and 16 stencil bits.
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(16, 16, 16);

// The shell ignores the set-up's result.
static void init_scene()
{
    // A false result means an image failed to load; the GL state is set before the textures are
    // tried, so frames can still be drawn, with plain surfaces.
    scene_init();
}

// Entries are matched by position, so the NULL must keep its place; the spin needs no hook of its
// own because scene_render advances it once a frame.
const SceneHooks scene_hooks = {init_scene, NULL, scene_render, scene_mouse_move, scene_shutdown, scene_experiment};
