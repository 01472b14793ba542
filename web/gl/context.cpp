// The contexts (web_gl.h) and the state each draw hands to WebGL.
#include "web_gl.h"

#include <string.h>

#include <map>
#include <string>

#include "gl_state.h"
#include "webgl_bridge.h"

// Keeps one GlState for each context handle and turns the current one into the arrays that the
// WebGL bridge takes. Creating a context opens it in the bridge and fills its state, but it must
// be made current before GL calls act on it; from then on gl points at that state, and it is null
// when no context is current. Draws, clears and pixel draws first pack the shared fragment state,
// then add their own values and call the bridge. Reads and texture uploads pass through with
// little or no change.
GlState* gl = nullptr;

// Owns the states: web_gl_create_context allocates them and web_gl_delete_context frees them. gl
// is only a borrowed pointer to one of them.
static std::map<int, GlState*> contexts;
static int current_handle;
// Written only when a creation fails, and not cleared by a later success.
static std::string last_error;

static void copy4(float* to, float a, float b, float c, float d)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

// GL 1.1's initial state.
void gl_state_init(GlState& s, int width, int height, int depth_bits, int stencil_bits, bool double_buffered)
{
    copy4(s.current.colour, 1, 1, 1, 1);
    s.current.normal[0] = s.current.normal[1] = 0;
    s.current.normal[2] = 1;
    copy4(s.current.texture, 0, 0, 0, 1);
    copy4(s.current.raster_position, 0, 0, 0, 1);
    copy4(s.current.raster_colour, 1, 1, 1, 1);
    s.current.raster_valid = true;

    LightingGroup& l = s.lighting;
    l.lighting = l.colour_material = false;
    for (bool& on : l.light_enabled)
        on = false;
    l.shade_model = GL_SMOOTH;
    l.colour_material_face = GL_FRONT_AND_BACK;
    l.colour_material_mode = GL_AMBIENT_AND_DIFFUSE;
    copy4(l.model_ambient, 0.2f, 0.2f, 0.2f, 1);
    l.local_viewer = l.two_side = false;
    for (int i = 0; i < 8; ++i) {
        Light& light = l.lights[i];
        copy4(light.ambient, 0, 0, 0, 1);
        // Light 0 starts with white diffuse and specular light, the other seven with black, so
        // enabling light 3 alone adds none of either until its colours are set.
        float on = i == 0 ? 1.0f : 0.0f;
        copy4(light.diffuse, on, on, on, 1);
        copy4(light.specular, on, on, on, 1);
        copy4(light.position, 0, 0, 1, 0);
        light.spot_direction[0] = light.spot_direction[1] = 0;
        light.spot_direction[2] = -1;
        light.spot_exponent = 0;
        light.spot_cutoff = 180;
        light.attenuation[0] = 1;
        light.attenuation[1] = light.attenuation[2] = 0;
    }
    for (Material* m : {&l.front, &l.back}) {
        copy4(m->ambient, 0.2f, 0.2f, 0.2f, 1);
        copy4(m->diffuse, 0.8f, 0.8f, 0.8f, 1);
        copy4(m->specular, 0, 0, 0, 1);
        copy4(m->emission, 0, 0, 0, 1);
        m->shininess = 0;
    }

    // The braced lists here and below fill the fields in the order they are declared, so
    // reordering a group's fields means reordering its values.
    s.polygon = {false, GL_BACK, GL_CCW};
    s.view.viewport[0] = s.view.viewport[1] = 0;
    s.view.viewport[2] = width;
    s.view.viewport[3] = height;
    s.view.depth_range[0] = 0;
    s.view.depth_range[1] = 1;
    s.transform = {GL_MODELVIEW, false};
    s.depth = {false, true, GL_LESS, 1.0};
    // The two all-ones masks are wider than the stencil buffer; pack_fragment_state cuts them to 8
    // bits.
    s.stencil = {false, GL_ALWAYS, GL_KEEP, GL_KEEP, GL_KEEP, 0, ~0u, ~0u, 0};
    ColourGroup& c = s.colour;
    c.alpha_test = c.blend = c.logic_op = false;
    c.dither = true;
    c.alpha_func = GL_ALWAYS;
    c.alpha_ref = 0;
    c.blend_source = GL_ONE;
    c.blend_destination = GL_ZERO;
    c.draw_buffer = double_buffered ? GL_BACK : GL_FRONT;
    copy4(c.clear, 0, 0, 0, 0);
    c.mask[0] = c.mask[1] = c.mask[2] = c.mask[3] = true;

    TextureGroup& t = s.texture;
    t.texture_2d = false;
    for (bool& on : t.gen_enabled)
        on = false;
    t.binding = 0;
    t.env_mode = GL_MODULATE;
    copy4(t.env_colour, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        t.gen[i].mode = GL_EYE_LINEAR;
        // The comparisons become 1 or 0: the plane is (1, 0, 0, 0) for i = 0, (0, 1, 0, 0) for i =
        // 1, and all zero for the last two.
        copy4(t.gen[i].object_plane, i == 0, i == 1, 0, 0);
        copy4(t.gen[i].eye_plane, i == 0, i == 1, 0, 0);
    }
    s.scissor.test = false;
    s.scissor.box[0] = s.scissor.box[1] = 0;
    s.scissor.box[2] = width;
    s.scissor.box[3] = height;
    s.pixel_mode.zoom[0] = s.pixel_mode.zoom[1] = 1;
    s.pixel_mode.read_buffer = double_buffered ? GL_BACK : GL_FRONT;
    s.pack = s.unpack = {4, 0, 0, 0, false, false};

    Matrix identity;
    memset(identity.m, 0, sizeof identity.m);
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1;
    // Each matrix stack starts with one identity matrix, so there is a top to work on from the
    // start.
    s.modelview.assign(1, identity);
    s.projection.assign(1, identity);
    s.texture_matrix.assign(1, identity);

    s.error = GL_NO_ERROR;
    s.inside_begin = false;
    s.primitive = GL_POINTS;
    s.compiling = 0;
    s.compile_mode = GL_COMPILE;
    s.call_depth = 0;
    // Name 0 is the default texture, to which binding starts out pointing; generated names
    // therefore start at 1.
    texture_defaults(s.textures[0]);
    s.next_texture_name = 1;
    s.width = width;
    s.height = height;
    s.depth_bits = depth_bits;
    s.stencil_bits = stencil_bits;
    s.double_buffered = double_buffered;
}

