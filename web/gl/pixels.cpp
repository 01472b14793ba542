// The pixel calls: the pixel store, the raster position, glDrawPixels and
// glReadPixels of colour, depth and stencil in GL 1.1's formats and types.
#include <math.h>
#include <string.h>

#include "gl_state.h"

// Moves rectangles of pixels between client memory and WebGL. glPixelStorei fills two independent
// layouts: glDrawPixels reads client memory through gl->unpack, and glReadPixels writes it through
// gl->pack by way of store_offset. glRasterPos4f has to run before a draw, because glDrawPixels
// takes its window position and depth from the raster position kept in gl->current and draws
// nothing while that is invalid. glReadPixels fetches the whole rectangle into a temporary buffer
// first, then converts it value by value with store_normalised or store_index. Arguments are
// checked before pixels are touched.
void glPixelStorei(GLenum name, GLint value)
{
    if (gl_inside_begin_end())
        return;
    bool alignment = name == GL_PACK_ALIGNMENT || name == GL_UNPACK_ALIGNMENT;
    // store_offset divides by the alignment, so zero must never be stored; 3 is refused as well,
    // being no power of two. This test runs before the name is looked at, so a negative value
    // under an unknown name reports GL_INVALID_VALUE rather than GL_INVALID_ENUM.
    if ((alignment && value != 1 && value != 2 && value != 4 && value != 8) || (!alignment && value < 0))
        return gl_set_error(GL_INVALID_VALUE);
    switch (name) {
    case GL_PACK_ALIGNMENT: gl->pack.alignment = value; break;
    case GL_PACK_ROW_LENGTH: gl->pack.row_length = value; break;
    case GL_PACK_SKIP_ROWS: gl->pack.skip_rows = value; break;
    case GL_PACK_SKIP_PIXELS: gl->pack.skip_pixels = value; break;
    case GL_PACK_SWAP_BYTES: gl->pack.swap_bytes = value != 0; break;
    case GL_PACK_LSB_FIRST: gl->pack.lsb_first = value != 0; break;
    case GL_UNPACK_ALIGNMENT: gl->unpack.alignment = value; break;
    case GL_UNPACK_ROW_LENGTH: gl->unpack.row_length = value; break;
    case GL_UNPACK_SKIP_ROWS: gl->unpack.skip_rows = value; break;
    case GL_UNPACK_SKIP_PIXELS: gl->unpack.skip_pixels = value; break;
    case GL_UNPACK_SWAP_BYTES: gl->unpack.swap_bytes = value != 0; break;
    case GL_UNPACK_LSB_FIRST: gl->unpack.lsb_first = value != 0; break;
    default: gl_set_error(GL_INVALID_ENUM);
    }
}

void glPixelZoom(GLfloat x, GLfloat y)
{
    if (gl_inside_begin_end())
        return;
    gl->pixel_mode.zoom[0] = x;
    gl->pixel_mode.zoom[1] = y;
}

// The raster position goes through the vertex stage as a vertex would; it
// is valid when inside the view volume, and then kept in window coordinates.
void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    if (gl_inside_begin_end())
        return;
    // The eye coordinates are kept apart from the clip coordinates because lighting below is
    // worked out in eye space.
    float object[4] = {x, y, z, w}, eye[4], clip[4];
    matrix_transform(gl_matrix_top(GL_MODELVIEW), object, eye);
    matrix_transform(gl_matrix_top(GL_PROJECTION), eye, clip);
    CurrentGroup& c = gl->current;
    // A w of zero is ruled out before the divisions below. A negative w fails the loop by itself,
    // since no number is both at least -w and at most w when w is below zero.
    c.raster_valid = clip[3] != 0.0f;
    for (int k = 0; k < 3 && c.raster_valid; ++k)
        c.raster_valid = clip[k] >= -clip[3] && clip[k] <= clip[3];
    // An invalid position clears only the flag; the earlier position and colour stay as they were.
    if (!c.raster_valid)
        return;
    const int* v = gl->view.viewport;
    double n = gl->view.depth_range[0], f = gl->view.depth_range[1];
    // Maps x / w from [-1, 1] onto the viewport: with x / w = 0 and a viewport 640 wide starting
    // at 0, (0 + 1) * 640 / 2 + 0 gives 320.
    c.raster_position[0] = (float)((clip[0] / clip[3] + 1.0) * v[2] / 2.0 + v[0]);
    c.raster_position[1] = (float)((clip[1] / clip[3] + 1.0) * v[3] / 2.0 + v[1]);
    // Depth maps onto the depth range instead: with the range 0 to 1, z / w = 0 gives 0.5.
    c.raster_position[2] = (float)((clip[2] / clip[3]) * (f - n) / 2.0 + (f + n) / 2.0);
    c.raster_position[3] = clip[3];
    // The colour is fixed at this moment, lit or plain, so a later change of the current colour or
    // lights does not alter the raster colour.
    if (gl->lighting.lighting) {
        float normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        lit_colour(eye, normal, c.colour, c.raster_colour);
    } else {
        memcpy(c.raster_colour, c.colour, sizeof c.raster_colour);
    }
}

