// Pixel formats: a request becomes the closest format that exists, and the
// context made for the window has the bits that the chosen format describes.
#include <GL/gl.h>

#include "check.h"
#include "opengl_pixel_format.h"
#include "win32.h"

// Each case gets a fresh window, because a window's pixel format can be set only once, and takes
// its device context through the WGL order: choose, describe, set, create a context, bind, query,
// delete. What the bound context reports is compared with the described format, not with the
// request, since the choice is only a near match. The window procedure leaves every message to the
// default one.
static LRESULT CALLBACK plain_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

static PIXELFORMATDESCRIPTOR request(int colour, int depth, int stencil)
{
    return opengl_pixel_format((BYTE)colour, (BYTE)depth, (BYTE)stencil);
}

// True when some format has exactly these depth and stencil sizes.
static bool exists(HDC dc, int depth, int stencil)
{
    // With a NULL descriptor the call only returns the highest format index; indices start at 1,
    // hence the inclusive bound below.
    int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), NULL);
    for (int i = 1; i <= count; ++i) {
        PIXELFORMATDESCRIPTOR d;
        // Single-buffered formats do not count, as main accepts only a double-buffered choice.
        if (DescribePixelFormat(dc, i, sizeof d, &d) && (d.dwFlags & PFD_DOUBLEBUFFER) && d.cDepthBits == depth &&
            d.cStencilBits == stencil)
            return true;
    }
    return false;
}

int main()
{
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = plain_proc;
    window_class.lpszClassName = "PixelFormatTest";
    CHECK(RegisterClassExA(&window_class) != 0);

    struct Case {
        int colour, depth, stencil;
    };
    // The stencil mirror's request, and the depth demos' request.
    static const Case cases[] = {{16, 16, 16}, {32, 16, 0}};
    for (const Case& c : cases) {
        HWND window = CreateWindowExA(0, "PixelFormatTest", "pixel format test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                      NULL, NULL, NULL, NULL);
        HDC dc = GetDC(window);
        // Clearing the last error keeps a code left by an earlier call from satisfying the check.
        SetLastError(0);
        CHECK(wglCreateContext(dc) == NULL && GetLastError() == ERROR_INVALID_PIXEL_FORMAT); // no format set yet
        PIXELFORMATDESCRIPTOR wanted = request(c.colour, c.depth, c.stencil);
        int format = ChoosePixelFormat(dc, &wanted);
        CHECK_MSG(format > 0, "a format for %d/%d/%d", c.colour, c.depth, c.stencil);
        PIXELFORMATDESCRIPTOR chosen = {};
        CHECK(DescribePixelFormat(dc, format, sizeof chosen, &chosen) > 0);
        printf("asked %d/%d/%d, chose format %d: colour %d (%d/%d/%d/%d), depth %d, stencil %d\n", c.colour,
               c.depth, c.stencil, format, chosen.cColorBits, chosen.cRedBits, chosen.cGreenBits, chosen.cBlueBits,
               chosen.cAlphaBits, chosen.cDepthBits, chosen.cStencilBits);
        CHECK(chosen.dwFlags & PFD_DOUBLEBUFFER);
        if (c.stencil > 0) {
            // For the 16/16/16 request an 8-bit stencil passes, while a format with no stencil
            // fails.
            CHECK_MSG(chosen.cStencilBits >= 8, "a stencil buffer though 16 bits do not exist");
        } else {
            CHECK(chosen.cStencilBits == 0);
            // Exactly 16 depth bits are demanded only if a double-buffered 16/0 format exists;
            // otherwise a depth of 24, say, passes.
            if (exists(dc, 16, 0))
                CHECK(chosen.cDepthBits == 16);
        }
        CHECK(SetPixelFormat(dc, format, &wanted));
        SetLastError(0);
        CHECK(!SetPixelFormat(dc, format, &wanted) && GetLastError() == ERROR_INVALID_PIXEL_FORMAT); // only once
        CHECK(GetPixelFormat(dc) == format);

        HGLRC context = wglCreateContext(dc);
        CHECK(context != NULL);
        CHECK(wglGetCurrentContext() == NULL); // creating does not bind
        CHECK(wglMakeCurrent(dc, context));
        GLint depth = 0, stencil = 0, red = 0;
        // These queries answer for the current context, so they must follow wglMakeCurrent.
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        glGetIntegerv(GL_RED_BITS, &red);
        CHECK_MSG(depth == chosen.cDepthBits && stencil == chosen.cStencilBits && red == chosen.cRedBits,
                  "context has depth %d stencil %d red %d", depth, stencil, red);
        // The context is still current here, so deleting it must also unbind it, and its handle
        // must then be refused.
        CHECK(wglDeleteContext(context));
        CHECK(wglGetCurrentContext() == NULL);
        CHECK(!wglDeleteContext(context));
        DestroyWindow(window);
    }
    return check_finish();
}
