// The state queries: every name answered once, as doubles, by `query`, and
// converted by GL's rules for each glGet type. Limits are those Mesa gives.
#include <math.h>
#include <string.h>

#include "gl_state.h"

// Reads the GL state back to the caller without changing it, apart from recording errors. The four
// numeric glGet calls share one path: get_values provides the buffer, query_checked refuses calls
// inside glBegin and glEnd and reports unknown names, and query looks the values up and returns
// how many it wrote. Each call then supplies only its own conversion from double, a type that
// holds 32-bit integers and floats exactly. A count of zero means failure all along this path, and
// the caller's array is then left untouched. glGetString stands apart and returns constant text.
static const int max_viewport = 16384, max_texture_size = 4096;

// Values of `name` into v; their count, 0 for a name not known. `colour` is
// set for values that convert to integers over the whole range.
static int query(GLenum name, double* v, bool& colour)
{
    // Cleared on entry because get_values passes it in without a value; only the cases for
    // colours, normals and the like set it again.
    colour = false;
    const GlState& s = *gl;
    // Returns the count as well as copying, so that a case can end with a single return.
    auto four = [&](const float* f) {
        for (int i = 0; i < 4; ++i)
            v[i] = f[i];
        return 4;
    };
    // The last element of the stack is the current matrix, so the stack must not be empty. Its
    // sixteen numbers are the longest answer given here and set the size of the buffer in
    // get_values.
    auto matrix = [&](const std::vector<Matrix>& stack) {
        for (int i = 0; i < 16; ++i)
            v[i] = stack.back().m[i];
        return 16;
    };
    switch (name) {
    case GL_VIEWPORT:
        for (int i = 0; i < 4; ++i)
            v[i] = s.view.viewport[i];
        return 4;
    case GL_DEPTH_RANGE: v[0] = s.view.depth_range[0]; v[1] = s.view.depth_range[1]; return 2;
    case GL_MAX_VIEWPORT_DIMS: v[0] = v[1] = max_viewport; return 2;
    case GL_RED_BITS: case GL_GREEN_BITS: case GL_BLUE_BITS: case GL_ALPHA_BITS: v[0] = 8; return 1;
    // These two sizes are the same fields that glReadPixels tests before it reads depth or
    // stencil.
    case GL_DEPTH_BITS: v[0] = s.depth_bits; return 1;
    case GL_STENCIL_BITS: v[0] = s.stencil_bits; return 1;
    case GL_DOUBLEBUFFER: v[0] = s.double_buffered; return 1;
    case GL_STEREO: v[0] = 0; return 1;
    case GL_SUBPIXEL_BITS: v[0] = 8; return 1;
    case GL_MAX_LIGHTS: v[0] = 8; return 1;
    // glTexImage2D has its own 4096 written in its size check, so the two must be changed
    // together.
    case GL_MAX_TEXTURE_SIZE: v[0] = max_texture_size; return 1;
    case GL_MAX_MODELVIEW_STACK_DEPTH: v[0] = (double)max_stack_depth(GL_MODELVIEW); return 1;
    case GL_MAX_PROJECTION_STACK_DEPTH: v[0] = (double)max_stack_depth(GL_PROJECTION); return 1;
    case GL_MAX_TEXTURE_STACK_DEPTH: v[0] = (double)max_stack_depth(GL_TEXTURE); return 1;
    // The depth is the size of the stack, which counts the current matrix: with nothing pushed on
    // top of it the answer is 1.
    case GL_MODELVIEW_STACK_DEPTH: v[0] = (double)s.modelview.size(); return 1;
    case GL_PROJECTION_STACK_DEPTH: v[0] = (double)s.projection.size(); return 1;
    case GL_TEXTURE_STACK_DEPTH: v[0] = (double)s.texture_matrix.size(); return 1;
    case GL_ATTRIB_STACK_DEPTH: v[0] = (double)s.attrib_stack.size(); return 1;
    case GL_CLIENT_ATTRIB_STACK_DEPTH: v[0] = (double)s.client_stack.size(); return 1;
    case GL_MODELVIEW_MATRIX: return matrix(s.modelview);
    case GL_PROJECTION_MATRIX: return matrix(s.projection);
    case GL_TEXTURE_MATRIX: return matrix(s.texture_matrix);
    case GL_MATRIX_MODE: v[0] = s.transform.matrix_mode; return 1;
    // With the flag set, a component of 1.0 reads as 2147483647 through glGetIntegerv instead of
    // as 1.
    case GL_CURRENT_COLOR: colour = true; return four(s.current.colour);
    case GL_CURRENT_NORMAL:
        for (int i = 0; i < 3; ++i)
            v[i] = s.current.normal[i];
        // Normals are flagged like colours, and since their components can be negative, -1.0 reads
        // as -2147483647.
        colour = true;
        return 3;
    // Texture coordinates are not flagged, so as integers they are rounded: 2.5 reads as 3.
    case GL_CURRENT_TEXTURE_COORDS: return four(s.current.texture);
    case GL_CURRENT_RASTER_POSITION: return four(s.current.raster_position);
    case GL_CURRENT_RASTER_COLOR: colour = true; return four(s.current.raster_colour);
    case GL_CURRENT_RASTER_POSITION_VALID: v[0] = s.current.raster_valid; return 1;
    case GL_SHADE_MODEL: v[0] = s.lighting.shade_model; return 1;
    case GL_COLOR_MATERIAL_FACE: v[0] = s.lighting.colour_material_face; return 1;
    case GL_COLOR_MATERIAL_PARAMETER: v[0] = s.lighting.colour_material_mode; return 1;
    case GL_LIGHT_MODEL_AMBIENT: colour = true; return four(s.lighting.model_ambient);
    case GL_LIGHT_MODEL_LOCAL_VIEWER: v[0] = s.lighting.local_viewer; return 1;
    case GL_LIGHT_MODEL_TWO_SIDE: v[0] = s.lighting.two_side; return 1;
    case GL_CULL_FACE_MODE: v[0] = s.polygon.cull_mode; return 1;
    case GL_FRONT_FACE: v[0] = s.polygon.front_face; return 1;
    case GL_DEPTH_FUNC: v[0] = s.depth.func; return 1;
    case GL_DEPTH_WRITEMASK: v[0] = s.depth.mask; return 1;
    // A depth in [0, 1] is scaled like a colour; plain rounding would leave only 0 or 1 of it.
    case GL_DEPTH_CLEAR_VALUE: v[0] = s.depth.clear; colour = true; return 1;
    case GL_STENCIL_FUNC: v[0] = s.stencil.func; return 1;
    case GL_STENCIL_REF: v[0] = s.stencil.ref; return 1;
    // Only the bits that the stencil buffer has are reported: with 8 bits the mask is limited to
    // (1 << 8) - 1 = 255, and with no stencil buffer the result is 0.
    case GL_STENCIL_VALUE_MASK: v[0] = s.stencil.value_mask & ((1u << s.stencil_bits) - 1); return 1;
    case GL_STENCIL_WRITEMASK: v[0] = s.stencil.write_mask & ((1u << s.stencil_bits) - 1); return 1;
    case GL_STENCIL_FAIL: v[0] = s.stencil.fail; return 1;
    case GL_STENCIL_PASS_DEPTH_FAIL: v[0] = s.stencil.depth_fail; return 1;
    case GL_STENCIL_PASS_DEPTH_PASS: v[0] = s.stencil.depth_pass; return 1;
    case GL_STENCIL_CLEAR_VALUE: v[0] = s.stencil.clear; return 1;
    case GL_COLOR_WRITEMASK:
        for (int i = 0; i < 4; ++i)
            v[i] = s.colour.mask[i];
        return 4;
    case GL_COLOR_CLEAR_VALUE: colour = true; return four(s.colour.clear);
    case GL_BLEND_SRC: v[0] = s.colour.blend_source; return 1;
    case GL_BLEND_DST: v[0] = s.colour.blend_destination; return 1;
    case GL_ALPHA_TEST_FUNC: v[0] = s.colour.alpha_func; return 1;
    case GL_ALPHA_TEST_REF: v[0] = s.colour.alpha_ref; colour = true; return 1;
    case GL_DRAW_BUFFER: v[0] = s.colour.draw_buffer; return 1;
    case GL_READ_BUFFER: v[0] = s.pixel_mode.read_buffer; return 1;
    case GL_SCISSOR_BOX:
        for (int i = 0; i < 4; ++i)
            v[i] = s.scissor.box[i];
        return 4;
    case GL_ZOOM_X: v[0] = s.pixel_mode.zoom[0]; return 1;
    case GL_ZOOM_Y: v[0] = s.pixel_mode.zoom[1]; return 1;
    case GL_TEXTURE_BINDING_2D: v[0] = s.texture.binding; return 1;
    case GL_LIST_INDEX: v[0] = s.compiling; return 1;
    // The name of the list being compiled doubles as the flag: while it is 0 no list is open, and
    // the mode reads as 0 whatever was last used.
    case GL_LIST_MODE: v[0] = s.compiling ? s.compile_mode : 0; return 1;
    case GL_UNPACK_ALIGNMENT: v[0] = s.unpack.alignment; return 1;
    case GL_UNPACK_ROW_LENGTH: v[0] = s.unpack.row_length; return 1;
    case GL_UNPACK_SKIP_ROWS: v[0] = s.unpack.skip_rows; return 1;
    case GL_UNPACK_SKIP_PIXELS: v[0] = s.unpack.skip_pixels; return 1;
    case GL_UNPACK_SWAP_BYTES: v[0] = s.unpack.swap_bytes; return 1;
    case GL_UNPACK_LSB_FIRST: v[0] = s.unpack.lsb_first; return 1;
    case GL_PACK_ALIGNMENT: v[0] = s.pack.alignment; return 1;
    case GL_PACK_ROW_LENGTH: v[0] = s.pack.row_length; return 1;
    case GL_PACK_SKIP_ROWS: v[0] = s.pack.skip_rows; return 1;
    case GL_PACK_SKIP_PIXELS: v[0] = s.pack.skip_pixels; return 1;
    case GL_PACK_SWAP_BYTES: v[0] = s.pack.swap_bytes; return 1;
    case GL_PACK_LSB_FIRST: v[0] = s.pack.lsb_first; return 1;
    default: {
        // Names not handled above are tried as capabilities, the flags of glEnable. A null pointer
        // means the name is no capability either, and the count of 0 makes query_checked report
        // it.
        bool* flag = gl_capability(name);
        if (flag == nullptr)
            return 0;
        v[0] = *flag;
        return 1;
    }
    }
}

