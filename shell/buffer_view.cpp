// The buffer view. While it shows depth or stencil, the scene is handed no
// device context (window_dc is NULL), so its own SwapBuffers presents nothing
// and the frame stays in the back buffer: the shell then reads the buffer
// shown, draws it as colours over the frame and presents that. The colour
// view leaves window_dc alone and adds no GL call. The frame stepper reads
// the buffer in the middle of a frame, colour included, and draws it after;
// in the depth view it reads the depth again at the frame's end, and the
// range of that scales the stage's greys.
#include "buffer_view.h"

#include <vector>

#include <GL/gl.h>

#include "frame_stepper.h"
#include "shell.h"

bool buffer_view_shown = false;

static BufferView view = view_colour;
static HDC view_dc;

// Grown at the first use of the view, never freed. What was read last, and
// where.
static BufferView read_view;
static int read_x, read_y, read_width, read_height;
static std::vector<GLfloat> depth_values;
static std::vector<GLuint> stencil_values;
static std::vector<GLubyte> view_pixels;

// The drawn range of the whole frame, when a stage's depth is scaled by it
// (buffer_view_scale_to_frame); otherwise the picture's own range is used.
static std::vector<GLfloat> frame_depth_values;
static bool scale_to_frame;
static GLfloat frame_nearest, frame_farthest;

// Drawn pixels get greys from this (the frame's farthest depth) up to 255
// (its nearest); black is left for pixels where nothing was drawn.
static const int farthest_grey = 40;

BufferView buffer_view_current()
{
    return view;
}

void buffer_view_cycle(HWND window, HDC dc)
{
    if (view == view_colour)
        view = view_depth;
    else if (view == view_depth && pixel_format_desc.cStencilBits > 0)
        view = view_stencil;
    else
        view = view_colour;
    buffer_view_shown = view != view_colour;
    view_dc = dc;
    window_dc = buffer_view_shown ? NULL : dc;
    frame_stepper_set_title(window);
}

// The nearest and farthest of the drawn depths; the cleared value 1.0 counts
// as nothing drawn. Nearest stays above farthest when nothing was.
static void drawn_range(const std::vector<GLfloat>& values, int count, GLfloat* nearest, GLfloat* farthest)
{
    *nearest = 1.0f;
    *farthest = 0.0f;
    for (int i = 0; i < count; ++i) {
        GLfloat d = values[i];
        if (d >= 1.0f)
            continue;
        if (d < *nearest)
            *nearest = d;
        if (d > *farthest)
            *farthest = d;
    }
}

// Linear in window depth over the range the frame uses. A stage's depth that
// a later stage overwrites may lie outside the whole frame's range: it gets
// the grey of the end it is beyond.
static void depth_to_grey(int count)
{
    GLfloat nearest = frame_nearest, farthest = frame_farthest;
    if (!scale_to_frame)
        drawn_range(depth_values, count, &nearest, &farthest);
    double span = farthest > nearest ? (double)farthest - nearest : 1.0;
    for (int i = 0; i < count; ++i) {
        GLfloat d = depth_values[i];
        int grey = 0;
        if (d < 1.0f) {
            double above = (255 - farthest_grey) * ((double)farthest - d) / span;
            above = above < 0.0 ? 0.0 : above > 255 - farthest_grey ? 255 - farthest_grey : above;
            grey = farthest_grey + (int)(above + 0.5);
        }
        GLubyte* p = &view_pixels[(size_t)i * 4];
        p[0] = p[1] = p[2] = (GLubyte)grey;
        p[3] = 255;
    }
}

// 0 is black; every other value has a colour of its own: its bits are dealt
// to red, green and blue in turn, the lowest bit weighing most, so that the
// small values a program uses are bright.
static void stencil_to_colour(int count)
{
    static const int weight[3] = {160, 64, 31};
    for (int i = 0; i < count; ++i) {
        GLuint value = stencil_values[i] & 0xFF;
        int channel[3] = {0, 0, 0};
        for (int bit = 0; bit < 8; ++bit)
            if (value & (1u << bit))
                channel[bit % 3] += weight[bit / 3];
        GLubyte* p = &view_pixels[(size_t)i * 4];
        p[0] = (GLubyte)channel[0];
        p[1] = (GLubyte)channel[1];
        p[2] = (GLubyte)channel[2];
        p[3] = 255;
    }
}

// Reads the area last read of the back buffer as `format`, leaving the pixel
// store and the read buffer as they were.
static void read_back(GLenum format, GLenum type, GLvoid* data)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(read_x, read_y, read_width, read_height, format, type, data);
    glPopAttrib();
    glPopClientAttrib();
}

void buffer_view_read()
{
    // Left at 0 when no context is current (after the close step): nothing
    // is read or drawn then.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    read_view = view;
    read_x = viewport[0];
    read_y = viewport[1];
    read_width = viewport[2];
    read_height = viewport[3];
    scale_to_frame = false;
    if (read_width <= 0 || read_height <= 0)
        return;
    int count = read_width * read_height;
    view_pixels.resize((size_t)count * 4);
    if (view == view_depth) {
        depth_values.resize(count);
        read_back(GL_DEPTH_COMPONENT, GL_FLOAT, depth_values.data());
    } else if (view == view_stencil) {
        stencil_values.resize(count);
        read_back(GL_STENCIL_INDEX, GL_UNSIGNED_INT, stencil_values.data());
    } else {
        read_back(GL_RGBA, GL_UNSIGNED_BYTE, view_pixels.data());
    }
}

void buffer_view_scale_to_frame()
{
    if (read_view != view_depth || read_width <= 0 || read_height <= 0)
        return;
    int count = read_width * read_height;
    frame_depth_values.resize(count);
    read_back(GL_DEPTH_COMPONENT, GL_FLOAT, frame_depth_values.data());
    drawn_range(frame_depth_values, count, &frame_nearest, &frame_farthest);
    // A frame that ends with nothing drawn leaves the stage its own range.
    scale_to_frame = frame_nearest <= frame_farthest;
}

void buffer_view_draw(HDC dc)
{
    if (read_width > 0 && read_height > 0) {
        int count = read_width * read_height;
        if (read_view == view_depth)
            depth_to_grey(count);
        else if (read_view == view_stencil)
            stencil_to_colour(count);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        // The pixels replace the frame's colours as they are.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        glDisable(GL_DITHER);
        glDisable(GL_COLOR_LOGIC_OP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDrawBuffer(GL_BACK);
        glPixelZoom(1.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glRasterPos2f(-1.0f, -1.0f);
        glDrawPixels(read_width, read_height, GL_RGBA, GL_UNSIGNED_BYTE, view_pixels.data());
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glPopAttrib();
        glPopClientAttrib();
        glFlush();
    }
    SwapBuffers(dc);
}

void buffer_view_present()
{
    buffer_view_read();
    buffer_view_draw(view_dc);
}
