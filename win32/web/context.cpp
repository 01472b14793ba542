// Pixel formats, WGL contexts and buffer swaps over the browser GL
// (web/gl/web_gl.h), which draws into a frame buffer of its own on the
// canvas's WebGL 2 context. Each swap presents the frame and then gives the
// browser its turn until the next animation frame, so the shell's loop runs
// once per frame shown.
#include "layer.h"

#include <string.h>

#include "web_gl.h"

struct LayerPixelFormat {
    bool double_buffer;
    int depth, stencil;
};

// What the browser GL offers: 8 bits per colour and alpha, depth of 0, 16 or
// 24 bits, stencil of 0 or 8 (16 bits of depth only without stencil: WebGL 2
// has no 16-bit depth with stencil), double- and single-buffered; numbered
// from 1.
static const LayerPixelFormat formats[] = {
    {true, 24, 8},  {true, 24, 0},  {true, 16, 0},  {true, 0, 8},  {true, 0, 0},
    {false, 24, 8}, {false, 24, 0}, {false, 16, 0}, {false, 0, 8}, {false, 0, 0},
};
static const int format_count = sizeof formats / sizeof formats[0];

static int bits_apart(int a, int b)
{
    return a > b ? a - b : b - a;
}

// The closest format, weighed as the desktop weighs its own: a depth or
// stencil buffer asked for and missing first, then the buffering, then how
// far the depth and then the stencil size are from the sizes asked for (16
// bits of depth give 16, 24 or 32 give 24; 16 with stencil gives 24 and 8).
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (layer_dc_from_handle(dc) == NULL || descriptor == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool double_buffer = (descriptor->dwFlags & PFD_DOUBLEBUFFER) != 0;
    int best = 0;
    long best_cost = 0;
    for (int i = 0; i < format_count; ++i) {
        const LayerPixelFormat& format = formats[i];
        long cost = 0;
        if ((descriptor->cDepthBits > 0 && format.depth == 0) || (descriptor->cStencilBits > 0 && format.stencil == 0))
            cost += 1000000;
        cost += (format.double_buffer != double_buffer) * 100000L;
        cost += 1000L * bits_apart(format.depth, descriptor->cDepthBits);
        cost += 100L * bits_apart(format.stencil, descriptor->cStencilBits);
        if (best == 0 || cost < best_cost) {
            best = i + 1;
            best_cost = cost;
        }
    }
    return best;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
{
    if (layer_dc_from_handle(dc) == NULL || format < 1 || format > format_count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (descriptor != NULL && bytes >= sizeof *descriptor) {
        const LayerPixelFormat& chosen = formats[format - 1];
        memset(descriptor, 0, sizeof *descriptor);
        descriptor->nSize = sizeof *descriptor;
        descriptor->nVersion = 1;
        descriptor->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (chosen.double_buffer ? PFD_DOUBLEBUFFER : 0);
        descriptor->iPixelType = PFD_TYPE_RGBA;
        descriptor->cColorBits = 32;
        descriptor->cRedBits = descriptor->cGreenBits = descriptor->cBlueBits = descriptor->cAlphaBits = 8;
        descriptor->cRedShift = 16;
        descriptor->cGreenShift = 8;
        descriptor->cAlphaShift = 24;
        descriptor->cDepthBits = (BYTE)chosen.depth;
        descriptor->cStencilBits = (BYTE)chosen.stencil;
        descriptor->iLayerType = PFD_MAIN_PLANE;
    }
    return format_count;
}

// As on Windows, a window's format is set once.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL || format < 1 || format > format_count ||
        (layer_dc->pixel_format != 0 && layer_dc->pixel_format != format)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    layer_dc->pixel_format = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    return layer_dc ? layer_dc->pixel_format : 0;
}

HGLRC WINAPI wglCreateContext(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL || layer_dc->pixel_format == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return NULL;
    }
    const LayerPixelFormat& format = formats[layer_dc->pixel_format - 1];
    int gl = web_gl_create_context("#canvas", layer_canvas_width, layer_canvas_height, format.depth, format.stencil,
                                   format.double_buffer);
    if (gl == 0) {
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "cannot make the WebGL 2 context: %s", web_gl_error());
        return NULL;
    }
    return layer_keep_context(new LayerContext{gl, layer_dc->window});
}

bool layer_side_make_current(LayerDc*, LayerContext* context)
{
    if (context == NULL) {
        web_gl_make_current(0);
        return true;
    }
    if (!web_gl_make_current(context->gl)) {
        layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "the WebGL 2 context is lost");
        return false;
    }
    return true;
}

void layer_side_made_current(LayerWindow*) {}

void layer_side_delete_context(LayerContext* context)
{
    web_gl_delete_context(context->gl);
}

HDC WINAPI wglGetCurrentDC(void)
{
    return layer.current_context ? (HDC)&layer.current_context->window->dc : NULL;
}

// The browser GL has nothing beyond OpenGL 1.1, and no WGL extensions.
PROC WINAPI wglGetProcAddress(LPCSTR)
{
    return NULL;
}

BOOL WINAPI SwapBuffers(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL)
        return FALSE;
    LayerContext* context = layer.current_context;
    if (context != NULL && context->window == layer_dc->window)
        web_gl_swap_buffers();
    layer_page_wait_frame();
    return TRUE;
}
