/*
 * Draws the pictures that the render tests expect, with fixed-function GL calls in whatever
 * context is current. The two depth scenes' stage functions open that context themselves through
 * reference_begin_depth_scene and leave it open for the caller to read, while
 * reference_mirror_stages needs a context and a camera already in place. Stages accumulate: `last`
 * says how far the frame is built, and each shape is drawn at the origin of the modelview matrix
 * prepared for it. State changed for one stage is put back before the next, since the later stages
 * rely on it.
 */
#include "reference_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <math.h>

const double pi = 3.14159265358979323846;

void reference_projection_matrix(double width, double height, double m[16])
{
    // With these planes m[10] is about -1.002 and m[14] about -2.002. A point at z = -1 gets clip
    // z -1 and w 1, so depth -1; one at z = -1000 gets 1000 and 1000, so depth 1.
    const double near_plane = 1.0, far_plane = 1000.0;
    // Cotangent of half the field of view: 1 / tan(27 degrees) is about 1.963, and at 800 x 600
    // m[0] becomes about 1.472, so that a cube does not look stretched.
    double f = 1.0 / tan(54.0 / 2 * pi / 180.0);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = f / (width / height);
    m[5] = f;
    m[10] = (far_plane + near_plane) / (near_plane - far_plane);
    // Column 2, row 3: it makes w equal to -z, which gives the perspective division.
    m[11] = -1;
    m[14] = 2 * far_plane * near_plane / (near_plane - far_plane);
}

void reference_projection(double width, double height)
{
    double m[16];
    reference_projection_matrix(width, height, m);
    glViewport(0, 0, (GLsizei)width, (GLsizei)height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m);
    // Leaves the modelview selected and at identity; the translations and rotations that follow in
    // the other functions depend on it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void reference_lighting()
{
    static const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    // GL takes the vector towards the light, so +z here means light travelling along -z; the
    // fourth component 0 makes it directional.
    static const float along_minus_z[4] = {0, 0, 1, 0}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // With no ambient part in the light itself, only the global 0.2 remains: a face turned away
    // from the light in colour (0.2, 0.4, 0.6) shows (0.04, 0.08, 0.12).
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    // Given with the identity modelview: a direction in eye coordinates.
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, along_minus_z);
    glPopMatrix();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
}

void reference_material(float r, float g, float b)
{
    const float colour[4] = {r, g, b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

void reference_cube(double edge)
{
    // An edge of 30 gives faces at 15 from the centre, the figure reference_cut_square builds on.
    const float h = (float)(edge / 2);
    // Per face: the normal's axis and sign; corners run counter-clockwise
    // seen from outside.
    struct Face {
        float n[3];
        float corner[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}},
        {{0, 0, -1}, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}},
        {{1, 0, 0}, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}},
        {{-1, 0, 0}, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}},
        {{0, 1, 0}, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}},
        {{0, -1, 0}, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        for (const auto& c : face.corner) {
            glNormal3fv(face.n);
            glVertex3fv(c);
        }
    }
    glEnd();
}

void reference_sphere(double radius)
{
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluSphere(quadric, radius, 16, 16);
    gluDeleteQuadric(quadric);
}

void reference_torus(double tube_radius, double centre_radius)
{
    const int rings = 15, sides = 8;
    glBegin(GL_QUADS);
    for (int ring = 0; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            // Around the axis first, then round the tube: counter-clockwise
            // seen from outside the tube.
            const int corner[4][2] = {{ring, side}, {ring + 1, side}, {ring + 1, side + 1}, {ring, side + 1}};
            for (const auto& c : corner) {
                // The modulo closes the surface without a crack: for ring 14 the far corners have
                // index 15, which becomes 0 and gives exactly the coordinates that ring 0 starts
                // from.
                double around = 2 * pi * (c[0] % rings) / rings;
                double tube = 2 * pi * (c[1] % sides) / sides;
                // For tube radius 1 and centre radius 2 this runs from 3 on the outer side (tube
                // angle 0) to 1 on the inner side (half a turn).
                double from_axis = centre_radius + tube_radius * cos(tube);
                glNormal3f((float)(cos(tube) * cos(around)), (float)(cos(tube) * sin(around)), (float)sin(tube));
                glVertex3f((float)(from_axis * cos(around)), (float)(from_axis * sin(around)),
                           (float)(tube_radius * sin(tube)));
            }
        }
    }
    glEnd();
}

void reference_begin_depth_scene()
{
    // Has to come first: everything below sets state in the context that is current.
    reference_begin();
    reference_projection(800, 600);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    reference_lighting();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // This translation stays on the matrix as the common base; the stages push and pop above it.
    glTranslated(0, 0, -100);
}

void reference_tumble(float angle)
{
    // Each call multiplies on the right, so a vertex is turned about z first and about x last. An
    // angle of 100 gives turns of 100, 50 and 120 degrees.
    glRotatef(angle, 1, 0, 0);
    glRotatef(angle * 0.5f, 0, 1, 0);
    glRotatef(angle * 1.2f, 0, 0, 1);
}

