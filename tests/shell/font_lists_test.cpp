// GDI fonts as GL display lists, on real frames: CreateFontA's heights,
// SelectObject's previous object, bitmap glyphs placed on the raster
// position's baseline, outline glyphs in em units with their metrics, faces
// that survive back-face culling from the front and from behind, walls as
// deep as the extrusion, and the failures.
#include <GL/gl.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "check.h"
#include "frame.h"
#include "win32.h"

// The client size in pixels, also used as the GL viewport and orthographic volume, so one GL unit
// is one pixel and lit bounds compare directly with drawing coordinates. The outline checks build
// on a width of 400: glyphs turn about x = 200, its middle.
static const int width = 400, height = 300;

static LRESULT CALLBACK plain_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Lit pixels of the back buffer: their count and bounding box, in GL's
// window coordinates (y up).
struct Lit {
    // The box starts inside out, so the first lit pixel sets all four sides through min and max.
    // With nothing lit, count stays 0 and right stays left of left.
    int count = 0, left = width, right = -1, bottom = height, top = -1;
};

// Measures whatever was drawn since the last clear. Nothing here swaps buffers, so the picture is
// still in the back buffer.
static Lit lit_pixels(const char* save_as)
{
    Frame frame = read_back_buffer();
    Lit lit;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Rgb p = frame.at(x, y);
            // Dim antialiased edges do not count: a grey of 42 sums to 126 and is skipped, 43 sums
            // to 129 and is lit.
            if (p.r + p.g + p.b < 128)
                continue;
            // Frame rows run from the top down, GL's from the bottom up: in a 300-row frame, row 0
            // becomes y 299.
            int gl_y = frame.height - 1 - y;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.bottom = std::min(lit.bottom, gl_y);
            lit.top = std::max(lit.top, gl_y);
        }
    if (getenv("SAVE_FRAMES") != NULL)
        save_frame(frame, save_as);
    return lit;
}

// Gives each drawing a cleared buffer and fresh matrices. It ends in modelview mode, which the
// callers' transforms rely on, and the deep z range keeps a turned, extruded glyph from being
// clipped.
static void pixel_projection()
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

static Lit draw_bitmap_text(GLuint base, const char* text, const char* save_as)
{
    pixel_projection();
    // The raster position takes the current colour with it, so the white must be set before this
    // call.
    glRasterPos2i(50, 100);
    // glCallLists adds the base to each byte of the text. Callers pass base - 32, so 'H' (72)
    // calls list base + 40; should the subtraction wrap below zero, the addition wraps back.
    glListBase(base);
    glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
    return lit_pixels(save_as);
}

// The glyph's list drawn 200 pixels to the em at (200, 100), turned about
// the vertical axis by `turn` degrees, with back faces culled.
static Lit draw_outline_glyph(GLuint list, float turn, const char* save_as)
{
    pixel_projection();
    glEnable(GL_CULL_FACE);
    // The transforms reach a vertex in reverse order: scaled to pixels, turned about the glyph's
    // own origin, then moved to (200, 100).
    glTranslatef(200, 100, 0);
    glRotatef(turn, 0, 1, 0);
    glScalef(200, 200, 200);
    glCallList(list);
    glDisable(GL_CULL_FACE);
    return lit_pixels(save_as);
}

