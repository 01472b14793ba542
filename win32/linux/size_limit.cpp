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
    // The screen: the union of the displays' bounds.
    SDL_Rect screen = {0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            SDL_UnionRect(&screen, &bounds, &screen);
    }
    *width = screen.w > 0 ? screen.w : 32767;
    *height = screen.h > 0 ? screen.h : 32767;
    if (gl_max_width > 0)
        *width = SDL_min(*width, gl_max_width);
    if (gl_max_height > 0)
        *height = SDL_min(*height, gl_max_height);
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
    SDL_SetWindowMaximumSize(window->sdl, width, height);
}

bool layer_clamp_window_size(LayerWindow* window, int* width, int* height)
{
    int max_width = 0, max_height = 0;
    largest_client(&max_width, &max_height);
    if (*width <= max_width && *height <= max_height)
        return false;
    *width = SDL_min(*width, max_width);
    *height = SDL_min(*height, max_height);
    SDL_SetWindowSize(window->sdl, *width, *height);
    return true;
}