void reference_cut_square(float distance, bool into_colour)
{
    // The default distance puts the square at z = 15.1, just in front of the cube's face at 15.
    // Under GL_LESS, cube pixels behind it then fail the depth test and leave a hole.
    const float z = 15.0f + distance;
    if (!into_colour)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-10, -10, z);
    glVertex3f(10, -10, z);
    glVertex3f(10, 10, z);
    glVertex3f(-10, 10, z);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void reference_depth_compare_stages(int last, float angle, const DepthCompareDrawing& drawing)
{
    reference_begin_depth_scene();
    // Switching the test off also stops depth writes, so whatever is drawn last wins and the depth
    // buffer keeps its cleared value.
    if (!drawing.depth_test)
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(drawing.depth_function);
    for (int stage = 1; stage <= last && stage <= 2; ++stage) {
        glPushMatrix();
        // Chooses the cube for stage 1 and the sphere for stage 2; sphere_first flips both.
        if ((stage == 1) != drawing.sphere_first) {
            reference_tumble(angle);
            reference_material(0.2f, 0.4f, 0.6f);
            reference_cube(30);
        } else {
            // The sphere's front reaches z = -120 while a tumbled cube's corner can reach about
            // -126, so the two can overlap in depth and the depth function decides.
            glTranslated(0, 0, -50);
            glRotatef(angle, 0, 1, 0);
            reference_material(1, 1, 1);
            reference_sphere(30);
        }
        glPopMatrix();
    }
}

void reference_cutting_plane_stages(int last, float angle, bool cut, const CuttingPlaneDrawing& drawing)
{
    reference_begin_depth_scene();
    for (int stage = 1; stage <= last && stage <= 2; ++stage) {
        glPushMatrix();
        // The same choice as in the depth comparison. Without `cut` the square's stage still
        // counts but draws nothing.
        if ((stage == 1) != drawing.square_first) {
            glRotatef(angle, 0, 1, 0);
            reference_material(1, 1, 0);
            // Radius 5 lies wholly inside the cube, so once the cube is drawn the sphere shows
            // only through the hole.
            reference_sphere(5);
        } else if (cut) {
            reference_tumble(angle);
            // Drawn into the colours, the square takes the sphere's yellow,
            // the colour current at that point of the frame.
            if (drawing.square_into_colour)
                reference_material(1, 1, 0);
            reference_cut_square(drawing.square_distance, drawing.square_into_colour);
        }
        glPopMatrix();
    }
    if (last >= 3) {
        // The same tumble as the square's, which keeps the square parallel to the cube's face. No
        // push is needed, as nothing is drawn afterwards.
        reference_tumble(angle);
        glDepthFunc(drawing.cube_depth_function);
        reference_material(0.2f, 0.4f, 0.6f);
        reference_cube(30);
        glDepthFunc(GL_LESS);
    }
}

void reference_mirror_torus(unsigned texture, float spin, unsigned* list)
{
    glPushMatrix();
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sphere-map coordinates are generated when the list is replayed, from the matrix of that
    // moment, so one list serves both the mirrored and the upright torus.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTranslatef(0, 4, 0);
    glRotatef(spin, 1, 1, 0);
    glRotatef(spin, 0, 1, 0);
    glRotatef(spin, 0, 0, 1);
    if (*list == 0) {
        *list = glGenLists(1);
        // GL_COMPILE records without drawing; the call below draws on the first use as well.
        glNewList(*list, GL_COMPILE);
        reference_torus(1.0, 2.0);
        glEndList();
    }
    glCallList(*list);
    // Generation must be off again before mirror_floor, which gives its own texture coordinates.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPopMatrix();
}

static void mirror_floor(unsigned texture)
{
    // Each row holds s, t, x, y, z. The corners run counter-clockwise seen from above, so with
    // back faces culled the floor shows only from that side.
    static const float corners[4][5] = {{0, 0, -5, 0, 5}, {0, 4, 5, 0, 5}, {4, 4, 5, 0, -5}, {4, 0, -5, 0, -5}};
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        glTexCoord2f(c[0], c[1]);
        glVertex3f(c[2], c[3], c[4]);
    }
    glEnd();
}

void reference_mirror_stages(int last, unsigned floor_texture, unsigned environment_texture, float spin,
                             unsigned* torus_list, const MirrorDrawing& drawing)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);

    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Every floor pixel becomes 1 over the cleared 0, whatever the tests say.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    mirror_floor(floor_texture);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (last >= 2) {
        // In a fresh context the depth test is off until here, so the first floor wrote no depth.
        // Had it done so, the mirrored torus beneath it would be hidden.
        glEnable(GL_DEPTH_TEST);
        glStencilFunc(drawing.reflection_stencil_function, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glPushMatrix();
        // The torus centre moves from y = 4 to y = -4; reaching at most 3 from there, the
        // reflection stays below the floor.
        glScalef(1, -1, 1);
        glCullFace(drawing.reflection_cull_face); // the mirroring turns every face's winding round
        reference_mirror_torus(environment_texture, spin, torus_list);
        glCullFace(GL_BACK);
        glPopMatrix();
    }
    glDisable(GL_STENCIL_TEST);
    if (last >= 3) {
        glEnable(GL_BLEND);
        // With alpha 0.4 and an opaque texture, a pixel becomes 0.4 of the floor plus 0.6 of the
        // reflection.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, drawing.floor_alpha);
        mirror_floor(floor_texture);
        glDisable(GL_BLEND);
    }
    // The current colour still carries the floor's alpha, which has no effect on the torus because
    // blending is off.
    if (last >= 4)
        reference_mirror_torus(environment_texture, spin, torus_list);
}

float reference_spin(int frames, double step)
{
    // Adding step by step keeps the rounding of every frame, which frames * step would not. No
    // period is taken off, and zero frames give 0.
    float angle = 0.0f;
    for (int i = 0; i < frames; ++i)
        angle = (float)(angle + step);
    return angle;
}
