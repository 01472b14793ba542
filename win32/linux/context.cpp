// WGL rendering contexts over GLX contexts, and buffer swaps.
//
// Drawing with no current context (after the close step has deleted it, or
// when it could not be made) is harmless: GL calls then go to the GL
// library's no-op dispatch, and SwapBuffers presents nothing and returns TRUE.
//
// A GL driver that cannot be loaded or that the X server refuses (no driver
// where LIBGL_DRIVERS_PATH points, indirect rendering that the server does
// not allow) shows itself when the first context is made, as an X error on a
// GLX request; the context then fails with that reason.
#include "layer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "layer_testing.h"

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
    XVisualInfo* visual = layer_dc != NULL ? layer_format_visual(layer_dc->pixel_format) : NULL;
    if (visual == NULL || layer_dc->window->xid == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return NULL;
    }
    // GLX makes no context current here, as WGL does not.
    layer_trap_x_errors(layer.display);
    GLXContext gl = glXCreateContext(layer.display, visual, NULL, True);
    char reason[sizeof layer.error_text];
    if (!layer_untrap_x_errors(reason, sizeof reason)) {
        // A GLX error leaves a context that cannot be trusted.
        if (gl != NULL) {
            char ignored[sizeof reason];
            layer_trap_x_errors(layer.display);
            glXDestroyContext(layer.display, gl);
            layer_untrap_x_errors(ignored, sizeof ignored);
        }
        set_driver_error(reason);
        return NULL;
    }
    if (gl == NULL) {
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot create the OpenGL context: the GL library made none");
        return NULL;
    }
    return layer_keep_context(new LayerContext{gl, layer_dc->window});
}

bool layer_side_make_current(LayerDc* layer_dc, LayerContext* context)
{
    if (context == NULL) {
        if (layer.display != NULL)
            glXMakeCurrent(layer.display, None, NULL);
        return true;
    }
    if (layer_dc->window->xid == 0 || layer_dc->pixel_format == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return false;
    }
    if (!glXMakeCurrent(layer.display, layer_dc->window->xid, context->gl)) {
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot make the OpenGL context current");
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
    if (glXGetCurrentContext() == context->gl)
        glXMakeCurrent(layer.display, None, NULL);
    glXDestroyContext(layer.display, context->gl);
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
    glXSwapBuffers(layer.display, layer_dc->window->xid);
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
