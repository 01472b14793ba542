// The fixture cells of gl_rules_scene.h, two grids of 5 x 4 cells of 160 x
// 150 pixels, each cell with its own viewport and an orthographic view of
// [-1, 1] unless it says otherwise.
#include "gl_rules_scene.h"

#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "kit.h"

float spin_angle = 0.0f;
int cells_grid = 0;

static GLuint outer_list, inner_list, replaying_list;
static GLuint texture;

static const float corner_colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

static void cell(int index)
{
    glViewport((index % 5) * 160, (index / 5) * 150, 160, 150);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A primitive of points, vertex i in corner colour first + i: flat shading
// shows which vertex each of its triangles takes.
static void coloured_points(GLenum mode, const float (*points)[2], int count, int first = 0)
{
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
        glColor3fv(corner_colours[(first + i) % 6]);
        glVertex2f(points[i][0], points[i][1]);
    }
    glEnd();
}

// Vertices on a circle, each with its own colour.
static void coloured_vertices(GLenum mode, int count)
{
    static const float points[8][2] = {{-0.9f, -0.8f}, {-0.5f, 0.8f}, {-0.1f, -0.7f}, {0.2f, 0.9f},
                                       {0.5f, -0.8f},  {0.9f, 0.7f},  {0.95f, -0.2f}, {0.0f, 0.0f}};
    coloured_points(mode, points, count);
}

static void flat_cells()
{
    glShadeModel(GL_FLAT);
    cell(0);
    coloured_vertices(GL_TRIANGLES, 6);
    cell(1);
    coloured_vertices(GL_TRIANGLE_STRIP, 6);
    cell(3);
    glBegin(GL_QUADS);
    const float quad[8][2] = {{-0.9f, -0.9f}, {-0.1f, -0.9f}, {-0.1f, 0.9f}, {-0.9f, 0.9f},
                              {0.1f, -0.9f},  {0.9f, -0.9f},  {0.9f, 0.9f},  {0.1f, 0.9f}};
    for (int i = 0; i < 8; ++i) {
        glColor3fv(corner_colours[i % 6]);
        glVertex2f(quad[i][0], quad[i][1]);
    }
    glEnd();
    cell(4);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 8; ++i) {
        glColor3fv(corner_colours[i % 6]);
        glVertex2f(-0.9f + (i / 2) * 0.6f, i % 2 == 0 ? -0.9f : 0.9f);
    }
    glEnd();
    cell(2);
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(1, 1, 1);
    glVertex2f(0, -0.9f);
    for (int i = 0; i < 5; ++i) {
        glColor3fv(corner_colours[i]);
        glVertex2f(-0.9f + i * 0.45f, 0.8f - (i % 2) * 0.3f);
    }
    glEnd();
    cell(5);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 5; ++i) {
        glColor3fv(corner_colours[(i + 2) % 6]);
        static const float pentagon[5][2] = {{0, 0.9f}, {-0.9f, 0.2f}, {-0.5f, -0.9f}, {0.5f, -0.9f}, {0.9f, 0.2f}};
        glVertex2f(pentagon[i][0], pentagon[i][1]);
    }
    glEnd();
    glShadeModel(GL_SMOOTH);
}

// The cell's perspective view of the origin from (0, eye_y, eye_z).
static void perspective_view(int index, double view_angle, double near_plane, double eye_y, double eye_z)
{
    cell(index);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view_angle, 160.0 / 150.0, near_plane, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, eye_y, eye_z, 0, 0, 0, 0, 1, 0);
}

static void perspective_cell(int index)
{
    perspective_view(index, 40.0, 1.0, 1.0, 5.0);
}

