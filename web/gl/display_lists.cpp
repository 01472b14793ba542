// Display lists: commands recorded with their arguments between glNewList and
// glEndList, replayed through the same calls by glCallList (nested to a depth
// of 64). The calls that GL 1.1 runs at once instead (queries, glGenLists,
// glDeleteLists, glPixelStorei, glReadPixels, glFlush, client state, textures
// here) never record.
#include <string.h>

#include "gl_state.h"

// Records GL calls into the list being compiled and replays them later through the same public
// functions. Each recordable function first calls list_record, which stores the command and says
// whether the caller should stop there. glNewList opens a list, glEndList files it under its name,
// and glCallList runs a stored list command by command. The lists, the one being compiled and the
// nesting depth belong to the current context, while replaying is shared by the whole module.
static const int max_nesting = 64;
static int replaying; // replays under way inside a compile-and-execute

// Returns true when the caller must return without acting, which is under GL_COMPILE. False means
// act now: no list is open, a list is being replayed, or the mode is GL_COMPILE_AND_EXECUTE and
// the command has been stored as well. At most as many floats as command.f holds may be passed.
bool list_record(int op, GLenum e0, GLenum e1, GLenum e2, const float* f, int count)
{
    if (gl == nullptr || gl->compiling == 0 || replaying > 0)
        return false;
    ListCommand command;
    command.op = op;
    command.e[0] = e0;
    command.e[1] = e1;
    command.e[2] = e2;
    // Arguments not given replay as zeros, not as leftover memory.
    memset(command.f, 0, sizeof command.f);
    if (f != nullptr)
        memcpy(command.f, f, sizeof(float) * count);
    gl->compiled.push_back(command);
    return gl->compile_mode == GL_COMPILE;
}

// Goes through the public functions, so their checks and errors happen at replay. They call
// list_record again, which stores nothing because no list is open or replaying is above 0.
static void run(const ListCommand& c)
{
    const float* f = c.f;
    switch (c.op) {
    case op_begin: glBegin(c.e[0]); break;
    case op_end: glEnd(); break;
    case op_vertex: glVertex4f(f[0], f[1], f[2], f[3]); break;
    case op_normal: glNormal3f(f[0], f[1], f[2]); break;
    case op_colour: glColor4f(f[0], f[1], f[2], f[3]); break;
    case op_tex_coord: glTexCoord2f(f[0], f[1]); break;
    case op_call_list: glCallList(c.e[0]); break;
    case op_enable: glEnable(c.e[0]); break;
    case op_disable: glDisable(c.e[0]); break;
    case op_matrix_mode: glMatrixMode(c.e[0]); break;
    case op_load_identity: glLoadIdentity(); break;
    case op_load_matrix: glLoadMatrixf(f); break;
    case op_mult_matrix: glMultMatrixf(f); break;
    case op_push_matrix: glPushMatrix(); break;
    case op_pop_matrix: glPopMatrix(); break;
    case op_shade_model: glShadeModel(c.e[0]); break;
    case op_light: glLightfv(c.e[0], c.e[1], f); break;
    case op_light_model: glLightModelfv(c.e[0], f); break;
    case op_material: glMaterialfv(c.e[0], c.e[1], f); break;
    case op_colour_material: glColorMaterial(c.e[0], c.e[1]); break;
    case op_front_face: glFrontFace(c.e[0]); break;
    case op_cull_face: glCullFace(c.e[0]); break;
    case op_depth_func: glDepthFunc(c.e[0]); break;
    case op_depth_mask: glDepthMask((GLboolean)c.e[0]); break;
    case op_stencil_func: glStencilFunc(c.e[0], (GLint)c.e[1], c.e[2]); break;
    case op_stencil_op: glStencilOp(c.e[0], c.e[1], c.e[2]); break;
    case op_stencil_mask: glStencilMask(c.e[0]); break;
    // The four flags travel as floats because a command has only three enum slots.
    case op_colour_mask: glColorMask(f[0] != 0, f[1] != 0, f[2] != 0, f[3] != 0); break;
    case op_blend_func: glBlendFunc(c.e[0], c.e[1]); break;
    case op_alpha_func: glAlphaFunc(c.e[0], f[0]); break;
    case op_clear_colour: glClearColor(f[0], f[1], f[2], f[3]); break;
    case op_clear: glClear(c.e[0]); break;
    case op_draw_buffer: glDrawBuffer(c.e[0]); break;
    case op_tex_env: glTexEnvfv(c.e[0], c.e[1], f); break;
    case op_tex_gen: glTexGenfv(c.e[0], c.e[1], f); break;
    case op_tex_parameter: glTexParameterf(c.e[0], c.e[1], f[0]); break;
    case op_viewport: glViewport((GLint)f[0], (GLint)f[1], (GLsizei)f[2], (GLsizei)f[3]); break;
    case op_push_attrib: glPushAttrib(c.e[0]); break;
    case op_pop_attrib: glPopAttrib(); break;
    }
}

