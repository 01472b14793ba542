// WGL rendering contexts over SDL's GL contexts, and buffer swaps.
//
// Drawing with no current context (after the close step has deleted it, or
// when it could not be made) is harmless: GL calls then go to the GL
// library's no-op dispatch, and SwapBuffers presents nothing and returns TRUE.
//
// A GL driver that cannot be loaded or that the X server refuses (no driver
// where LIBGL_DRIVERS_PATH points, indirect rendering that the server does
// not allow) shows itself while SDL starts it in SetPixelFormat, as an X
// error on a GLX request; contexts then fail with that reason.
#include "layer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "layer_testing.h"

// X11's headers define macros such as Bool, None and Status: keep them last.
#include <SDL_syswm.h>

static char driver_failure[sizeof layer.error_text];

void layer_note_gl_driver_failure(const char* reason)
{
    snprintf(driver_failure, sizeof driver_failure, "%s", reason != NULL ? reason : "");
}

// SDL's X connection behind a window, or NULL on another video driver.
static Display* x_display(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return NULL;
    return info.info.x11.display;
}

// The driver's own words, then what to do: the setting that asked for what
// failed, or the drivers to install.
static void set_driver_error(const char* reason)
{
    const char* indirect = getenv("LIBGL_ALWAYS_INDIRECT");
    bool asked_indirect = indirect != NULL && indirect[0] != '\0' && strcmp(indirect, "0") != 0;
    const char* drivers_path = getenv("LIBGL_DRIVERS_PATH");
    char hint[512];
    if (asked_indirect)
        snprintf(hint, sizeof hint, "; LIBGL_ALWAYS_INDIRECT is set, asking for indirect rendering: unset it to "
                                    "render directly");
    else if (drivers_path != NULL && drivers_path[0] != '\0')
        snprintf(hint, sizeof hint, "; LIBGL_DRIVERS_PATH is \"%.300s\": unset it, or name the folder of Mesa's "
                                    "drivers", drivers_path);
    else
        snprintf(hint, sizeof hint, "; check that Mesa's GL drivers (libgl1-mesa-dri) are installed");
    layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "the GL driver could not be loaded: %s%s", reason, hint);
}

HGLRC WINAPI wglCreateContext(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL || layer_dc->pixel_format == 0 || layer_dc->window->sdl == NULL) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return NULL;
    }
    if (driver_failure[0] != '\0') {
        set_driver_error(driver_failure);
        return NULL;
    }
    // SDL makes a new context current; WGL does not, so the previous binding
    // is put back.
    SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    Display* display = x_display(layer_dc->window->sdl);
    if (display != NULL)
        layer_trap_x_errors(display);
    SDL_GLContext gl = SDL_GL_CreateContext(layer_dc->window->sdl);
    if (gl == NULL)
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot create the OpenGL context: %s", SDL_GetError());
    SDL_GL_MakeCurrent(previous != NULL ? previous_window : NULL, previous);
    char reason[sizeof layer.error_text];
    if (display != NULL && !layer_untrap_x_errors(reason, sizeof reason)) {
        // SDL catches the errors of its own calls; a GLX error that reaches
        // here leaves a context that cannot be trusted.
        if (gl != NULL) {
            char ignored[sizeof reason];
            layer_trap_x_errors(display);
            SDL_GL_DeleteContext(gl);
            layer_untrap_x_errors(ignored, sizeof ignored);
            gl = NULL;
        }
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot create the OpenGL context: %s", reason);
    }
    if (gl == NULL)
        return NULL;
    return layer_keep_context(new LayerContext{gl, layer_dc->window});
}

bool layer_side_make_current(LayerDc* layer_dc, LayerContext* context)
{
    if (context == NULL) {
        SDL_GL_MakeCurrent(NULL, NULL);
        return true;
    }
    if (layer_dc->window->sdl == NULL || layer_dc->pixel_format == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return false;
    }
    if (SDL_GL_MakeCurrent(layer_dc->window->sdl, context->gl) != 0) {
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot make the OpenGL context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

void layer_side_made_current(LayerWindow* window)
{
    layer_note_gl_limits(window);
}

void layer_side_delete_context(LayerContext* context)
{
    SDL_GL_DeleteContext(context->gl);
}

BOOL WINAPI SwapBuffers(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL)
        return FALSE;
    ++layer.swap_count;
    LayerContext* context = layer.current_context;
    if (context == NULL || context->window != layer_dc->window)
        return TRUE;
    if (layer.before_swap != NULL)
        layer.before_swap(dc);
    SDL_GL_SwapWindow(layer_dc->window->sdl);
    return TRUE;
}

void layer_set_before_swap(void (*hook)(HDC dc))
{
    layer.before_swap = hook;
}

int layer_swap_count()
{
    return layer.swap_count;
}