void glRasterPos2f(GLfloat x, GLfloat y)
{
    glRasterPos4f(x, y, 0.0f, 1.0f);
}

void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    glRasterPos4f(x, y, z, 1.0f);
}

void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    if (gl_inside_begin_end())
        return;
    if (width < 0 || height < 0)
        return gl_set_error(GL_INVALID_VALUE);
    if (format == GL_DEPTH_COMPONENT || format == GL_STENCIL_INDEX || format == GL_COLOR_INDEX)
        return gl_set_error(GL_INVALID_ENUM); // only colour images are drawn here
    // Unpacking comes before the raster position is tested, so a wrong format or type is reported
    // even when nothing would be drawn. On failure unpack_rgba has already set the error.
    std::vector<unsigned char> rgba;
    if (!unpack_rgba(width, height, format, type, pixels, gl->unpack, rgba))
        return;
    if (!gl->current.raster_valid || width == 0 || height == 0)
        return;
    const float* p = gl->current.raster_position;
    webgl_draw_pixels(p[0], p[1], width, height, p[2], rgba.data());
}

// Bytes for one component; 0 marks a type that glReadPixels must refuse.
static int type_size(GLenum type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE: case GL_BYTE: return 1;
    case GL_UNSIGNED_SHORT: case GL_SHORT: return 2;
    case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT: return 4;
    default: return 0;
    }
}

// A value in [0, 1] as GL 1.1 converts it to `type`: (2^b - 1) f for the
// unsigned types, (2^b - 1) f / 2 for the signed ones.
static void store_normalised(double f, GLenum type, unsigned char* out)
{
    // f must lie in [0, 1], or the casts could overflow. Adding 0.5 before floor rounds to
    // nearest: 0.5 as an unsigned byte is floor(127.5 + 0.5) = 128. Wider values go through memcpy
    // because the pack layout may place them at unaligned addresses.
    switch (type) {
    case GL_FLOAT: { float v = (float)f; memcpy(out, &v, 4); break; }
    case GL_UNSIGNED_BYTE: *out = (unsigned char)floor(f * 255.0 + 0.5); break;
    case GL_BYTE: *(signed char*)out = (signed char)floor(f * 127.0 + 0.5); break;
    case GL_UNSIGNED_SHORT: { unsigned short v = (unsigned short)floor(f * 65535.0 + 0.5); memcpy(out, &v, 2); break; }
    case GL_SHORT: { short v = (short)floor(f * 32767.0 + 0.5); memcpy(out, &v, 2); break; }
    // The sum needs a double: a float cannot hold 4294967295 exactly and would round it up past
    // the largest unsigned value.
    case GL_UNSIGNED_INT: { unsigned v = (unsigned)floor(f * 4294967295.0 + 0.5); memcpy(out, &v, 4); break; }
    case GL_INT: { int v = (int)floor(f * 2147483647.0 + 0.5); memcpy(out, &v, 4); break; }
    }
}

// Stencil indices are integers: stored as they are (masked to the type).
static void store_index(unsigned value, GLenum type, unsigned char* out)
{
    switch (type) {
    case GL_FLOAT: { float v = (float)value; memcpy(out, &v, 4); break; }
    // Signed and unsigned types share a case because the same low bits are written: 200 stored as
    // GL_BYTE reads back as -56.
    case GL_UNSIGNED_BYTE: case GL_BYTE: *out = (unsigned char)value; break;
    case GL_UNSIGNED_SHORT: case GL_SHORT: { unsigned short v = (unsigned short)value; memcpy(out, &v, 2); break; }
    default: memcpy(out, &value, 4); break;
    }
}

