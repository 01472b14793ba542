// The capabilities and the per-fragment state: set here, handed to WebGL
// with each draw (context.cpp).
#include "gl_state.h"

// Checks and stores the capability flags, culling, viewport, depth, stencil, blend, alpha,
// scissor, clear and buffer state in the current context's record, which gl must point at. A
// recordable setter first offers its raw arguments to list_record and stops if they were only to
// be recorded, then refuses to run between glBegin and glEnd, then validates, and only then
// stores. A rejected call therefore sets an error and leaves the old state whole. Enables,
// disables and queries share one lookup from capability to flag. Apart from glClear, which calls
// webgl_clear at once, the setters draw nothing themselves.
static bool valid_function(GLenum f)
{
    return f >= GL_NEVER && f <= GL_ALWAYS;
}

// Returns a pointer into the live record, so set_capability writes and glIsEnabled reads through
// the same mapping. A new capability needs a case here to become both settable and queryable.
bool* gl_capability(GLenum cap)
{
    switch (cap) {
    case GL_LIGHTING: return &gl->lighting.lighting;
    case GL_COLOR_MATERIAL: return &gl->lighting.colour_material;
    case GL_CULL_FACE: return &gl->polygon.cull_face;
    case GL_NORMALIZE: return &gl->transform.normalize;
    case GL_DEPTH_TEST: return &gl->depth.test;
    case GL_STENCIL_TEST: return &gl->stencil.test;
    case GL_ALPHA_TEST: return &gl->colour.alpha_test;
    case GL_BLEND: return &gl->colour.blend;
    case GL_DITHER: return &gl->colour.dither;
    case GL_COLOR_LOGIC_OP: return &gl->colour.logic_op;
    case GL_TEXTURE_2D: return &gl->texture.texture_2d;
    case GL_TEXTURE_GEN_S: case GL_TEXTURE_GEN_T: case GL_TEXTURE_GEN_R: case GL_TEXTURE_GEN_Q:
        // The four enums are consecutive, so the difference is the index: GL_TEXTURE_GEN_R is
        // 0x0C62, less 0x0C60 gives gen_enabled[2].
        return &gl->texture.gen_enabled[cap - GL_TEXTURE_GEN_S];
    case GL_SCISSOR_TEST: return &gl->scissor.test;
    default:
        // The lights are a range rather than cases; the bounds keep the index within
        // light_enabled's eight entries, GL_LIGHT7 giving 7.
        if (cap >= GL_LIGHT0 && cap <= GL_LIGHT7)
            return &gl->lighting.light_enabled[cap - GL_LIGHT0];
        return nullptr;
    }
}

// Capabilities GL 1.1 has that this subset accepts and leaves off.
static bool ignored_capability(GLenum cap)
{
    // Enabling one of these raises no error and stores nothing, so glIsEnabled goes on answering
    // GL_FALSE for it.
    switch (cap) {
    case GL_FOG: case GL_POINT_SMOOTH: case GL_LINE_SMOOTH: case GL_LINE_STIPPLE: case GL_POLYGON_SMOOTH:
    case GL_POLYGON_STIPPLE: case GL_TEXTURE_1D:
        return true;
    default:
        return false;
    }
}

static void set_capability(GLenum cap, bool on)
{
    bool* flag = gl_capability(cap);
    if (flag == nullptr) {
        if (!ignored_capability(cap))
            gl_set_error(GL_INVALID_ENUM);
        return;
    }
    // The old value must be read before the write, since the step below acts only on a change from
    // off to on.
    bool was = *flag;
    *flag = on;
    // Turning colour material on copies the current colour into the material at once, without
    // waiting for the next colour call. Enabling it again while it is on does not repeat the copy.
    if (cap == GL_COLOR_MATERIAL && on && !was)
        colour_material_track();
}

void glEnable(GLenum cap)
{
    // list_record comes first so that a command which is only being compiled cannot raise an error
    // now; its checks happen when the list runs. In compile-and-execute the call is recorded and
    // also carries on below.
    if (list_record(op_enable, cap) || gl_inside_begin_end())
        return;
    set_capability(cap, true);
}

void glDisable(GLenum cap)
{
    if (list_record(op_disable, cap) || gl_inside_begin_end())
        return;
    set_capability(cap, false);
}

