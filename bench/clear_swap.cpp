// The frame-rate ceiling of a pixel format: the real shell, window and layer
// with a scene that only clears the buffers and presents. Built once for each
// pixel format that the programs ask for.
#include <GL/gl.h>

#include "command_line.h"
#include "shell.h"

const char window_title[] = "clear and swap";
const ProgramHelp program_help = {"clear_swap", "Clears the buffers and presents, as fast as it goes.",
                                   "  Escape             quit\n"};
const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, COLOUR_BITS, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, DEPTH_BITS, STENCIL_BITS, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

static void render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (STENCIL_BITS > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    glFlush();
    SwapBuffers(window_dc);
}

const SceneHooks scene_hooks = {NULL, NULL, render, NULL, NULL, NULL};