// Lit spheres: a local light with attenuation placed under a translation, a
// spot light, and a scaled sphere with GL_NORMALIZE.
static void lit_cells()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    glDisable(GL_LIGHT0);
    const float white[4] = {1, 1, 1, 1}, red[4] = {0.8f, 0.2f, 0.1f, 1}, grey[4] = {0.1f, 0.1f, 0.1f, 1};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    glLightfv(GL_LIGHT1, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);

    perspective_cell(6);
    glPushMatrix();
    glTranslatef(1.5f, 1.0f, 1.0f);
    const float local[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT1, GL_POSITION, local); // at (1.5, 1, 1) in the world
    glPopMatrix();
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.2f);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    solid_sphere(1.2);

    perspective_cell(7);
    const float above[4] = {0, 3, 1, 1}, down[3] = {0, -1, -0.3f};
    glLightfv(GL_LIGHT1, GL_POSITION, above);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, down);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 25.0f);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 8.0f);
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.0f);
    solid_sphere(1.2);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 180.0f);

    perspective_cell(8);
    const float side[4] = {-1, 1, 1, 0};
    glLightfv(GL_LIGHT1, GL_POSITION, side);
    glEnable(GL_NORMALIZE);
    glScalef(2.0f, 2.0f, 2.0f);
    solid_sphere(0.6);
    glDisable(GL_NORMALIZE);

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

static void quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

