// The one way the programs and the tests write the pixel format they ask
// for: a double-buffered RGBA format for drawing with OpenGL into a window,
// with the colour, depth and stencil sizes given and every other field 0
// (no alpha, no accumulation buffer, the main plane). Each program's own
// sizes are in its entry file.
#pragma once

#include "win32.h"

constexpr PIXELFORMATDESCRIPTOR opengl_pixel_format(BYTE colour_bits, BYTE depth_bits, BYTE stencil_bits)
{
    PIXELFORMATDESCRIPTOR d = {};
    d.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    d.nVersion = 1;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = colour_bits;
    d.cDepthBits = depth_bits;
    d.cStencilBits = stencil_bits;
    d.iLayerType = PFD_MAIN_PLANE;
    return d;
}