// Returns 0 in two cases, inside glBegin and glEnd or for an unknown name, but only the second
// sets GL_INVALID_ENUM here.
static int query_checked(GLenum name, double* v, bool& colour)
{
    if (gl_inside_begin_end())
        return 0;
    int count = query(name, v, colour);
    if (count == 0)
        gl_set_error(GL_INVALID_ENUM);
    return count;
}

// The values of `name` converted one by one for the glGet type asked for.
template <typename T, typename Convert>
static void get_values(GLenum name, T* values, Convert convert)
{
    // Sixteen doubles hold a whole matrix; a new query with more values needs a larger array.
    // Neither variable has a value until query runs, which is harmless because a count of 0 skips
    // the loop.
    double v[16];
    bool colour;
    int count = query_checked(name, v, colour);
    for (int i = 0; i < count; ++i)
        values[i] = convert(v[i], colour);
}

void glGetDoublev(GLenum name, GLdouble* values)
{
    get_values(name, values, [](double v, bool) { return v; });
}

void glGetFloatv(GLenum name, GLfloat* values)
{
    get_values(name, values, [](double v, bool) { return (float)v; });
}

// Colours and normals map [-1, 1] onto the whole integer range; other
// values round to the nearest integer.
void glGetIntegerv(GLenum name, GLint* values)
{
    get_values(name, values, [](double v, bool colour) {
        // Adding 0.5 and taking the floor sends halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
        // Enumerants and sizes are whole already and pass through unchanged.
        if (!colour)
            return (GLint)floor(v + 0.5);
        double scaled = v * 2147483647.0;
        // The limits are tested before the cast, because converting a double outside the range of
        // int is undefined and a clear colour or normal may exceed 1. Inside the range the
        // fraction is cut off: 0.5 gives 1073741823.
        return scaled >= 2147483647.0 ? 2147483647 : scaled <= -2147483647.0 ? -2147483647 : (GLint)scaled;
    });
}

void glGetBooleanv(GLenum name, GLboolean* values)
{
    // Only an exact zero is false, so a fraction such as 0.25 answers GL_TRUE and is not rounded
    // first.
    get_values(name, values, [](double v, bool) { return v != 0.0 ? (GLboolean)GL_TRUE : (GLboolean)GL_FALSE; });
}

const GLubyte* glGetString(GLenum name)
{
    // The null test lets this be called while there is no GL state; the result is then a null
    // pointer. Otherwise the strings are literals, which stay valid and must not be freed.
    if (gl == nullptr || gl_inside_begin_end())
        return nullptr;
    switch (name) {
    case GL_VENDOR: return (const GLubyte*)"web_gl";
    case GL_RENDERER: return (const GLubyte*)"OpenGL 1.1 subset over WebGL 2";
    // GL's version string starts with the number, followed by a space and free text, so programs
    // that parse the front read 1.1.
    case GL_VERSION: return (const GLubyte*)"1.1 web_gl";
    case GL_EXTENSIONS: return (const GLubyte*)"";
    default: gl_set_error(GL_INVALID_ENUM); return nullptr;
    }
}
