// Texture objects, their images and parameters, the texture environment and
// texture coordinate generation. WebGL holds the images as RGBA bytes; the
// base format kept here decides how the environment uses the texel's alpha.
#include <string.h>

#include "gl_state.h"

// Keeps the texture state in gl and hands finished images to WebGL. Names map to Texture entries
// in gl->textures, and gl->texture.binding selects the one that bound_texture gives to the
// parameter and image calls, so glBindTexture comes before them. unpack_rgba, with store_offset,
// turns client pixels into RGBA bytes for both glTexImage2D and glDrawPixels. The sizes and
// formats that glTexImage2D records are what texture_complete later judges. Parameter, environment
// and coordinate generation calls first offer themselves to list_record and stop when it returns
// true.
static int components(GLenum format)
{
    switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    case GL_LUMINANCE: case GL_ALPHA: case GL_RED: case GL_GREEN: case GL_BLUE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 0;
    }
}

// Byte offset of a pixel in client memory, used for reading and for writing. The row length
// replaces the width only in the distance between rows. For RGB bytes, width 5 and alignment 4, a
// row of 15 bytes is padded to 16, so row 2, column 1 without skips lies at 2 * 16 + 3 = 35.
size_t store_offset(const PixelStore& store, int width, int bytes_per_pixel, int row, int column)
{
    int row_pixels = store.row_length > 0 ? store.row_length : width;
    size_t row_bytes = (size_t)row_pixels * bytes_per_pixel;
    size_t a = (size_t)store.alignment;
    // Rounds up to a multiple of the alignment, which must not be zero; glPixelStorei admits only
    // 1, 2, 4 and 8.
    row_bytes = (row_bytes + a - 1) / a * a;
    return (size_t)(row + store.skip_rows) * row_bytes + (size_t)(column + store.skip_pixels) * bytes_per_pixel;
}

// Expands client pixels to tightly packed RGBA bytes. When it returns false the error is already
// set and rgba is unchanged, so callers just return. Width and height must not be negative; zero
// gives an empty vector.
bool unpack_rgba(int width, int height, GLenum format, GLenum type, const void* pixels, const PixelStore& store,
                 std::vector<unsigned char>& rgba)
{
    int n = components(format);
    if (n == 0 || type != GL_UNSIGNED_BYTE) {
        gl_set_error(GL_INVALID_ENUM);
        return false;
    }
    // The zero fill matters: single-channel formats write one channel and rely on the other
    // colours being 0.
    rgba.assign((size_t)width * height * 4, 0);
    const unsigned char* source = (const unsigned char*)pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = source + store_offset(store, width, n, y, x);
            unsigned char* out = &rgba[((size_t)y * width + x) * 4];
            // Opaque unless the format carries alpha, in which case the switch overwrites it.
            out[3] = 255;
            switch (format) {
            case GL_RGB: out[0] = p[0]; out[1] = p[1]; out[2] = p[2]; break;
            case GL_RGBA: memcpy(out, p, 4); break;
            case GL_LUMINANCE: out[0] = out[1] = out[2] = p[0]; break;
            case GL_LUMINANCE_ALPHA: out[0] = out[1] = out[2] = p[0]; out[3] = p[1]; break;
            case GL_ALPHA: out[3] = p[0]; break;
            // Red, green and blue are consecutive enumerants, so the difference picks output
            // channel 0, 1 or 2.
            default: out[format - GL_RED] = p[0]; break;
            }
        }
    return true;
}

// GL's initial state for a texture. Sizes of zero make it incomplete until an image is given, and
// since the initial minifying filter uses mipmaps, a level 0 image alone is not enough until the
// filter is changed.
void texture_defaults(Texture& t)
{
    for (Texture::Level& level : t.levels) {
        level.width = level.height = 0;
        level.internal_format = 1;
    }
    t.min_filter = GL_NEAREST_MIPMAP_LINEAR;
    t.mag_filter = GL_LINEAR;
    t.wrap_s = t.wrap_t = GL_REPEAT;
}

// The binding must have an entry in the map, name 0 included, because callers use the pointer
// straight away. glBindTexture adds missing entries, and glDeleteTextures never erases name 0.
Texture* bound_texture()
{
    auto found = gl->textures.find(gl->texture.binding);
    if (found == gl->textures.end())
        return nullptr;
    return &found->second;
}

