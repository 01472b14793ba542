// The render step: the floor marked in the stencil buffer, the torus mirrored
// through the floor plane where the mark is, the floor blended over it at 40 %
// and the real torus above.
#include "stencil_mirror_scene.h"

#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "frame_stepper.h"
#include "kit.h"
#include "spin_angle.h"

// Corners counter-clockwise seen from above, so the floor's front face is up.
float floor_vertices[4][3] = {
    {-5.0f, 0.0f, 5.0f},
    {5.0f, 0.0f, 5.0f},
    {5.0f, 0.0f, -5.0f},
    {-5.0f, 0.0f, -5.0f},
};

float spin_angle = 0.0f;

GLenum reflection_stencil_function = GL_EQUAL;
GLenum reflection_cull_face = GL_FRONT;
float floor_alpha = 0.4f;
const char* reflection_stage_name = "reflection where stencil = 1";
const char* floor_stage_name = "floor blended over it at 40 %";

// Texture name 0 for a missing image: the default texture has no image, so
// the surface is drawn in the plain current colour.
static GLuint texture_of(const TextureImage* image)
{
    return image != NULL ? image->texture_name : 0;
}

void draw_floor()
{
    static const float floor_coords[4][2] = {{0.0f, 0.0f}, {0.0f, 4.0f}, {4.0f, 4.0f}, {4.0f, 0.0f}};
    glBindTexture(GL_TEXTURE_2D, texture_of(floor_texture));
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(floor_coords[i][0], floor_coords[i][1]);
        glVertex3fv(floor_vertices[i]);
    }
    glEnd();
}

void draw_torus()
{
    glPushMatrix();
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, (float)GL_SPHERE_MAP);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, (float)GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, texture_of(environment_texture));
    glTranslatef(0.0f, 4.0f, 0.0f);
    glRotatef(spin_angle, 1.0f, 1.0f, 0.0f);
    glRotatef(spin_angle, 0.0f, 1.0f, 0.0f);
    glRotatef(spin_angle, 0.0f, 0.0f, 1.0f);
    solid_torus(1.0, 2.0);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_S);
    glPopMatrix();
}

void scene_render()
{
    spin_angle = advance_spin_angle(spin_angle, 0.2f, spin_period);
    update_camera();
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(camera_eye[0], camera_eye[1], camera_eye[2], camera_target[0], camera_target[1], camera_target[2],
              0.0, 1.0, 0.0);

    // Stencil pass: the floor sets 1 wherever it covers, writing no colour
    // and (with the depth test off) no depth.
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, 1, 1);
    draw_floor();
    frame_stage_end("floor into the stencil buffer only");

    // Reflection pass, only where the floor is. The mirroring reverses every
    // polygon's winding, so the front faces are culled to keep the outside.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(reflection_stencil_function, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    glCullFace(reflection_cull_face);
    draw_torus();
    glCullFace(GL_BACK);
    glPopMatrix();
    glDisable(GL_STENCIL_TEST);
    frame_stage_end(reflection_stage_name);

    // Floor pass: texel colour with alpha 0.4 (GL_MODULATE) over the
    // reflection, or over black where there is none.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, floor_alpha);
    draw_floor();
    glDisable(GL_BLEND);
    frame_stage_end(floor_stage_name);

    draw_torus();
    frame_stage_end("real torus above the floor");

    glFlush();
    SwapBuffers(window_dc);
}
