// WGL context handles: the contexts each side makes, kept and looked up
// here, made current and deleted through the side's GL.
#include "layer.h"

#include <algorithm>
#include <vector>

// Holds the contexts from layer_keep_context until wglDeleteContext frees them. A handle is the
// context's pointer cast, and it is compared with this list before use, so a stale or foreign one
// is not dereferenced.
static std::vector<LayerContext*> contexts;

HGLRC layer_keep_context(LayerContext* context)
{
    contexts.push_back(context);
    return (HGLRC)context;
}

static LayerContext* context_from_handle(HGLRC handle)
{
    for (LayerContext* context : contexts)
        if ((HGLRC)context == handle)
            return context;
    return NULL;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC handle)
{
    // A null handle releases the current context, whatever dc is.
    if (handle == NULL) {
        layer_side_make_current(NULL, NULL);
        layer.current_context = NULL;
        return TRUE;
    }
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    LayerContext* context = context_from_handle(handle);
    if (layer_dc == NULL || context == NULL) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Nothing is recorded until the side succeeds, so after a failure layer.current_context still
    // names the earlier context.
    if (!layer_side_make_current(layer_dc, context))
        return FALSE;
    context->window = layer_dc->window;
    layer.current_context = context;
    layer_side_made_current(layer_dc->window);
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC handle)
{
    LayerContext* context = context_from_handle(handle);
    if (context == NULL)
        return FALSE;
    // Released before the delete below, so that layer.current_context is not left pointing at
    // freed memory.
    if (layer.current_context == context)
        wglMakeCurrent(NULL, NULL);
    layer_side_delete_context(context);
    contexts.erase(std::find(contexts.begin(), contexts.end(), context));
    delete context;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void)
{
    return (HGLRC)layer.current_context;
}
