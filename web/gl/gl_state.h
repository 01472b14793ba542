// The browser GL's state, in one record per context, and the functions the
// areas of the pipeline call on each other. Each area is a file of its own:
// matrices.cpp, display_lists.cpp, vertex_stage.cpp, lighting.cpp,
// textures.cpp, fragment_state.cpp, attributes.cpp, queries.cpp, pixels.cpp,
// context.cpp (the WebGL side), glu_*.cpp.
#pragma once

#include <GL/gl.h>

#include <map>
#include <vector>

struct Matrix {
    float m[16]; // column-major, as GL gives it
};

struct Light {
    float ambient[4], diffuse[4], specular[4];
    float position[4];       // in eye coordinates, as transformed when set
    float spot_direction[3]; // in eye coordinates
    float spot_exponent, spot_cutoff;
    float attenuation[3]; // constant, linear, quadratic
};

struct Material {
    float ambient[4], diffuse[4], specular[4], emission[4];
    float shininess;
};

// The attribute groups glPushAttrib saves, a record each.
struct CurrentGroup {
    float colour[4], normal[3], texture[4];
    float raster_position[4], raster_colour[4];
    bool raster_valid;
};
struct LightingGroup {
    bool lighting, colour_material, light_enabled[8];
    GLenum shade_model, colour_material_face, colour_material_mode;
    float model_ambient[4];
    bool local_viewer, two_side;
    Light lights[8];
    Material front, back;
};
struct PolygonGroup {
    bool cull_face;
    GLenum cull_mode, front_face;
};
struct ViewportGroup {
    int viewport[4];
    double depth_range[2];
};
struct TransformGroup {
    GLenum matrix_mode;
    bool normalize;
};
struct DepthGroup {
    bool test, mask;
    GLenum func;
    double clear;
};
struct StencilGroup {
    bool test;
    GLenum func, fail, depth_fail, depth_pass;
    int ref;
    GLuint value_mask, write_mask;
    int clear;
};
struct ColourGroup {
    bool alpha_test, blend, dither, logic_op;
    GLenum alpha_func, blend_source, blend_destination, draw_buffer;
    float alpha_ref, clear[4];
    bool mask[4];
};
struct TexGen {
    GLenum mode;
    float object_plane[4], eye_plane[4];
};
struct TextureGroup {
    bool texture_2d, gen_enabled[4];
    GLuint binding;
    GLenum env_mode;
    float env_colour[4];
    TexGen gen[4];
};
struct ScissorGroup {
    bool test;
    int box[4];
};
struct PixelModeGroup {
    float zoom[2];
    GLenum read_buffer;
};
struct PixelStore {
    int alignment, row_length, skip_rows, skip_pixels;
    bool swap_bytes, lsb_first;
};

struct ClientSave {
    GLbitfield mask;
    PixelStore pack, unpack;
};

struct Texture {
    struct Level {
        int width, height;
        GLint internal_format;
    };
    Level levels[16];
    GLenum min_filter, mag_filter, wrap_s, wrap_t;
};

// One recorded command of a display list.
struct ListCommand {
    int op;
    GLenum e[3];
    float f[16];
};

// The state glPushAttrib saves: every group.
struct AttribGroups {
    CurrentGroup current;
    LightingGroup lighting;
    PolygonGroup polygon;
    ViewportGroup view;
    TransformGroup transform;
    DepthGroup depth;
    StencilGroup stencil;
    ColourGroup colour;
    TextureGroup texture;
    ScissorGroup scissor;
    PixelModeGroup pixel_mode;
};

struct GlState : AttribGroups {
    PixelStore pack, unpack;

    std::vector<Matrix> modelview, projection, texture_matrix; // stacks, top last

    std::vector<struct AttribSave*> attrib_stack;
    std::vector<struct ClientSave> client_stack;

    GLenum error;

    // Between glBegin and glEnd.
    bool inside_begin;
    GLenum primitive;