// Returns the first of `range` consecutive names, or 0 when none are made.
GLuint glGenLists(GLsizei range)
{
    if (gl == nullptr)
        return 0;
    if (gl_inside_begin_end())
        return 0;
    if (range < 0) {
        gl_set_error(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0)
        return 0;
    // The first run of `range` free names from 1.
    GLuint first = 1;
    // Jumps past each name in the way until the run fits. With 1, 2 and 5 taken, a range of 2
    // gives 3, while a range of 3 meets 5 and gives 6.
    for (auto it = gl->lists.lower_bound(first); it != gl->lists.end() && it->first < first + (GLuint)range;
         it = gl->lists.lower_bound(first))
        first = it->first + 1;
    for (GLuint name = first; name < first + (GLuint)range; ++name)
        gl->lists[name]; // reserved: an empty list
    return first;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    if (gl == nullptr || gl_inside_begin_end())
        return;
    if (range < 0)
        return gl_set_error(GL_INVALID_VALUE);
    // Names that do not exist are passed over without an error.
    for (GLsizei i = 0; i < range; ++i)
        gl->lists.erase(list + (GLuint)i);
}

// A name reserved by glGenLists counts as a list even before it has contents.
GLboolean glIsList(GLuint list)
{
    return gl != nullptr && gl->lists.count(list) ? GL_TRUE : GL_FALSE;
}

void glNewList(GLuint list, GLenum mode)
{
    if (gl == nullptr || gl_inside_begin_end())
        return;
    if (list == 0)
        return gl_set_error(GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)
        return gl_set_error(GL_INVALID_ENUM);
    // Lists cannot be nested while compiling; the open one carries on unharmed.
    if (gl->compiling != 0)
        return gl_set_error(GL_INVALID_OPERATION);
    gl->compiling = list;
    gl->compile_mode = mode;
    gl->compiled.clear();
}

// The list takes its new contents only now, so that a list may call the one
// it replaces.
void glEndList()
{
    if (gl == nullptr || gl_inside_begin_end())
        return;
    if (gl->compiling == 0)
        return gl_set_error(GL_INVALID_OPERATION);
    // Creates the entry if the name was never reserved. After the swap, compiled holds the old
    // contents, which the next line drops.
    gl->lists[gl->compiling].swap(gl->compiled);
    gl->compiled.clear();
    gl->compiling = 0;
}

// May be called between glBegin and glEnd, so it tests gl itself and does not use
// gl_inside_begin_end.
void glCallList(GLuint list)
{
    if (gl == nullptr || list_record(op_call_list, list))
        return;
    auto found = gl->lists.find(list);
    // An unknown name or too deep a call is ignored without an error. A list that calls itself
    // therefore runs 64 levels deep and the 65th call returns.
    if (found == gl->lists.end() || gl->call_depth >= max_nesting)
        return;
    // A copy: the list may delete or replace itself while it runs.
    std::vector<ListCommand> commands = found->second;
    bool inside_compile = gl->compiling != 0;
    ++gl->call_depth;
    // Under GL_COMPILE_AND_EXECUTE the call itself is already stored. Without this count its
    // commands would be stored too, and would run twice when the new list is called.
    if (inside_compile)
        ++replaying;
    for (const ListCommand& c : commands)
        run(c);
    if (inside_compile)
        --replaying;
    --gl->call_depth;
}