GLboolean glIsEnabled(GLenum cap)
{
    if (gl_inside_begin_end())
        return GL_FALSE;
    // Queries are not recorded in display lists; they answer from the state as it is now, even
    // while a list is being compiled.
    bool* flag = gl_capability(cap);
    if (flag == nullptr) {
        if (!ignored_capability(cap))
            gl_set_error(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return *flag ? GL_TRUE : GL_FALSE;
}

void glHint(GLenum, GLenum)
{
    // Called for its side effect alone: it sets GL_INVALID_OPERATION between glBegin and glEnd.
    gl_inside_begin_end(); // hints change nothing here
}

void glFrontFace(GLenum mode)
{
    if (list_record(op_front_face, mode) || gl_inside_begin_end())
        return;
    if (mode != GL_CW && mode != GL_CCW)
        return gl_set_error(GL_INVALID_ENUM);
    gl->polygon.front_face = mode;
}

void glCullFace(GLenum mode)
{
    if (list_record(op_cull_face, mode) || gl_inside_begin_end())
        return;
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK)
        return gl_set_error(GL_INVALID_ENUM);
    gl->polygon.cull_mode = mode;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    // A ListCommand has only three enum slots, so the four integers travel in its float array.
    float values[4] = {(float)x, (float)y, (float)width, (float)height};
    if (list_record(op_viewport, 0, 0, 0, values, 4) || gl_inside_begin_end())
        return;
    if (width < 0 || height < 0)
        return gl_set_error(GL_INVALID_VALUE);
    // Clamped to the largest viewport, as GL_MAX_VIEWPORT_DIMS says.
    const int largest = 16384;
    int* v = gl->view.viewport;
    v[0] = x;
    v[1] = y;
    // Only the size is clamped, the origin is kept as given: a width of 20000 is stored as 16384.
    v[2] = width < largest ? width : largest;
    v[3] = height < largest ? height : largest;
}

void glDepthRange(GLclampd near_z, GLclampd far_z)
{
    if (gl_inside_begin_end())
        return;
    // Each end is clamped to 0..1 separately and no order is imposed, so a near value above the
    // far one is kept and reverses the depth mapping.
    gl->view.depth_range[0] = near_z < 0 ? 0 : near_z > 1 ? 1 : near_z;
    gl->view.depth_range[1] = far_z < 0 ? 0 : far_z > 1 ? 1 : far_z;
}

void glDepthFunc(GLenum func)
{
    if (list_record(op_depth_func, func) || gl_inside_begin_end())
        return;
    if (!valid_function(func))
        return gl_set_error(GL_INVALID_ENUM);
    gl->depth.func = func;
}

void glDepthMask(GLboolean flag)
{
    if (list_record(op_depth_mask, flag) || gl_inside_begin_end())
        return;
    gl->depth.mask = flag != GL_FALSE;
}

void glStencilFunc(GLenum func, GLint ref, GLuint mask)
{
    // The reference is recorded unclamped, a negative one wrapping through the unsigned cast;
    // clamping waits until the command runs.
    if (list_record(op_stencil_func, func, (GLenum)ref, mask) || gl_inside_begin_end())
        return;
    if (!valid_function(func))
        return gl_set_error(GL_INVALID_ENUM);
    // The reference is clamped to the stencil buffer's range.
    int largest = (1 << gl->stencil_bits) - 1;
    // With 8 stencil bits the largest value is 255, so a reference of 300 is stored as 255 and -1
    // as 0. The mask is stored whole.
    gl->stencil.func = func;
    gl->stencil.ref = ref < 0 ? 0 : ref > largest ? largest : ref;
    gl->stencil.value_mask = mask;
}

static bool valid_stencil_op(GLenum op)
{
    return op == GL_KEEP || op == GL_ZERO || op == GL_REPLACE || op == GL_INCR || op == GL_DECR || op == GL_INVERT;
}

void glStencilOp(GLenum fail, GLenum depth_fail, GLenum depth_pass)
{
    if (list_record(op_stencil_op, fail, depth_fail, depth_pass) || gl_inside_begin_end())
        return;
    // The three operations are checked before the first is stored, so one bad argument cannot
    // leave a half-changed set.
    if (!valid_stencil_op(fail) || !valid_stencil_op(depth_fail) || !valid_stencil_op(depth_pass))
        return gl_set_error(GL_INVALID_ENUM);
    gl->stencil.fail = fail;
    gl->stencil.depth_fail = depth_fail;
    gl->stencil.depth_pass = depth_pass;
}

void glStencilMask(GLuint mask)
{
    if (list_record(op_stencil_mask, mask) || gl_inside_begin_end())
        return;
    gl->stencil.write_mask = mask;
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    float values[4] = {(float)red, (float)green, (float)blue, (float)alpha};
    if (list_record(op_colour_mask, 0, 0, 0, values, 4) || gl_inside_begin_end())
        return;
    gl->colour.mask[0] = red != GL_FALSE;
    gl->colour.mask[1] = green != GL_FALSE;
    gl->colour.mask[2] = blue != GL_FALSE;
    gl->colour.mask[3] = alpha != GL_FALSE;
}

// GL 1.1 does not give both sides the same factors: a source may use the destination's colour and
// the saturate factor, a destination may use the source's colour. The range test covers the four
// alpha factors, 0x0302 to 0x0305, open to both.
static bool valid_blend_factor(GLenum f, bool source)
{
    if (f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_ALPHA && f <= GL_ONE_MINUS_DST_ALPHA))
        return true;
    if (source)
        return f == GL_DST_COLOR || f == GL_ONE_MINUS_DST_COLOR || f == GL_SRC_ALPHA_SATURATE;
    return f == GL_SRC_COLOR || f == GL_ONE_MINUS_SRC_COLOR;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (list_record(op_blend_func, source, destination) || gl_inside_begin_end())
        return;
    if (!valid_blend_factor(source, true) || !valid_blend_factor(destination, false))
        return gl_set_error(GL_INVALID_ENUM);
    gl->colour.blend_source = source;
    gl->colour.blend_destination = destination;
}

