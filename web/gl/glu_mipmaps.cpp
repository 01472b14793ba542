// gluScaleImage (box filter to shrink, linear interpolation to magnify) and
// gluBuild2DMipmaps (the image scaled to powers of two, then halved level by
// level down to 1 x 1), for images of unsigned bytes.
#include <GL/glu.h>
#include <math.h>

#include <vector>

#include "gl_state.h"

// Resamples byte images and builds mipmap chains from them. Client pixels are first copied into a
// tightly packed buffer by the unpack store, so the scaling works on plain rows with no padding or
// skips. scale_bytes then weighs source pixels separately along each axis for every output pixel.
// gluScaleImage writes the result out by the pack store, while gluBuild2DMipmaps uploads each
// level with glTexImage2D. Bad arguments come back as GLU codes from the return value, which
// gluErrorString can put into words. A component count of 0 marks a format that is not handled.
static int format_components(GLenum format)
{
    switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_LUMINANCE: case GL_ALPHA: case GL_RED: case GL_GREEN: case GL_BLUE: return 1;
    default: return 0;
    }
}

// One channel of the source at output pixel (x, y): the box of source
// pixels it covers, weighted by how much of each it covers, along an axis
// that shrinks; along one that grows, the two nearest pixel centres.
static void sample_axis_weights(int out, int in_size, int out_size, std::vector<std::pair<int, double>>& w)
{
    // The weights add up to 1, so brightness is kept. The vector is cleared and refilled to let
    // the caller reuse its storage.
    w.clear();
    double scale = (double)in_size / out_size;
    if (scale >= 1.0) {
        // Shrinking 5 pixels to 2 gives a scale of 2.5. Output 1 covers 2.5 to 5.0: half of pixel
        // 2 and the whole of 3 and 4, with weights 0.2, 0.4 and 0.4. At equal sizes the single
        // weight is 1 and the pixel is copied.
        double start = out * scale, end = start + scale;
        // The test against in_size keeps rounding in end from reaching a pixel past the edge.
        for (int i = (int)floor(start); i < end && i < in_size; ++i) {
            double covered = fmin(end, i + 1.0) - fmax(start, (double)i);
            if (covered > 0)
                w.push_back({i, covered / scale});
        }
    } else {
        // Pixel centres lie at half positions, hence the two shifts by 0.5. Growing 2 pixels to 4,
        // output 1 has its centre at 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1.
        double centre = (out + 0.5) * scale - 0.5;
        int left = (int)floor(centre);
        double t = centre - left;
        // At the borders both neighbours become the edge pixel: output 0 of that example has its
        // centre at -0.25, so pixel 0 is taken twice, with weights 0.25 and 0.75.
        int a = left < 0 ? 0 : left, b = left + 1 >= in_size ? in_size - 1 : left + 1;
        w.push_back({a, 1.0 - t});
        w.push_back({b, t});
    }
}

