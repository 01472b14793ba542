// The depth_compare program: the shell with the depth comparison scene.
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
