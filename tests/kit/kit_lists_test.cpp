// The kit's display lists, in a real GL context made by the shell: each shape
// compiles its list on its first call and replays it on later calls with the
// same size, without sending its geometry again. glGenLists, glNewList,
// glCallList, glBegin and gluSphere are wrapped by the linker to count them.
#include "shell.h"
#include "opengl_pixel_format.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "check.h"
#include "kit.h"

static std::vector<GLuint> generated;
static int new_lists, begins, spheres;
static std::vector<GLuint> called;

extern "C" GLuint __real_glGenLists(GLsizei range);
extern "C" GLuint __wrap_glGenLists(GLsizei range)
{
    GLuint first = __real_glGenLists(range);
    generated.push_back(first);
    return first;
}
extern "C" void __real_glNewList(GLuint list, GLenum mode);
extern "C" void __wrap_glNewList(GLuint list, GLenum mode)
{
    ++new_lists;
    __real_glNewList(list, mode);
}
extern "C" void __real_glCallList(GLuint list);
extern "C" void __wrap_glCallList(GLuint list)
{
    called.push_back(list);
    __real_glCallList(list);
}
extern "C" void __real_glBegin(GLenum mode);
extern "C" void __wrap_glBegin(GLenum mode)
{
    ++begins;
    __real_glBegin(mode);
}
extern "C" void __real_gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);
extern "C" void __wrap_gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks)
{
    ++spheres;
    CHECK_MSG(slices == 16 && stacks == 16, "sphere of %d slices and %d stacks", slices, stacks);
    __real_gluSphere(quadric, radius, slices, stacks);
}

const char window_title[] = "kit lists test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

struct Shape {
    const char* name;
    void (*draw)();
    int begins_when_compiled; // glBegin calls the kit makes itself (GLU's are not counted)
    int spheres_when_compiled;
};

static const Shape shapes[] = {
    {"solid_cube(30)", [] { solid_cube(30.0); }, 1, 0},
    {"solid_sphere(30)", [] { solid_sphere(30.0); }, 0, 1},
    {"solid_torus(1, 2)", [] { solid_torus(1.0, 2.0); }, 1, 0},
};

static void test_init()
{
    std::vector<GLuint> lists;
    for (const Shape& shape : shapes) {
        generated.clear();
        called.clear();
        new_lists = begins = spheres = 0;
        for (int frame = 0; frame < 4; ++frame)
            shape.draw();
        bool one_list = generated.size() == 1 && new_lists == 1 && generated[0] != 0;
        CHECK_MSG(one_list, "%s drawn 4 times: %zu lists made, %d compiled", shape.name, generated.size(), new_lists);
        if (!one_list)
            continue;
        GLuint list = generated[0];
        CHECK_MSG(glIsList(list), "%s: list %u does not exist", shape.name, list);
        CHECK_MSG(called == std::vector<GLuint>(3, list), "%s: %zu replays of its list, expected 3", shape.name,
                  called.size());
        CHECK_MSG(begins == shape.begins_when_compiled && spheres == shape.spheres_when_compiled,
                  "%s: the geometry was sent %d times (%d GLU spheres)", shape.name,
                  begins + spheres, spheres);
        lists.push_back(list);
    }
    // Three lists, one a shape, all of them still there after the others were drawn.
    CHECK(lists.size() == 3 && lists[0] != lists[1] && lists[1] != lists[2] && lists[0] != lists[2]);
    for (GLuint list : lists)
        CHECK_MSG(glIsList(list), "list %u is gone", list);
    CHECK(glGetError() == GL_NO_ERROR);
    key_state[VK_ESCAPE] = 1;
}

static void test_render()
{
    SwapBuffers(window_dc);
}

const SceneHooks scene_hooks = {test_init, NULL, test_render, NULL, NULL, NULL};

int main()
{
    shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW);
    return check_finish();
}