// Leaves em_font selected in the device context, and check_outlines takes its glyphs from it.
static void check_bitmaps(HDC dc)
{
    // A negative height asks for 40 pixels to the em, a positive one for a character cell of 40
    // pixels.
    HFONT em_font = CreateFontA(-40, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS | VARIABLE_PITCH, "DejaVu Sans");
    HFONT cell_font = CreateFontA(40, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS | VARIABLE_PITCH, "DejaVu Sans");
    CHECK(em_font != NULL && cell_font != NULL);
    HGDIOBJ system = SelectObject(dc, em_font);
    CHECK(system != NULL && system != em_font);
    // GL's default is 4, so a value of 1 shows whether making the lists puts the caller's setting
    // back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint base = glGenLists(96);
    CHECK(wglUseFontBitmapsA(dc, 32, 96, base));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    CHECK_MSG(alignment == 1, "the unpack alignment is left at %d", alignment);

    // "H" stands on the baseline at the raster position; its height is the
    // cap height, about 0.73 em.
    Lit h = draw_bitmap_text(base - 32, "H", "font_bitmap_H.ppm");
    CHECK_MSG(h.bottom == 100 && h.left >= 50 && h.left <= 56, "H spans x %d-%d, y %d-%d", h.left, h.right, h.bottom,
              h.top);
    // Both edge rows belong to the glyph, hence the + 1. At 0.73 em the expected height is about
    // 29 pixels.
    int cap = h.top - h.bottom + 1;
    CHECK_MSG(cap >= 26 && cap <= 33, "H is %d pixels high at 40 to the em", cap);
    // "g" reaches below it; "HH" is one advance wider than "H".
    Lit g = draw_bitmap_text(base - 32, "g", "font_bitmap_g.ppm");
    CHECK_MSG(g.bottom < 100 - 4, "g goes down to %d only", g.bottom);
    Lit two = draw_bitmap_text(base - 32, "HH", "font_bitmap_HH.ppm");
    // Both texts start at the same raster position, so the difference of their right edges is one
    // advance. The exactly doubled count needs two identical H's that do not overlap.
    int advance = two.right - h.right;
    CHECK_MSG(advance > cap / 2 && advance < 2 * cap && two.count == 2 * h.count, "second H %d further on, %d of %d pixels",
              advance, two.count, 2 * h.count);
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    // Two glyphs were drawn from x = 50: an advance of 33 would put the position at 116, give or
    // take 1.
    CHECK_MSG(raster[0] >= 50 + 2 * advance - 1 && raster[0] <= 50 + 2 * advance + 1,
              "the raster position moved on to %.0f", raster[0]);

    // A positive height is the cell's: smaller letters.
    CHECK(SelectObject(dc, cell_font) == em_font);
    // Redefines the same 96 lists, replacing the larger glyphs.
    CHECK(wglUseFontBitmapsA(dc, 32, 96, base));
    Lit small = draw_bitmap_text(base - 32, "H", "font_bitmap_H_cell.ppm");
    int small_cap = small.top - small.bottom + 1;
    // The cell must hold ascent and descent, so its em is below 40 pixels. With a cap of 29,
    // heights of 21 to 28 pass.
    CHECK_MSG(small_cap < cap && small_cap * 10 > cap * 7, "H is %d pixels high in a 40-pixel cell, %d at 40 to the em",
              small_cap, cap);
    // A font must not be deleted while selected, so em_font goes back in first.
    CHECK(SelectObject(dc, em_font) == cell_font);
    CHECK(DeleteObject(cell_font));
}