static void list_cells()
{
    // The outer list calls the inner one by name, made after it; it runs
    // when called, not when compiled. A list compiled while it runs holds the
    // call alone: replayed, it moves the squares once more, not twice.
    cell(9);
    glNewList(replaying_list, GL_COMPILE_AND_EXECUTE);
    glCallList(outer_list);
    glEndList();
    glCallList(replaying_list);
    cell(10);
    glDeleteLists(inner_list, 1);
    glCallList(outer_list); // only the outer list's own square
    glNewList(inner_list, GL_COMPILE);
    glColor3f(0.2f, 0.9f, 0.3f);
    quad(-0.3f, -0.3f, 0.9f, 0.9f);
    glEndList();

    // Clockwise fronts, front faces culled: only the clockwise square is drawn.
    cell(11);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glColor3f(1, 0.5f, 0);
    quad(-0.9f, -0.9f, -0.1f, 0.9f);                 // counter-clockwise: back, kept
    glBegin(GL_TRIANGLES);
    glVertex2f(0.1f, -0.9f);
    glVertex2f(0.5f, 0.9f);
    glVertex2f(0.9f, -0.9f);                           // clockwise: front, culled
    glEnd();
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

static void fragment_cells()
{
    // Depth: cleared to 0 in the cell's scissor, GL_GREATER, in a depth range.
    cell(12);
    glEnable(GL_SCISSOR_TEST);
    glScissor(2 * 160, 2 * 150, 160, 150);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthRange(0.25, 0.75);
    glColor3f(0.9f, 0.9f, 0.2f);
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.9f, -0.9f, 0.9f);
    glVertex3f(0.9f, -0.9f, -0.9f);
    glVertex3f(0.0f, 0.9f, 0.0f);
    glEnd();
    glColor3f(0.2f, 0.4f, 1.0f);
    quad(-0.5f, -0.5f, 0.5f, 0.5f); // z 0: over the triangle where it is nearer
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);

    // Stencil: overlapping squares incrementing, then a decrement, an invert
    // where the count is 2, and the colour where it ends at 1.
    cell(13);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    quad(-0.9f, -0.9f, 0.3f, 0.3f);
    quad(-0.3f, -0.3f, 0.9f, 0.9f);
    quad(-0.6f, -0.6f, 0.6f, 0.6f);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    quad(0.0f, -0.9f, 0.9f, 0.0f);
    glStencilFunc(GL_EQUAL, 2, 0x03);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    quad(-0.9f, 0.0f, 0.0f, 0.9f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor3f(1, 1, 1);
    quad(-1, -1, 1, 1);
    glDisable(GL_STENCIL_TEST);

    // Alpha test on a smooth alpha ramp, then a blend over it.
    cell(14);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_QUADS);
    glColor4f(1, 0.2f, 0.2f, 0);
    glVertex2f(-0.9f, -0.9f);
    glColor4f(1, 0.2f, 0.2f, 1);
    glVertex2f(0.9f, -0.9f);
    glVertex2f(0.9f, 0.9f);
    glColor4f(1, 0.2f, 0.2f, 0);
    glVertex2f(-0.9f, 0.9f);
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    glColor4f(0.3f, 0.6f, 0.9f, 1);
    quad(-0.5f, -0.5f, 0.5f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);

    // Only green written.
    cell(15);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
    glColor3f(1, 0.7f, 1);
    quad(-0.9f, -0.9f, 0.9f, 0.9f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

static void texture_cells()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum modes[3] = {GL_DECAL, GL_REPLACE, GL_MODULATE};
    for (int i = 0; i < 3; ++i) {
        cell(16 + i);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLint)modes[i]);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(1.0f + i, 1.0f + i, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        glBegin(GL_QUADS);
        glColor4f(0.2f, 0.9f, 0.4f, 0.6f);
        glTexCoord2f(0, 0);
        glVertex2f(-0.9f, -0.9f);
        glColor4f(0.9f, 0.2f, 0.4f, 0.6f);
        glTexCoord2f(1, 0);
        glVertex2f(0.9f, -0.9f);
        glTexCoord2f(1, 1);
        glVertex2f(0.9f, 0.9f);
        glColor4f(0.2f, 0.9f, 0.4f, 0.6f);
        glTexCoord2f(0, 1);
        glVertex2f(-0.9f, 0.9f);
        glEnd();
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);

    // A small image drawn at twice its size from a raster position.
    cell(19);
    static unsigned char image[6 * 5 * 3];
    for (int i = 0; i < 6 * 5; ++i) {
        image[i * 3] = (unsigned char)(i * 8);
        image[i * 3 + 1] = (unsigned char)(255 - i * 8);
        image[i * 3 + 2] = (unsigned char)((i % 3) * 120);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelZoom(8.0f, 6.0f);
    glRasterPos2f(-0.5f, -0.4f);
    glDrawPixels(6, 5, GL_RGB, GL_UNSIGNED_BYTE, image);
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The second grid.

// Face culling, a cell per primitive kind: its shape has triangles (quads)
// of both windings, those of a strip, a fan or a quad strip folding back
// over their neighbours, drawn flat so that each piece shows its colour. The
// cell's six views, 53 x 75 pixels: counter-clockwise fronts in the top row,
// clockwise ones in the bottom row; by column back faces culled, front faces
// culled, then none culled (top) and both culled (bottom).
static void culled_views(int index, void (*shape)())
{
    cell(index);
    glShadeModel(GL_FLAT);
    static const GLenum culls[6] = {GL_BACK, GL_FRONT, GL_NONE, GL_BACK, GL_FRONT, GL_FRONT_AND_BACK};
    for (int v = 0; v < 6; ++v) {
        glViewport((index % 5) * 160 + (v % 3) * 53, (index / 5) * 150 + (v < 3 ? 75 : 0), 53, 75);
        glFrontFace(v < 3 ? GL_CCW : GL_CW);
        if (culls[v] == GL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(culls[v]);
        }
        shape();
    }
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
}

// Counter-clockwise (top left, bottom right) and clockwise triangles.
static void culled_triangles()
{
    static const float points[12][2] = {{-0.9f, 0.1f}, {-0.1f, 0.1f},  {-0.5f, 0.9f},  {0.1f, 0.1f},
                                        {0.5f, 0.9f},  {0.9f, 0.1f},   {-0.9f, -0.9f}, {-0.5f, -0.1f},
                                        {-0.1f, -0.9f}, {0.1f, -0.9f}, {0.9f, -0.9f},  {0.5f, -0.1f}};
    coloured_points(GL_TRIANGLES, points, 12, 1);
}

// Pairs bottom, top, then top, bottom: a twist after the third triangle, so
// three clockwise triangles, then three counter-clockwise ones (even and odd
// both ways).
static void culled_strip()
{
    static const float points[8][2] = {{-0.9f, -0.9f}, {-0.9f, 0.9f}, {-0.3f, -0.9f}, {-0.3f, 0.8f},
                                       {0.3f, 0.9f},   {0.3f, -0.8f}, {0.9f, 0.9f},   {0.9f, -0.9f}};
    coloured_points(GL_TRIANGLE_STRIP, points, 8);
}

// Three clockwise triangles about the bottom vertex, then two turning back.
static void culled_fan()
{
    static const float points[7][2] = {{0.0f, -0.9f}, {-0.9f, 0.2f}, {-0.6f, 0.9f}, {-0.1f, 0.9f},
                                       {0.9f, -0.2f}, {0.9f, 0.6f},  {0.4f, 0.95f}};
    coloured_points(GL_TRIANGLE_FAN, points, 7);
}

// A counter-clockwise quad on the left, a clockwise one on the right.
static void culled_quads()
{
    static const float points[8][2] = {{-0.9f, -0.9f}, {-0.1f, -0.7f}, {-0.2f, 0.9f}, {-0.8f, 0.6f},
                                       {0.1f, -0.8f},  {0.3f, 0.9f},   {0.9f, 0.7f},  {0.8f, -0.9f}};
    coloured_points(GL_QUADS, points, 8);
}

// A clockwise quad, a counter-clockwise one folding back inside it, and a
// clockwise one going on to the right.
static void culled_quad_strip()
{
    static const float points[8][2] = {{-0.9f, -0.9f}, {-0.9f, 0.9f}, {-0.1f, -0.9f}, {-0.1f, 0.9f},
                                       {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.9f, -0.6f},  {0.9f, 0.7f}};
    coloured_points(GL_QUAD_STRIP, points, 8);
}

// A counter-clockwise pentagon on the left, a clockwise hexagon on the right.
static void culled_polygons()
{
    static const float pentagon[5][2] = {
        {-0.5f, 0.9f}, {-0.9f, 0.2f}, {-0.75f, -0.9f}, {-0.25f, -0.9f}, {-0.1f, 0.2f}};
    static const float hexagon[6][2] = {{0.5f, 0.9f}, {0.9f, 0.4f},   {0.9f, -0.4f},
                                        {0.5f, -0.9f}, {0.1f, -0.4f}, {0.1f, 0.4f}};
    coloured_points(GL_POLYGON, pentagon, 5, 2);
    coloured_points(GL_POLYGON, hexagon, 6, 4);
}

static void culling_cells()
{
    culled_views(0, culled_triangles);
    culled_views(1, culled_strip);
    culled_views(2, culled_fan);
    culled_views(3, culled_quads);
    culled_views(4, culled_quad_strip);
    culled_views(5, culled_polygons);
}

// A sphere of radius 0.6 a little right of the view's middle, seen from
// close by with a wide view, so that the direction to the eye changes much
// over it and differs much from the infinite viewer's (0, 0, 1).
static void near_sphere_cell(int index)
{
    perspective_view(index, 60.0, 0.5, 0.4, 1.7);
}

static void sphere_at(float x)
{
    glPushMatrix();
    glTranslatef(x, 0, 0);
    solid_sphere(0.6);
    glPopMatrix();
}

static void light_colours(GLenum light, const float* ambient, const float* diffuse, const float* specular)
{
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
}

static void light_attenuation(GLenum light, float constant, float linear, float quadratic)
{
    glLightf(light, GL_CONSTANT_ATTENUATION, constant);
    glLightf(light, GL_LINEAR_ATTENUATION, linear);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic);
}