static bool mipmapped(GLenum filter)
{
    // Filters are checked when they are set, so whatever is neither of these two is one of the
    // mipmap filters.
    return filter != GL_NEAREST && filter != GL_LINEAR;
}

// Complete: a level 0 image and, for a mipmap filter, every level down to
// 1 x 1 with halved sizes and the same internal format.
bool texture_complete(const Texture& t)
{
    const Texture::Level& base = t.levels[0];
    if (base.width <= 0 || base.height <= 0)
        return false;
    if (!mipmapped(t.min_filter))
        return true;
    int w = base.width, h = base.height;
    // Each side halves until it reaches 1 and then stays there: a base of 8 x 2 needs 4 x 1, 2 x 1
    // and 1 x 1. A 1 x 1 base needs no further level.
    for (int i = 1; w > 1 || h > 1; ++i) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        // The index test has to come first, since it keeps the later operands from reading past
        // the sixteen levels.
        if (i >= 16 || t.levels[i].width != w || t.levels[i].height != h ||
            t.levels[i].internal_format != base.internal_format)
            return false;
    }
    return true;
}

void glGenTextures(GLsizei n, GLuint* textures)
{
    if (gl_inside_begin_end())
        return;
    if (n < 0)
        return gl_set_error(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        // glBindTexture accepts names that were not generated here, so the counter may meet one in
        // use. With 1 and 2 taken and the counter at 1, the next name is 3.
        while (gl->textures.count(gl->next_texture_name))
            ++gl->next_texture_name;
        textures[i] = gl->next_texture_name++;
        // Indexing creates the entry, which reserves the name before it is first bound.
        Texture& t = gl->textures[textures[i]];
        texture_defaults(t);
    }
}

void glDeleteTextures(GLsizei n, const GLuint* textures)
{
    if (gl_inside_begin_end())
        return;
    if (n < 0)
        return gl_set_error(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        GLuint name = textures[i];
        // Name 0 and unknown names are passed over without an error. A name listed twice is erased
        // the first time and skipped the second, so WebGL is told once.
        if (name == 0 || gl->textures.erase(name) == 0)
            continue;
        webgl_texture_delete(name);
        // Deleting the bound texture falls back to texture 0, which keeps the binding on an entry
        // that exists.
        if (gl->texture.binding == name)
            gl->texture.binding = 0;
    }
}

void glBindTexture(GLenum target, GLuint texture)
{
    if (gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_2D)
        return gl_set_error(GL_INVALID_ENUM);
    auto found = gl->textures.find(texture);
    // Binding an unused name creates the texture with GL's defaults; an existing one keeps its
    // images and parameters.
    if (found == gl->textures.end())
        texture_defaults(gl->textures[texture]);
    gl->texture.binding = texture;
}

GLboolean glIsTexture(GLuint texture)
{
    // Name 0 has to be excluded by hand, because the default texture is looked up in the same map.
    return gl != nullptr && texture != 0 && gl->textures.count(texture) ? GL_TRUE : GL_FALSE;
}

void glTexParameterf(GLenum target, GLenum name, GLfloat value)
{
    float values[1] = {value};
    // Recording comes before the checks, so a call that list_record takes over is not validated
    // here.
    if (list_record(op_tex_parameter, target, name, 0, values, 1) || gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_2D)
        return gl_set_error(GL_INVALID_ENUM);
    Texture* t = bound_texture();
    // Enumerants travel as floats; GL's are small enough for a float to hold exactly, so the cast
    // gives back the same value.
    GLenum v = (GLenum)value;
    switch (name) {
    case GL_TEXTURE_MIN_FILTER:
        // The four mipmap filters have consecutive values, so a range covers them. Magnification
        // below has no mipmap filters and takes only the two plain ones.
        if (v != GL_NEAREST && v != GL_LINEAR && (v < GL_NEAREST_MIPMAP_NEAREST || v > GL_LINEAR_MIPMAP_LINEAR))
            return gl_set_error(GL_INVALID_ENUM);
        t->min_filter = v;
        break;
    case GL_TEXTURE_MAG_FILTER:
        if (v != GL_NEAREST && v != GL_LINEAR)
            return gl_set_error(GL_INVALID_ENUM);
        t->mag_filter = v;
        break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        if (v != GL_CLAMP && v != GL_REPEAT)
            return gl_set_error(GL_INVALID_ENUM);
        (name == GL_TEXTURE_WRAP_S ? t->wrap_s : t->wrap_t) = v;
        break;
    default: return gl_set_error(GL_INVALID_ENUM);
    }
}

