// The largest client area a window may have, as Windows clamps a window to
// its maximum tracking size (about the size of the screen): no larger than
// the screen, nor than what GL can draw into (GL_MAX_VIEWPORT_DIMS, known
// once a context has been current). A window manager may otherwise let a
// window grow to 32767 x 32767, whose buffers neither GL nor X can serve.
#include "layer.h"

#include <GL/gl.h>

static int gl_max_width, gl_max_height; // 0 until a context has been current

static void largest_client(int* width, int* height)
{
    // The screen holds every display (RandR's outputs are parts of it).
    *width = layer.display != NULL ? DisplayWidth(layer.display, layer.screen) : 32767;
    *height = layer.display != NULL ? DisplayHeight(layer.display, layer.screen) : 32767;
    if (gl_max_width > 0 && gl_max_width < *width)
        *width = gl_max_width;
    if (gl_max_height > 0 && gl_max_height < *height)
        *height = gl_max_height;
}

void layer_note_gl_limits(LayerWindow* window)
{
    if (gl_max_width == 0) {
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        gl_max_width = dims[0];
        gl_max_height = dims[1];
    }
    layer_limit_window_size(window);
}

void layer_limit_window_size(LayerWindow* window)
{
    int width = 0, height = 0;
    largest_client(&width, &height);
    // The window manager keeps the window within these hints.
    layer_set_max_size(window, width, height);
}

bool layer_clamp_window_size(LayerWindow* window, int* width, int* height)
{
    int max_width = 0, max_height = 0;
    largest_client(&max_width, &max_height);
    if (*width <= max_width && *height <= max_height)
        return false;
    *width = *width < max_width ? *width : max_width;
    *height = *height < max_height ? *height : max_height;
    XResizeWindow(layer.display, window->xid, (unsigned)*width, (unsigned)*height);
    return true;
}