// The first error is kept until glGetError reads it.
void gl_set_error(GLenum error)
{
    if (gl != nullptr && gl->error == GL_NO_ERROR)
        gl->error = error;
}

// A guard with a side effect: between glBegin and glEnd it also records GL_INVALID_OPERATION. As
// it returns true with no context, a caller that returns on true may use gl afterwards.
bool gl_inside_begin_end()
{
    if (gl == nullptr)
        return true; // no context: every call does nothing
    if (!gl->inside_begin)
        return false;
    gl_set_error(GL_INVALID_OPERATION);
    return true;
}

GLenum glGetError()
{
    if (gl == nullptr)
        return GL_NO_ERROR;
    if (gl->inside_begin) // glGetError itself is not allowed there
        return GL_INVALID_OPERATION;
    GLenum error = gl->error;
    gl->error = GL_NO_ERROR;
    return error;
}

// Returns the new handle, or 0 on failure with the reason left for web_gl_error. The current
// context does not change.
int web_gl_create_context(const char* canvas_selector, int width, int height, int depth_bits, int stencil_bits,
                          bool double_buffered)
{
    // 16 bits of depth where at most 16 are asked for and no stencil (WebGL 2
    // has 16-bit depth only alone), 24 otherwise.
    depth_bits = depth_bits <= 0 ? 0 : depth_bits <= 16 && stencil_bits <= 0 ? 16 : 24;
    stencil_bits = stencil_bits > 0 ? 8 : 0;
    int handle = webgl_bridge_create(canvas_selector, width, height, depth_bits, stencil_bits, double_buffered);
    if (handle == 0) {
        last_error = webgl_bridge_error();
        return 0;
    }
    GlState* state = new GlState();
    // Receives the rounded sizes, not those asked for: a request for 16 depth and 8 stencil bits
    // is kept as 24 and 8.
    gl_state_init(*state, width, height, depth_bits, stencil_bits, double_buffered);
    contexts[handle] = state;
    return handle;
}