static void scale_bytes(int n, int win, int hin, const unsigned char* in, size_t in_row, int wout, int hout,
                        unsigned char* out, size_t out_row)
{
    std::vector<std::pair<int, double>> wx, wy;
    for (int y = 0; y < hout; ++y) {
        // The row weights hold for the whole output row, so they are worked out once outside the x
        // loop.
        sample_axis_weights(y, hin, hout, wy);
        for (int x = 0; x < wout; ++x) {
            sample_axis_weights(x, win, wout, wx);
            for (int k = 0; k < n; ++k) {
                double sum = 0.0;
                for (auto& a : wy)
                    for (auto& b : wx)
                        sum += a.second * b.second * in[(size_t)a.first * in_row + (size_t)b.first * n + k];
                // Adding 0.5 before floor rounds to the nearest byte, and the clamp guards the
                // cast against sums that stray outside 0..255.
                int v = (int)floor(sum + 0.5);
                out[(size_t)y * out_row + (size_t)x * n + k] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
}

// Reads through gl->unpack as it stands, so it must run before gluBuild2DMipmaps replaces that
// store.
static std::vector<unsigned char> unpacked(int n, int width, int height, const void* data)
{
    std::vector<unsigned char> tight((size_t)width * height * n);
    const unsigned char* source = (const unsigned char*)data;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < n; ++k)
                tight[((size_t)y * width + x) * n + k] = source[store_offset(gl->unpack, width, n, y, x) + k];
    return tight;
}

GLint gluScaleImage(GLenum format, GLint width_in, GLint height_in, GLenum type_in, const void* data_in,
                    GLint width_out, GLint height_out, GLenum type_out, void* data_out)
{
    if (gl == nullptr)
        return GLU_INVALID_OPERATION;
    int n = format_components(format);
    if (n == 0 || type_in != GL_UNSIGNED_BYTE || type_out != GL_UNSIGNED_BYTE)
        return GLU_INVALID_ENUM;
    if (width_in < 0 || height_in < 0 || width_out < 0 || height_out < 0)
        return GLU_INVALID_VALUE;
    // An empty image counts as success, and data_out is left untouched.
    if (width_in == 0 || height_in == 0 || width_out == 0 || height_out == 0)
        return 0;
    std::vector<unsigned char> in = unpacked(n, width_in, height_in, data_in);
    std::vector<unsigned char> out((size_t)width_out * height_out * n);
    scale_bytes(n, width_in, height_in, in.data(), (size_t)width_in * n, width_out, height_out, out.data(),
                (size_t)width_out * n);
    // Output starts only after the source has been copied and scaled, so data_in and data_out may
    // overlap. Padding and skipped pixels of the pack layout are not written.
    unsigned char* target = (unsigned char*)data_out;
    for (int y = 0; y < height_out; ++y)
        for (int x = 0; x < width_out; ++x)
            for (int k = 0; k < n; ++k)
                target[store_offset(gl->pack, width_out, n, y, x) + k] = out[((size_t)y * width_out + x) * n + k];
    return 0;
}

// The power of two nearest n (the larger one on a tie), at most `largest`.
static int nearest_power_of_two(int n, int largest)
{
    // p becomes the largest power of two not above n. For 5 that is 4, which is nearer than 8 and
    // stays; for 6 both are 2 away, so the tie goes to 8.
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    if (p < n && (n - p) >= (p * 2 - n))
        p *= 2;
    return p > largest ? largest : p;
}

GLint gluBuild2DMipmaps(GLenum target, GLint internal_format, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data)
{
    if (gl == nullptr)
        return GLU_INVALID_OPERATION;
    if (width < 1 || height < 1)
        return GLU_INVALID_VALUE;
    int n = format_components(format);
    if (target != GL_TEXTURE_2D || n == 0 || type != GL_UNSIGNED_BYTE)
        return GLU_INVALID_ENUM;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    int w = nearest_power_of_two(width, largest), h = nearest_power_of_two(height, largest);
    std::vector<unsigned char> level = unpacked(n, width, height, data);
    // When both sizes already fit, the unpacked pixels serve as level 0 unchanged.
    if (w != width || h != height) {
        std::vector<unsigned char> scaled((size_t)w * h * n);
        scale_bytes(n, width, height, level.data(), (size_t)width * n, w, h, scaled.data(), (size_t)w * n);
        level.swap(scaled);
    }
    // The levels are tightly packed, so glTexImage2D must read them with alignment 1 and no skips;
    // an alignment of 4 would expect a 2-pixel RGB row of 6 bytes to take 8. The caller's store is
    // put back after the loop.
    PixelStore saved = gl->unpack;
    gl->unpack = PixelStore{1, 0, 0, 0, false, false};
    for (int i = 0;; ++i) {
        glTexImage2D(target, i, internal_format, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1)
            break;
        // A side that reaches 1 stays there while the other goes on halving: 8 x 2 gives 4 x 1, 2
        // x 1 and 1 x 1. Each level is made from the one before it, averaging pairs along each
        // axis that still shrinks.
        int next_w = w > 1 ? w / 2 : 1, next_h = h > 1 ? h / 2 : 1;
        std::vector<unsigned char> half((size_t)next_w * next_h * n);
        scale_bytes(n, w, h, level.data(), (size_t)w * n, next_w, next_h, half.data(), (size_t)next_w * n);
        level.swap(half);
        w = next_w;
        h = next_h;
    }
    gl->unpack = saved;
    return 0;
}

// Accepts both GL and GLU codes. The strings are literals, so the caller must not free them; an
// unknown code gives a null pointer.
const GLubyte* gluErrorString(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR: return (const GLubyte*)"no error";
    case GL_INVALID_ENUM: return (const GLubyte*)"invalid enumerant";
    case GL_INVALID_VALUE: return (const GLubyte*)"invalid value";
    case GL_INVALID_OPERATION: return (const GLubyte*)"invalid operation";
    case GL_STACK_OVERFLOW: return (const GLubyte*)"stack overflow";
    case GL_STACK_UNDERFLOW: return (const GLubyte*)"stack underflow";
    case GL_OUT_OF_MEMORY: return (const GLubyte*)"out of memory";
    case GLU_INVALID_ENUM: return (const GLubyte*)"invalid enumerant";
    case GLU_INVALID_VALUE: return (const GLubyte*)"invalid value";
    case GLU_OUT_OF_MEMORY: return (const GLubyte*)"out of memory";
    case GLU_INVALID_OPERATION: return (const GLubyte*)"invalid operation";
    default: return nullptr;
    }
}