// Specular light: a directional light's highlight under the infinite viewer
// and the same under the local viewer; a local light near the sphere with
// all three attenuation factors, its specular colour not its diffuse one; a
// spot light (the last of the eight) whose cone's edge crosses the sphere,
// attenuated, beside a dim directional one.
static void specular_cells()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const float none[4] = {0, 0, 0, 1}, dim[4] = {0.12f, 0.1f, 0.15f, 1};
    const float grey[4] = {0.45f, 0.45f, 0.45f, 1}, warm[4] = {1.0f, 0.9f, 0.6f, 1};
    const float blue[4] = {0.2f, 0.35f, 0.8f, 1}, shine[4] = {0.9f, 0.9f, 0.9f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    glMaterialfv(GL_FRONT, GL_SPECULAR, shine);
    glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
    light_colours(GL_LIGHT1, none, grey, warm);
    light_attenuation(GL_LIGHT1, 1, 0, 0);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 180.0f);
    const float upper_left[4] = {-1.0f, 1.0f, 1.5f, 0};
    for (int local = 0; local < 2; ++local) {
        near_sphere_cell(6 + local);
        glLightfv(GL_LIGHT1, GL_POSITION, upper_left);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, local);
        sphere_at(0.35f);
    }
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);

    // The lit side 1.5 to 2.3 from the light: each pair of factors swapped
    // changes the attenuation there by a sixth or more.
    near_sphere_cell(8);
    const float near_light[4] = {1.2f, 1.0f, 1.4f, 1}, pale[4] = {1.0f, 0.9f, 0.7f, 1};
    const float sky[4] = {0.4f, 0.6f, 1.0f, 1}, white[4] = {0.9f, 0.9f, 0.9f, 1};
    light_colours(GL_LIGHT1, dim, pale, sky);
    light_attenuation(GL_LIGHT1, 0.1f, 0.5f, 0.2f);
    glLightfv(GL_LIGHT1, GL_POSITION, near_light);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 12.0f);
    sphere_at(0.0f);
    light_attenuation(GL_LIGHT1, 1, 0, 0);
    glDisable(GL_LIGHT1);

    near_sphere_cell(9);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT7);
    const float left[4] = {-1, 0, 0.3f, 0}, dark_red[4] = {0.35f, 0.05f, 0.05f, 1};
    light_colours(GL_LIGHT0, none, dark_red, none);
    glLightfv(GL_LIGHT0, GL_POSITION, left);
    const float above[4] = {0, 1.6f, 1.0f, 1}, towards[3] = {0.25f, -1.6f, -1.0f};
    light_colours(GL_LIGHT7, dim, pale, sky);
    glLightfv(GL_LIGHT7, GL_POSITION, above);
    glLightfv(GL_LIGHT7, GL_SPOT_DIRECTION, towards);
    glLightf(GL_LIGHT7, GL_SPOT_CUTOFF, 20.0f);
    glLightf(GL_LIGHT7, GL_SPOT_EXPONENT, 15.0f);
    light_attenuation(GL_LIGHT7, 0.5f, 0.0f, 0.3f);
    sphere_at(0.0f);
    glDisable(GL_LIGHT7);
    glDisable(GL_LIGHT0);

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