// Handle 0 releases the current context and leaves gl null. When the handle is unknown or the
// bridge refuses, gl and current_handle stay as they were.
bool web_gl_make_current(int context)
{
    // Tested first because contexts[context] below would insert a null state for an unknown
    // handle.
    if (context != 0 && contexts.count(context) == 0)
        return false;
    if (!webgl_bridge_make_current(context))
        return false;
    current_handle = context;
    gl = context != 0 ? contexts[context] : nullptr;
    return true;
}

// An unknown or already deleted handle is ignored.
void web_gl_delete_context(int context)
{
    auto found = contexts.find(context);
    if (found == contexts.end())
        return;
    // gl must not go on pointing at the state deleted below; once it is null, later GL calls do
    // nothing.
    if (context == current_handle) {
        gl = nullptr;
        current_handle = 0;
    }
    webgl_bridge_delete(context);
    delete found->second;
    contexts.erase(found);
}

void web_gl_swap_buffers()
{
    if (gl != nullptr)
        webgl_bridge_present(1);
}

// Changes the size but not the viewport or scissor box, which GL leaves to the program after a
// resize.
void web_gl_resize(int width, int height)
{
    if (gl == nullptr)
        return;
    webgl_bridge_resize(width, height);
    gl->width = width;
    gl->height = height;
}

// The pointer belongs to last_error, so a later failed creation can make it stale.
const char* web_gl_error()
{
    return last_error.c_str();
}

// A single-buffered context shows what was drawn when the commands are flushed.
void glFlush()
{
    if (gl != nullptr && !gl->inside_begin && !gl->double_buffered)
        webgl_bridge_present(0);
}

void glFinish()
{
    glFlush();
}

// The fragment state by position, as applyState in webgl_bridge.js reads it.
static void pack_fragment_state(int* s, float* f)
{
    // Slots that a caller does not fill reach the bridge as 0. This function sets s[0] to s[32]
    // and f[0] to f[1]; what follows belongs to the caller, and f[2] onwards differs between a
    // draw and a clear.
    memset(s, 0, sizeof(int) * state_ints);
    memset(f, 0, sizeof(float) * state_floats);
    s[0] = (int)gl->colour.draw_buffer;
    // The bridge sees three values: GL_NONE, GL_FRONT or GL_BACK. GL_BACK_LEFT, for one, becomes
    // GL_BACK here, and GL_FRONT_LEFT becomes GL_FRONT below.
    if (s[0] != GL_NONE && s[0] != GL_FRONT && s[0] != GL_FRONT_LEFT)
        s[0] = GL_BACK;
    if (s[0] == GL_FRONT_LEFT)
        s[0] = GL_FRONT;
    for (int i = 0; i < 4; ++i)
        s[1 + i] = gl->view.viewport[i];
    f[0] = (float)gl->view.depth_range[0];
    f[1] = (float)gl->view.depth_range[1];
    s[5] = gl->polygon.cull_face;
    s[6] = (int)gl->polygon.cull_mode;
    s[7] = (int)gl->polygon.front_face;
    s[8] = gl->depth.test;
    s[9] = (int)gl->depth.func;
    s[10] = gl->depth.mask;
    s[11] = gl->stencil.test;
    s[12] = (int)gl->stencil.func;
    s[13] = gl->stencil.ref;
    // The initial mask of all ones is sent as 255.
    s[14] = (int)(gl->stencil.value_mask & 0xFF);
    s[15] = (int)gl->stencil.fail;
    s[16] = (int)gl->stencil.depth_fail;
    s[17] = (int)gl->stencil.depth_pass;
    s[18] = (int)(gl->stencil.write_mask & 0xFF);
    for (int i = 0; i < 4; ++i)
        s[19 + i] = gl->colour.mask[i];
    s[23] = gl->colour.blend;
    s[24] = (int)gl->colour.blend_source;
    s[25] = (int)gl->colour.blend_destination;
    s[26] = gl->scissor.test;
    for (int i = 0; i < 4; ++i)
        s[27 + i] = gl->scissor.box[i];
    s[31] = gl->colour.dither;
    s[32] = gl->stencil.clear;
}