void glAlphaFunc(GLenum func, GLclampf ref)
{
    // The reference is recorded as given; the clamp to 0..1 below is applied when the command
    // runs.
    if (list_record(op_alpha_func, func, 0, 0, &ref, 1) || gl_inside_begin_end())
        return;
    if (!valid_function(func))
        return gl_set_error(GL_INVALID_ENUM);
    gl->colour.alpha_func = func;
    gl->colour.alpha_ref = ref < 0 ? 0 : ref > 1 ? 1 : ref;
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    // There is no list_record here, so the scissor box changes at once even while a list is being
    // compiled.
    if (gl_inside_begin_end())
        return;
    if (width < 0 || height < 0)
        return gl_set_error(GL_INVALID_VALUE);
    int* b = gl->scissor.box;
    b[0] = x;
    b[1] = y;
    b[2] = width;
    b[3] = height;
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    float values[4] = {red, green, blue, alpha};
    if (list_record(op_clear_colour, 0, 0, 0, values, 4) || gl_inside_begin_end())
        return;
    for (int i = 0; i < 4; ++i)
        gl->colour.clear[i] = values[i] < 0 ? 0 : values[i] > 1 ? 1 : values[i];
}

void glClearDepth(GLclampd depth)
{
    if (gl_inside_begin_end())
        return;
    gl->depth.clear = depth < 0 ? 0 : depth > 1 ? 1 : depth;
}

void glClearStencil(GLint s)
{
    if (gl_inside_begin_end())
        return;
    gl->stencil.clear = s;
}

void glClear(GLbitfield mask)
{
    if (list_record(op_clear, mask) || gl_inside_begin_end())
        return;
    const GLbitfield known = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
    // One unknown bit rejects the whole call and nothing is cleared. The accumulation bit counts
    // as known and is passed on with the rest.
    if (mask & ~known)
        return gl_set_error(GL_INVALID_VALUE);
    webgl_clear(mask);
}

// Tells whether this frame buffer has the named buffer. The right-hand names fall to the default,
// and the back ones depend on double buffering; none_allowed lets drawing choose GL_NONE while
// reading cannot.
static bool valid_buffer(GLenum mode, bool none_allowed)
{
    switch (mode) {
    case GL_NONE: return none_allowed;
    case GL_FRONT: case GL_FRONT_LEFT: case GL_LEFT: case GL_FRONT_AND_BACK: return true;
    case GL_BACK: case GL_BACK_LEFT: return gl->double_buffered;
    default: return false;
    }
}

// The buffer names run without gaps from 0x0400 to 0x0408, so a range test recognises them whether
// or not the buffer exists.
static bool known_buffer(GLenum mode)
{
    return mode == GL_NONE || (mode >= GL_FRONT_LEFT && mode <= GL_FRONT_AND_BACK);
}

// Buffers the frame buffer lacks (the right ones; the back of a single
// buffer) are GL_INVALID_OPERATION, other names GL_INVALID_ENUM.
void glDrawBuffer(GLenum mode)
{
    if (list_record(op_draw_buffer, mode) || gl_inside_begin_end())
        return;
    // The name is tested before the buffer's existence, which decides the error: GL_RIGHT passes
    // here and fails below as an invalid operation, while GL_CW fails here as an invalid enum.
    if (!known_buffer(mode))
        return gl_set_error(GL_INVALID_ENUM);
    if (!valid_buffer(mode, true))
        return gl_set_error(GL_INVALID_OPERATION);
    gl->colour.draw_buffer = mode;
}

void glReadBuffer(GLenum mode)
{
    if (gl_inside_begin_end())
        return;
    if (!known_buffer(mode) || mode == GL_NONE)
        return gl_set_error(GL_INVALID_ENUM);
    // GL_FRONT_AND_BACK passes valid_buffer for drawing's sake, but a read needs a single source,
    // so it is refused here.
    if (!valid_buffer(mode, false) || mode == GL_FRONT_AND_BACK)
        return gl_set_error(GL_INVALID_OPERATION);
    gl->pixel_mode.read_buffer = mode;
}
