// The cutting_plane program: the shell with the cutting plane scene.
#include "command_line.h"
#include "opengl_pixel_format.h"
#include "shell.h"

#include "cutting_plane_scene.h"

const char window_title[] = "Depth Buffer Example 2: Cutting Plane";

// For a message box, put_items() rebuilds the controls: two leading spaces start an item and the
// next double space ends its key, so the Tab line becomes "Tab: shows the depth buffer" and so on.
// The last key has to keep starting with "Close box", the words by which shown_controls() drops
// that item on a web page.
const ProgramHelp program_help = {
    "cutting_plane",
    "A tumbling cube with a window cut into one face by a square written\n"
    "into the depth buffer only, so the yellow sphere inside shows.",
    "  Space              switches the cut on and off, on every frame for as long\n"
    "                     as it is held (a quick tap may leave it as it was)\n"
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

// Filled by position: scene_experiment has to stay sixth, after the two slots left NULL.
const SceneHooks scene_hooks = {scene_init, scene_poll, scene_render, NULL, NULL, scene_experiment};