// Adds the texture and alpha-test slots to the packed state and sends the vertices in one call. It
// reads gl without a test, so a context must be current.
void webgl_draw_triangles(const std::vector<DrawVertex>& vertices)
{
    // Also keeps &vertices[0] below from being taken on an empty vector.
    if (vertices.empty())
        return;
    int s[state_ints];
    float f[state_floats];
    pack_fragment_state(s, f);
    Texture* texture = bound_texture();
    // A missing or incomplete texture draws as if texturing were off, which is GL's rule for
    // incomplete textures.
    bool texturing = gl->texture.texture_2d && texture != nullptr && texture_complete(*texture);
    s[33] = texturing;
    s[34] = (int)gl->texture.binding;
    s[35] = (int)gl->texture.env_mode;
    if (texturing) {
        GLint format = texture->levels[0].internal_format;
        // Tells whether the base level's format carries alpha. The plain 4 and 2 are GL 1.0
        // component counts, for RGBA and for luminance with alpha.
        s[36] = format == 4 || format == GL_RGBA || format == GL_RGBA8 || format == GL_LUMINANCE_ALPHA ||
                format == 2 || format == GL_ALPHA;
        s[38] = (int)texture->min_filter;
        s[39] = (int)texture->mag_filter;
        s[40] = (int)texture->wrap_s;
        s[41] = (int)texture->wrap_t;
        // Finds the last level before the first empty one: a 256 x 256 texture with a full chain
        // has levels 0 to 8, so top is 8.
        int top = 0;
        while (top + 1 < 16 && texture->levels[top + 1].width > 0)
            ++top;
        s[42] = top;
    }
    static const int alpha_functions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The comparison enums run in sequence from GL_NEVER, so GL_NEVER gives 0, GL_GREATER 4 and
    // GL_ALWAYS 7; -1 means no alpha test.
    s[37] = gl->colour.alpha_test ? alpha_functions[gl->colour.alpha_func - GL_NEVER] : -1;
    f[2] = gl->colour.alpha_ref;
    memcpy(&f[3], gl->texture.env_colour, sizeof(float) * 4);
    // Passes the address of the first vertex's clip position with the vertex count, so the bridge
    // depends on the memory layout of DrawVertex.
    webgl_bridge_draw(&vertices[0].clip[0], (int)vertices.size(), s, f);
}

void webgl_clear(GLbitfield mask)
{
    int s[state_ints];
    float f[state_floats];
    pack_fragment_state(s, f);
    // For a clear, f[2] to f[5] hold the clear colour and f[6] the clear depth; the stencil clear
    // value is already in s[32].
    memcpy(&f[2], gl->colour.clear, sizeof(float) * 4);
    f[6] = (float)gl->depth.clear;
    webgl_bridge_clear(s, f, mask);
}

void webgl_draw_pixels(float x, float y, int width, int height, float depth, const unsigned char* rgba)
{
    int s[state_ints];
    float f[state_floats];
    pack_fragment_state(s, f);
    webgl_bridge_draw_pixels(s, f, x, y, width, height, gl->pixel_mode.zoom[0], gl->pixel_mode.zoom[1],
                             depth, rgba);
}

// For reading, GL_LEFT means the front left buffer, as GL defines it.
static bool reading_front()
{
    GLenum b = gl->pixel_mode.read_buffer;
    return b == GL_FRONT || b == GL_FRONT_LEFT || b == GL_LEFT;
}

void webgl_read_colour(int x, int y, int width, int height, unsigned char* rgba)
{
    webgl_bridge_read_colour(reading_front(), x, y, width, height, rgba);
}

// The float array goes over as raw bytes, four a pixel, so what is written there must be the bits
// of floats.
void webgl_read_depth(int x, int y, int width, int height, float* depth)
{
    webgl_bridge_read_depth(x, y, width, height, (unsigned char*)depth);
}

void webgl_read_stencil(int x, int y, int width, int height, unsigned char* stencil)
{
    // The bridge fills four bytes a pixel and the stencil value is the first: pixel 5 is taken
    // from byte 20.
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    webgl_bridge_read_stencil(x, y, width, height, rgba.data());
    for (size_t i = 0; i < (size_t)width * height; ++i)
        stencil[i] = rgba[i * 4];
}

void webgl_texture_image(GLuint name, int level, int width, int height, const unsigned char* rgba)
{
    webgl_bridge_texture_image(name, level, width, height, rgba);
}

void webgl_texture_delete(GLuint name)
{
    webgl_bridge_texture_delete(name);
}
