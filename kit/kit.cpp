// The kit's drawing: each shape keeps the display list of the size it was last
// compiled for and replays it while the size stays the same.
#include "kit.h"

#include <stddef.h>

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include "shape_mesh.h"

struct ShapeList {
    double size[2];
    GLuint list; // 0 until compiled
};

static ShapeList cube_list;
static ShapeList sphere_list;
static ShapeList torus_list;

// Replays the list when it was compiled for these sizes; otherwise starts a
// new one and returns false, so that the caller sends the geometry.
static bool replay_or_begin(ShapeList& shape, double a, double b)
{
    if (shape.list != 0 && shape.size[0] == a && shape.size[1] == b) {
        glCallList(shape.list);
        return true;
    }
    if (shape.list != 0)
        glDeleteLists(shape.list, 1);
    shape.size[0] = a;
    shape.size[1] = b;
    // Without a current context this yields 0: the shape is then drawn
    // directly (to no effect) and compiled on a later call.
    shape.list = glGenLists(1);
    if (shape.list != 0)
        glNewList(shape.list, GL_COMPILE_AND_EXECUTE);
    return false;
}

static void end_list(const ShapeList& shape)
{
    if (shape.list != 0)
        glEndList();
}

static void send_quads(const std::vector<ShapeVertex>& quads)
{
    glBegin(GL_QUADS);
    for (const ShapeVertex& vertex : quads) {
        glNormal3fv(vertex.normal);
        glVertex3fv(vertex.position);
    }
    glEnd();
}

void solid_cube(double edge)
{
    if (replay_or_begin(cube_list, edge, 0))
        return;
    send_quads(cube_quads(edge));
    end_list(cube_list);
}

void solid_sphere(double radius)
{
    static GLUquadricObj* quadric;
    if (replay_or_begin(sphere_list, radius, 0))
        return;
    if (quadric == NULL)
        quadric = gluNewQuadric();
    if (quadric != NULL) {
        gluQuadricDrawStyle(quadric, GLU_FILL);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluSphere(quadric, radius, 16, 16);
    }
    end_list(sphere_list);
}

void solid_torus(double inner_radius, double outer_radius)
{
    if (replay_or_begin(torus_list, inner_radius, outer_radius))
        return;
    send_quads(torus_quads(inner_radius, outer_radius));
    end_list(torus_list);
}
