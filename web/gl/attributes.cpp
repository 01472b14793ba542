// glPushAttrib/glPopAttrib and the client's glPushClientAttrib/glPopClientAttrib:
// each group a record of GlState, saved and restored whole; the enables
// travel with the group they belong to and all of them with GL_ENABLE_BIT.
#include "gl_state.h"

// Saves and restores groups of the current context's GL state on two stacks held in GlState, one
// for server state and one for client pixel storage. A push copies the groups whole and keeps the
// mask beside them; the mask takes effect at the pop, which copies back the groups it names. The
// enable flags sit inside those groups, so the pop also gathers them into a flat record, settles
// each flag and writes the record back last. The server calls can be recorded in a display list;
// the client calls run at once.
struct AttribSave {
    GLbitfield mask;
    AttribGroups groups;
};

// Shared by both stacks: 16 pushes succeed, and a 17th sets GL_STACK_OVERFLOW and saves nothing.
static const size_t max_attrib_depth = 16;

// The enable flags, by the group each lives in.
struct Enables {
    bool lighting, colour_material, lights[8], cull_face, normalize, depth, stencil, alpha, blend, dither, logic,
        texture_2d, gen[4], scissor;
};

// Takes the groups one by one so that the same code reads the live state and a saved copy. A flag
// added here also needs a line in restore_enables and in its group's branch of glPopAttrib.
static Enables enables_of(const LightingGroup& l, const PolygonGroup& p, const TransformGroup& t,
                          const DepthGroup& d, const StencilGroup& s, const ColourGroup& c, const TextureGroup& x,
                          const ScissorGroup& sc)
{
    Enables e;
    e.lighting = l.lighting;
    e.colour_material = l.colour_material;
    for (int i = 0; i < 8; ++i)
        e.lights[i] = l.light_enabled[i];
    e.cull_face = p.cull_face;
    e.normalize = t.normalize;
    e.depth = d.test;
    e.stencil = s.test;
    e.alpha = c.alpha_test;
    e.blend = c.blend;
    e.dither = c.dither;
    e.logic = c.logic_op;
    e.texture_2d = x.texture_2d;
    for (int i = 0; i < 4; ++i)
        e.gen[i] = x.gen_enabled[i];
    e.scissor = sc.test;
    return e;
}

// Writes each flag, changed or not, over what the group copies have just put there, so the record
// passed in must be complete.
static void restore_enables(const Enables& e)
{
    gl->lighting.lighting = e.lighting;
    gl->lighting.colour_material = e.colour_material;
    for (int i = 0; i < 8; ++i)
        gl->lighting.light_enabled[i] = e.lights[i];
    gl->polygon.cull_face = e.cull_face;
    gl->transform.normalize = e.normalize;
    gl->depth.test = e.depth;
    gl->stencil.test = e.stencil;
    gl->colour.alpha_test = e.alpha;
    gl->colour.blend = e.blend;
    gl->colour.dither = e.dither;
    gl->colour.logic_op = e.logic;
    gl->texture.texture_2d = e.texture_2d;
    for (int i = 0; i < 4; ++i)
        gl->texture.gen_enabled[i] = e.gen[i];
    gl->scissor.test = e.scissor;
}

// Under GL_COMPILE the call is only stored, and a full stack is noticed when the list replays.
// With no context gl_inside_begin_end returns true, so gl is not read past the first test.
void glPushAttrib(GLbitfield mask)
{
    if (list_record(op_push_attrib, mask) || gl_inside_begin_end())
        return;
    if (gl->attrib_stack.size() >= max_attrib_depth)
        return gl_set_error(GL_STACK_OVERFLOW);
    // The snapshot holds the groups outside the mask too. The stack owns the entry until
    // glPopAttrib deletes it.
    gl->attrib_stack.push_back(new AttribSave{mask, *gl});
}