static void check_outlines(HDC dc)
{
    GLYPHMETRICSFLOAT metrics[96];
    GLuint base = glGenLists(96);
    CHECK(wglUseFontOutlinesA(dc, 32, 96, base, 0.0f, 0.25f, WGL_FONT_POLYGONS, metrics));
    const GLYPHMETRICSFLOAT& h = metrics['H' - 32];
    // An origin y equal to the box height puts the bottom of the box exactly on the baseline.
    CHECK_MSG(h.gmfBlackBoxY > 0.6f && h.gmfBlackBoxY < 0.85f && h.gmfptGlyphOrigin.y == h.gmfBlackBoxY &&
                  h.gmfBlackBoxX > 0.4f && h.gmfCellIncX > h.gmfBlackBoxX && h.gmfCellIncY == 0,
              "H: black box %.3f x %.3f at (%.3f, %.3f), advance %.3f", h.gmfBlackBoxX, h.gmfBlackBoxY,
              h.gmfptGlyphOrigin.x, h.gmfptGlyphOrigin.y, h.gmfCellIncX);
    const GLYPHMETRICSFLOAT& space = metrics[0];
    CHECK(space.gmfBlackBoxX < 0.01f && space.gmfCellIncX > 0.2f);
    const GLYPHMETRICSFLOAT& g = metrics['g' - 32];
    // The origin is the top of the black box, so subtracting the height gives the depth of the
    // descender.
    CHECK(g.gmfptGlyphOrigin.y - g.gmfBlackBoxY < -0.1f);

    // The front face, seen from the front, in the glyph's black box; the
    // back face seen from behind, mirrored; the walls edge-on, as deep as the
    // extrusion.
    Lit front = draw_outline_glyph(base + 'H' - 32, 0, "font_outline_front.ppm");
    // The casts drop fractions, 145.8 becoming 145, which the tolerances of 2 pixels below absorb.
    int box_w = (int)(h.gmfBlackBoxX * 200), box_h = (int)(h.gmfBlackBoxY * 200);
    int box_left = 200 + (int)(h.gmfptGlyphOrigin.x * 200);
    CHECK_MSG(front.count > box_w * box_h / 3 && abs(front.left - box_left) <= 2 && abs(front.bottom - 100) <= 1 &&
                  abs(front.top - (100 + box_h)) <= 2 && abs(front.right - (box_left + box_w)) <= 2,
              "front: %d pixels in x %d-%d, y %d-%d; black box x %d-%d, y 100-%d", front.count, front.left,
              front.right, front.bottom, front.top, box_left, box_left + box_w, 100 + box_h);
    Lit back = draw_outline_glyph(base + 'H' - 32, 180, "font_outline_back.ppm");
    // Half a turn about x = 200 takes x to 400 - x, so the front's left edge becomes the right
    // edge here.
    CHECK_MSG(abs(back.count - front.count) < front.count / 20 && abs(back.right - (400 - front.left)) <= 2,
              "back: %d pixels (front %d), right edge %d", back.count, front.count, back.right);
    Lit side = draw_outline_glyph(base + 'H' - 32, 90, "font_outline_side.ppm");
    // At 90 degrees the depth lies along x: 0.25 em at 200 pixels to the em is 50 pixels.
    CHECK_MSG(abs(side.right - side.left + 1 - 50) <= 2 && abs(side.top - front.top) <= 2,
              "side: x %d-%d (50 deep expected), y %d-%d", side.left, side.right, side.bottom, side.top);
    // Each glyph moves the pen on by its advance.
    glLoadIdentity();
    glCallList(base + 'H' - 32);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // Element 12 of the column-major matrix is the x translation; starting from the identity, it
    // holds the advance alone.
    CHECK(fabsf(matrix[12] - h.gmfCellIncX) < 1e-6f);

    // Lines: the contours only.
    CHECK(wglUseFontOutlinesA(dc, 'H', 1, base, 0.0f, 0.0f, WGL_FONT_LINES, NULL));
    Lit lines = draw_outline_glyph(base, 0, "font_outline_lines.ppm");
    CHECK_MSG(lines.count > 0 && lines.count < front.count / 3, "outline: %d pixels", lines.count);
}

// Runs last because it releases the context. The last error is cleared before each call whose code
// is checked, so a stale code cannot pass.
static void check_failures(HDC dc)
{
    SetLastError(0);
    CHECK(!wglUseFontBitmapsA(NULL, 32, 96, 1) && GetLastError() == ERROR_INVALID_HANDLE);
    SetLastError(0);
    CHECK(!wglUseFontOutlinesA(dc, 32, 96, 1, 0, 0, 7, NULL) && GetLastError() == ERROR_INVALID_PARAMETER);
    SetLastError(0);
    // A non-null address that is no device context.
    CHECK(SelectObject((HDC)&check_passed, NULL) == NULL && GetLastError() == ERROR_INVALID_HANDLE);
    CHECK(!DeleteObject(NULL));
    wglMakeCurrent(NULL, NULL);
    // The arguments are those that succeeded before; only the current context is gone.
    CHECK(!wglUseFontBitmapsA(dc, 32, 96, 1));
}

int main()
{
    WNDCLASSA window_class = {};
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = plain_proc;
    window_class.lpszClassName = "FontLists";
    RegisterClassA(&window_class);
    RECT rect = {0, 0, width, height};
    // Grows the rectangle by the frame and caption, so that the client area comes out at width by
    // height.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExA(0, "FontLists", "font lists", WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                                  rect.bottom - rect.top, NULL, NULL, NULL, NULL);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR format;
    ZeroMemory(&format, sizeof format);
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.cColorBits = 24;
    format.cDepthBits = 16;
    // The pixel format must be set before a context can be created for the device context.
    SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format);
    HGLRC context = wglCreateContext(dc);
    // The checks call GL directly, so without a current context none of them is run.
    if (!CHECK(window != NULL && wglMakeCurrent(dc, context)))
        return check_finish();
    ShowWindow(window, SW_SHOW);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    check_bitmaps(dc);
    check_outlines(dc);
    check_failures(dc);
    wglDeleteContext(context);
    DestroyWindow(window);
    return check_finish();
}
