// The depth_compare program: the shell with the depth comparison scene.
#include "command_line.h"
#include "opengl_pixel_format.h"
#include "shell.h"

#include "depth_compare_scene.h"

const char window_title[] = "Depth Buffer Example 1: Depth Comparison Functions";

// Tab goes only between colour and depth because pixel_format_desc asks for no stencil bits; with
// some, buffer_view_cycle() would add a third view and this text would have to name it. In a
// message box the summary's inner line breaks become spaces, and a controls line indented by more
// than two spaces joins the item above it.
const ProgramHelp program_help = {
    "depth_compare",
    "A tumbling cube in front of a sphere; the depth function is GL_LESS\n"
    "(the cube hides the sphere) or GL_ALWAYS (the sphere paints over it).",
    "  Space              switches the depth function between GL_LESS and\n"
    "                     GL_ALWAYS, on every frame for as long as it is held (a\n"
    "                     quick tap may leave it as it was)\n"
    "  Tab                shows the depth buffer in place of the colours, and back\n"
    "  P                  pauses the animation and resumes it\n"
    "  Left, Right        while paused, the previous or next stage of the frame\n"
    "  E, Shift+E         the next experiment, or the one before: one call of the\n"
    "                     technique changed, named in the title; round to none\n"
    "  Escape             quit (exit code 27)\n"
    "  Close box, Alt+F4  quit (exit code 0)\n",
};

// The pixel format asked for: 32 colour and 16 depth bits, no stencil buffer.
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

// The order of the entries decides which hook each function serves, so the NULLs have to stay as
// placeholders before scene_experiment.
const SceneHooks scene_hooks = {scene_init, scene_poll, scene_render, NULL, NULL, scene_experiment};