void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    glTexParameterf(target, name, (float)value);
}

void glGetTexParameteriv(GLenum target, GLenum name, GLint* values)
{
    if (gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_2D)
        return gl_set_error(GL_INVALID_ENUM);
    Texture* t = bound_texture();
    switch (name) {
    case GL_TEXTURE_MIN_FILTER: *values = (GLint)t->min_filter; break;
    case GL_TEXTURE_MAG_FILTER: *values = (GLint)t->mag_filter; break;
    case GL_TEXTURE_WRAP_S: *values = (GLint)t->wrap_s; break;
    case GL_TEXTURE_WRAP_T: *values = (GLint)t->wrap_t; break;
    default: gl_set_error(GL_INVALID_ENUM);
    }
}

void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* values)
{
    if (gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_2D)
        return gl_set_error(GL_INVALID_ENUM);
    // The array has sixteen levels, though glTexImage2D fills only 0 to 12; the levels above keep
    // their initial size of zero.
    if (level < 0 || level >= 16)
        return gl_set_error(GL_INVALID_VALUE);
    const Texture::Level& l = bound_texture()->levels[level];
    switch (name) {
    case GL_TEXTURE_WIDTH: *values = l.width; break;
    case GL_TEXTURE_HEIGHT: *values = l.height; break;
    case GL_TEXTURE_INTERNAL_FORMAT: *values = l.internal_format; break;
    // Constant, because glTexImage2D refuses a border other than 0.
    case GL_TEXTURE_BORDER: *values = 0; break;
    default: gl_set_error(GL_INVALID_ENUM);
    }
}

static bool power_of_two(int n)
{
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero is excluded, so an image without width or height is refused.
    return n > 0 && (n & (n - 1)) == 0;
}

static bool has_alpha(GLint internal_format)
{
    // GL 1.0 gave the number of components as the internal format, so 4 still stands for RGBA, as
    // 3 does for RGB in glTexImage2D.
    return internal_format == 4 || internal_format == GL_RGBA || internal_format == GL_RGBA8;
}

// GL 1.1's rules: a power-of-two size (no border here), a level below the
// largest, internal formats of RGB or RGBA.
void glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels)
{
    if (gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_2D)
        return gl_set_error(GL_INVALID_ENUM);
    bool rgb = internal_format == 3 || internal_format == GL_RGB || internal_format == GL_RGB8;
    // The largest side halves with each level: 4096 at level 0, 1024 at level 2 and 1 at level 12,
    // the last one. The level is tested before it is used as a shift count.
    if (level < 0 || level >= 13 || border != 0 || !power_of_two(width) || !power_of_two(height) ||
        width > (4096 >> level) || height > (4096 >> level) || (!rgb && !has_alpha(internal_format)))
        return gl_set_error(GL_INVALID_VALUE);
    std::vector<unsigned char> rgba;
    if (pixels != nullptr) {
        if (!unpack_rgba(width, height, format, type, pixels, gl->unpack, rgba))
            return;
    } else {
        // Without pixels the level is still allocated, filled with zeros. unpack_rgba is not
        // called then, so its format and type checks are repeated here.
        if (components(format) == 0 || type != GL_UNSIGNED_BYTE)
            return gl_set_error(GL_INVALID_ENUM);
        rgba.assign((size_t)width * height * 4, 0);
    }
    // An RGB texture has no alpha, so alpha supplied by the source, or the zeros of an empty
    // image, must become opaque.
    if (rgb)
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    // The level is recorded only after the checks have passed, so a refused call leaves the
    // earlier image in place. The internal format is kept just as passed, since texture_complete
    // compares it by value.
    Texture::Level& l = bound_texture()->levels[level];
    l.width = width;
    l.height = height;
    l.internal_format = internal_format;
    webgl_texture_image(gl->texture.binding, level, width, height, rgba.data());
}