void scene_init()
{
    glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
    // An RGBA checker with see-through squares, nearest texels.
    static unsigned char texels[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* t = &texels[(y * 8 + x) * 4];
            bool odd = ((x / 2) + (y / 2)) % 2 != 0;
            t[0] = odd ? 250 : 30;
            t[1] = (unsigned char)(x * 30);
            t[2] = (unsigned char)(y * 30);
            t[3] = odd ? 255 : 64;
        }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    outer_list = glGenLists(3);
    inner_list = outer_list + 1;
    replaying_list = outer_list + 2;
    glNewList(outer_list, GL_COMPILE);
    glTranslatef(0.1f, 0.0f, 0.0f);
    glColor3f(0.9f, 0.3f, 0.3f);
    quad(-0.9f, -0.9f, 0.3f, 0.3f);
    glCallList(inner_list);
    glEndList();
    glNewList(inner_list, GL_COMPILE);
    glColor3f(0.2f, 0.9f, 0.3f);
    quad(-0.3f, -0.3f, 0.9f, 0.9f);
    glEndList();
}

void scene_render()
{
    glViewport(0, 0, 800, 600);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (cells_grid == 0) {
        flat_cells();
        lit_cells();
        list_cells();
        fragment_cells();
        texture_cells();
    } else {
        culling_cells();
        specular_cells();
    }
    glViewport(0, 0, 800, 600); // the whole window for the buffer views
    glFlush();
    SwapBuffers(window_dc);
}