// The integer depth of a buffer of `bits` that a float read from the depth
// texture stands for: the z whose z / (2^bits - 1), rounded to a float, is
// that float.
static unsigned depth_integer(float f, int bits)
{
    // The shift needs bits below 32, and bits of 0 would make top zero; glReadPixels turns away a
    // zero depth size before coming here.
    double top = (double)((1u << bits) - 1);
    double guess = floor((double)f * top + 0.5);
    // Rounding to a float can move the product by a step, so the neighbours of the guess are tried
    // too and the lowest exact match wins.
    for (double z = guess - 1; z <= guess + 1; ++z)
        if (z >= 0 && z <= top && (float)(z / top) == f)
            return (unsigned)z;
    // No integer matches exactly, so the nearest one is used, held within the range. With 16 bits,
    // 0.5 matches nothing and gives 32768.
    return guess < 0 ? 0 : guess > top ? (unsigned)top : (unsigned)guess;
}

static int colour_components(GLenum format)
{
    switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 0;
    }
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
    if (gl_inside_begin_end())
        return;
    if (width < 0 || height < 0)
        return gl_set_error(GL_INVALID_VALUE);
    int size = type_size(type);
    int n = format == GL_DEPTH_COMPONENT || format == GL_STENCIL_INDEX ? 1 : colour_components(format);
    // Both helpers answer 0 for what they do not know, so one test covers a bad format and a bad
    // type.
    if (size == 0 || n == 0)
        return gl_set_error(GL_INVALID_ENUM);
    if ((format == GL_DEPTH_COMPONENT && gl->depth_bits == 0) || (format == GL_STENCIL_INDEX && gl->stencil_bits == 0))
        return gl_set_error(GL_INVALID_OPERATION);
    // An empty rectangle returns only after the checks, so its bad arguments are still reported.
    if (width == 0 || height == 0)
        return;
    // The cast comes first so that the product is formed in size_t and not in int.
    size_t count = (size_t)width * height;
    unsigned char* out = (unsigned char*)pixels;
    if (format == GL_DEPTH_COMPONENT) {
        std::vector<float> depth(count);
        webgl_read_depth(x, y, width, height, depth.data());
        double top = (double)((1u << gl->depth_bits) - 1);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                // Going through the integer and dividing again in double recovers digits that the
                // float lost, which matter when the result is stored as a 32-bit integer.
                unsigned z = depth_integer(depth[(size_t)row * width + column], gl->depth_bits);
                store_normalised(z / top, type, out + store_offset(gl->pack, width, size, row, column));
            }
        return;
    }
    if (format == GL_STENCIL_INDEX) {
        std::vector<unsigned char> stencil(count);
        webgl_read_stencil(x, y, width, height, stencil.data());
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                store_index(stencil[(size_t)row * width + column], type,
                            out + store_offset(gl->pack, width, size, row, column));
        return;
    }
    std::vector<unsigned char> rgba(count * 4);
    webgl_read_colour(x, y, width, height, rgba.data());
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned char* p = &rgba[((size_t)row * width + column) * 4];
            // The source is tightly packed, while the destination follows the pack layout with
            // size * n bytes to a pixel.
            unsigned char* pixel = out + store_offset(gl->pack, width, size * n, row, column);
            double c[4];
            int k = 0;
            switch (format) {
            case GL_RGB: case GL_RGBA:
                for (; k < n; ++k)
                    c[k] = p[k] / 255.0;
                break;
            case GL_LUMINANCE: case GL_LUMINANCE_ALPHA: {
                // Luminance is the sum of red, green and blue, not their average, so it needs a
                // limit: 50, 50, 50 gives 150 / 255, but 100, 100, 100 gives 300 / 255 and is held
                // at 1.
                double l = (p[0] + p[1] + p[2]) / 255.0;
                c[k++] = l > 1.0 ? 1.0 : l;
                if (format == GL_LUMINANCE_ALPHA)
                    c[k++] = p[3] / 255.0;
                break;
            }
            case GL_ALPHA: c[k++] = p[3] / 255.0; break;
            // GL_RED, GL_GREEN and GL_BLUE are consecutive values, so the difference is the index
            // 0, 1 or 2 of the byte.
            default: c[k++] = p[format - GL_RED] / 255.0; break;
            }
            for (int i = 0; i < n; ++i)
                store_normalised(c[i], type, pixel + (size_t)i * size);
        }
}