void glPopAttrib()
{
    if (list_record(op_pop_attrib) || gl_inside_begin_end())
        return;
    if (gl->attrib_stack.empty())
        return gl_set_error(GL_STACK_UNDERFLOW);
    AttribSave* save = gl->attrib_stack.back();
    gl->attrib_stack.pop_back();
    const AttribGroups* s = &save->groups;
    GLbitfield m = save->mask;
    // The groups come back whole, enables and all; the enables of groups not
    // restored stay as they are now, unless GL_ENABLE_BIT restores them all.
    Enables now = enables_of(gl->lighting, gl->polygon, gl->transform, gl->depth, gl->stencil, gl->colour,
                             gl->texture, gl->scissor);
    Enables saved = enables_of(s->lighting, s->polygon, s->transform, s->depth, s->stencil, s->colour, s->texture,
                               s->scissor);
    if (m & GL_CURRENT_BIT)
        gl->current = s->current;
    if (m & GL_LIGHTING_BIT)
        gl->lighting = s->lighting;
    if (m & GL_POLYGON_BIT)
        gl->polygon = s->polygon;
    if (m & GL_VIEWPORT_BIT)
        gl->view = s->view;
    if (m & GL_TRANSFORM_BIT)
        gl->transform = s->transform;
    if (m & GL_DEPTH_BUFFER_BIT)
        gl->depth = s->depth;
    if (m & GL_STENCIL_BUFFER_BIT)
        gl->stencil = s->stencil;
    if (m & GL_COLOR_BUFFER_BIT)
        gl->colour = s->colour;
    if (m & GL_TEXTURE_BIT)
        gl->texture = s->texture;
    if (m & GL_SCISSOR_BIT)
        gl->scissor = s->scissor;
    if (m & GL_PIXEL_MODE_BIT)
        gl->pixel_mode = s->pixel_mode;
    // Example: with GL_LIGHTING_BIT alone, lighting saved off and now on comes back off, while the
    // depth test keeps its present value. Without the branches below, restore_enables would put
    // the present flags back over the restored groups.
    Enables e = now;
    if (m & GL_ENABLE_BIT)
        e = saved;
    if (m & GL_LIGHTING_BIT) {
        e.lighting = saved.lighting;
        e.colour_material = saved.colour_material;
        for (int i = 0; i < 8; ++i)
            e.lights[i] = saved.lights[i];
    }
    if (m & GL_POLYGON_BIT)
        e.cull_face = saved.cull_face;
    if (m & GL_TRANSFORM_BIT)
        e.normalize = saved.normalize;
    if (m & GL_DEPTH_BUFFER_BIT)
        e.depth = saved.depth;
    if (m & GL_STENCIL_BUFFER_BIT)
        e.stencil = saved.stencil;
    if (m & GL_COLOR_BUFFER_BIT) {
        e.alpha = saved.alpha;
        e.blend = saved.blend;
        e.dither = saved.dither;
        e.logic = saved.logic;
    }
    if (m & GL_TEXTURE_BIT) {
        e.texture_2d = saved.texture_2d;
        for (int i = 0; i < 4; ++i)
            e.gen[i] = saved.gen[i];
    }
    if (m & GL_SCISSOR_BIT)
        e.scissor = saved.scissor;
    restore_enables(e);
    // s points into this entry, so it can go only after the last read through s.
    delete save;
}

// Not recorded in lists. The entry is stored by value, so its pop has nothing to delete.
void glPushClientAttrib(GLbitfield mask)
{
    if (gl_inside_begin_end())
        return;
    if (gl->client_stack.size() >= max_attrib_depth)
        return gl_set_error(GL_STACK_OVERFLOW);
    gl->client_stack.push_back(ClientSave{mask, gl->pack, gl->unpack});
}

void glPopClientAttrib()
{
    if (gl_inside_begin_end())
        return;
    if (gl->client_stack.empty())
        return gl_set_error(GL_STACK_UNDERFLOW);
    ClientSave s = gl->client_stack.back();
    gl->client_stack.pop_back();
    // Without this bit the entry is still popped, but pack and unpack stay as they are.
    if (s.mask & GL_CLIENT_PIXEL_STORE_BIT) {
        gl->pack = s.pack;
        gl->unpack = s.unpack;
    }
}