void glTexEnvfv(GLenum target, GLenum name, const GLfloat* values)
{
    // The count tells list_record how many floats to take: a mode comes as a single float, so
    // reading four would run past it.
    if (list_record(op_tex_env, target, name, 0, values, name == GL_TEXTURE_ENV_COLOR ? 4 : 1) ||
        gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_ENV)
        return gl_set_error(GL_INVALID_ENUM);
    if (name == GL_TEXTURE_ENV_MODE) {
        GLenum mode = (GLenum)values[0];
        if (mode != GL_MODULATE && mode != GL_DECAL && mode != GL_BLEND && mode != GL_REPLACE)
            return gl_set_error(GL_INVALID_ENUM);
        gl->texture.env_mode = mode;
    } else if (name == GL_TEXTURE_ENV_COLOR) {
        // Clamped on storing, which also keeps the integer conversion in glGetTexEnviv within
        // range.
        for (int i = 0; i < 4; ++i)
            gl->texture.env_colour[i] = values[i] < 0 ? 0 : values[i] > 1 ? 1 : values[i];
    } else {
        gl_set_error(GL_INVALID_ENUM);
    }
}

void glTexEnvf(GLenum target, GLenum name, GLfloat value)
{
    glTexEnvfv(target, name, &value);
}

void glTexEnvi(GLenum target, GLenum name, GLint value)
{
    glTexEnvf(target, name, (float)value);
}

void glGetTexEnviv(GLenum target, GLenum name, GLint* values)
{
    if (gl_inside_begin_end())
        return;
    if (target != GL_TEXTURE_ENV)
        return gl_set_error(GL_INVALID_ENUM);
    if (name == GL_TEXTURE_ENV_MODE)
        *values = (GLint)gl->texture.env_mode;
    else if (name == GL_TEXTURE_ENV_COLOR)
        for (int i = 0; i < 4; ++i)
            values[i] = (GLint)(gl->texture.env_colour[i] * 2147483647.0);
    else
        gl_set_error(GL_INVALID_ENUM);
}

// Eye planes are taken into eye coordinates when given: p' = p M^-1.
void glTexGenfv(GLenum coord, GLenum name, const GLfloat* values)
{
    if (list_record(op_tex_gen, coord, name, 0, values, name == GL_TEXTURE_GEN_MODE ? 1 : 4) ||
        gl_inside_begin_end())
        return;
    // The four coordinates are consecutive enumerants; this check makes the index below 0 to 3.
    if (coord < GL_S || coord > GL_Q)
        return gl_set_error(GL_INVALID_ENUM);
    TexGen& g = gl->texture.gen[coord - GL_S];
    if (name == GL_TEXTURE_GEN_MODE) {
        GLenum mode = (GLenum)values[0];
        // Sphere mapping yields only two coordinates, so it is accepted for S and T and refused
        // for R and Q.
        bool valid = mode == GL_EYE_LINEAR || mode == GL_OBJECT_LINEAR || (mode == GL_SPHERE_MAP && coord <= GL_T);
        if (!valid)
            return gl_set_error(GL_INVALID_ENUM);
        g.mode = mode;
    } else if (name == GL_OBJECT_PLANE) {
        memcpy(g.object_plane, values, sizeof g.object_plane);
    } else if (name == GL_EYE_PLANE) {
        // The modelview matrix of this moment is used, so later changes to it do not move the
        // plane. If it has no inverse, the zeroed matrix makes the stored plane all zeros.
        Matrix inverse;
        if (!matrix_inverse(gl_matrix_top(GL_MODELVIEW), inverse))
            memset(inverse.m, 0, sizeof inverse.m);
        // The plane is a row vector times a matrix stored by columns, so each result uses four
        // neighbouring elements. With a modelview that translates z by -5, the inverse holds 5 in
        // element 14, and the plane (0, 0, 1, 0) becomes (0, 0, 1, 5).
        for (int k = 0; k < 4; ++k)
            g.eye_plane[k] = values[0] * inverse.m[k * 4 + 0] + values[1] * inverse.m[k * 4 + 1] +
                             values[2] * inverse.m[k * 4 + 2] + values[3] * inverse.m[k * 4 + 3];
    } else {
        gl_set_error(GL_INVALID_ENUM);
    }
}

void glTexGenf(GLenum coord, GLenum name, GLfloat value)
{
    // A plane needs four numbers and this call has one, so only the mode is passed on; glTexGenfv
    // then reads just the first value.
    if (name != GL_TEXTURE_GEN_MODE) {
        if (gl != nullptr)
            gl_set_error(GL_INVALID_ENUM);
        return;
    }
    glTexGenfv(coord, name, &value);
}

void glTexGeni(GLenum coord, GLenum name, GLint value)
{
    glTexGenf(coord, name, (float)value);
}