    // Display lists.
    std::map<GLuint, std::vector<ListCommand>> lists;
    GLuint compiling; // list being made, 0 for none
    GLenum compile_mode;
    std::vector<ListCommand> compiled;
    int call_depth;

    std::map<GLuint, Texture> textures; // 0 is the default texture
    GLuint next_texture_name;

    // The frame buffer.
    int width, height, depth_bits, stencil_bits;
    bool double_buffered;
};

extern GlState* gl; // the current context's state, or NULL

void gl_state_init(GlState& state, int width, int height, int depth_bits, int stencil_bits, bool double_buffered);
void gl_set_error(GLenum error);
// True (with GL_INVALID_OPERATION set) between glBegin and glEnd.
bool gl_inside_begin_end();

// Matrices (matrices.cpp).
Matrix& gl_matrix_top(GLenum mode);
size_t max_stack_depth(GLenum mode);
void matrix_multiply(const Matrix& a, const Matrix& b, Matrix& out);
void matrix_transform(const Matrix& m, const float in[4], float out[4]);
bool matrix_inverse(const Matrix& m, Matrix& out);
void gl_multiply_current(const Matrix& m);

// Display lists (display_lists.cpp): true when the command was recorded and
// is not also to be run now.
enum ListOp {
    op_begin, op_end, op_vertex, op_normal, op_colour, op_tex_coord, op_call_list, op_enable, op_disable,
    op_matrix_mode, op_load_identity, op_load_matrix, op_mult_matrix, op_push_matrix, op_pop_matrix,
    op_shade_model, op_light, op_light_model, op_material, op_colour_material, op_front_face, op_cull_face,
    op_depth_func, op_depth_mask, op_stencil_func, op_stencil_op, op_stencil_mask, op_colour_mask, op_blend_func,
    op_alpha_func, op_clear_colour, op_clear, op_draw_buffer, op_tex_env, op_tex_gen, op_tex_parameter,
    op_viewport, op_push_attrib, op_pop_attrib
};
bool list_record(int op, GLenum e0 = 0, GLenum e1 = 0, GLenum e2 = 0, const float* f = nullptr, int count = 0);

// The flag of an enable, or NULL for one not kept (fragment_state.cpp).
bool* gl_capability(GLenum cap);

// The vertex stage (vertex_stage.cpp, lighting.cpp).
void lit_colour(const float eye_position[4], const float eye_normal[3], const float colour[4], float out[4]);
void colour_material_track(); // the current colour into the material

// Textures (textures.cpp).
Texture* bound_texture();
bool texture_complete(const Texture& texture);
void texture_defaults(Texture& texture); // GL 1.1's initial parameters, no images

// The WebGL side (context.cpp).
struct DrawVertex {
    float clip[4];
    float colour[4];
    float texture[4];
};
void webgl_draw_triangles(const std::vector<DrawVertex>& vertices);
void webgl_clear(GLbitfield mask);
// rgba: width x height pixels, bottom row first, drawn at window (x, y).
void webgl_draw_pixels(float x, float y, int width, int height, float depth, const unsigned char* rgba);
void webgl_read_colour(int x, int y, int width, int height, unsigned char* rgba);
void webgl_read_depth(int x, int y, int width, int height, float* depth);
void webgl_read_stencil(int x, int y, int width, int height, unsigned char* stencil);
void webgl_texture_image(GLuint name, int level, int width, int height, const unsigned char* rgba);
void webgl_texture_delete(GLuint name);

// Pixel transfer (textures.cpp): `width` x `height` pixels of `format` and
// GL_UNSIGNED_BYTE from client memory by the unpack store, as RGBA bytes;
// false (with the error set) for a format or type not handled.
bool unpack_rgba(int width, int height, GLenum format, GLenum type, const void* pixels, const PixelStore& store,
                 std::vector<unsigned char>& rgba);
// Where row `row` of an image with `row_pixels` pixels of `bytes_per_pixel`
// starts, by the store's row length, skips and alignment.
size_t store_offset(const PixelStore& store, int width, int bytes_per_pixel, int row, int column);
