#include "cutting_plane_scene.h"

#include "shell.h"

#include <GL/gl.h>

#include "frame_stepper.h"
#include "kit.h"
#include "spin_angle.h"

float spin_angle = 0.0f;
bool cut_enabled = true;

// The cutting quad's corners in the cube's own coordinates, in the plane of
// its +z face (z = 15), counter-clockwise seen from +z, so it faces the way
// that face does; it is drawn cut_distance outside it.
static const float cut_quad[4][2] = {
    {-10.0f, -10.0f},
    {10.0f, -10.0f},
    {10.0f, 10.0f},
    {-10.0f, 10.0f},
};
static const float cube_face_z = 15.0f;

void scene_init()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// No edge detection: the flag flips on every pass while Space is held.
void scene_poll()
{
    if (key_state[VK_SPACE])
        cut_enabled = !cut_enabled;
}

// The order sphere, quad, cube matters: the quad's depth must be written
// after the sphere (which then stays visible) and before the cube's face
// (which then fails the depth test inside the quad).
void scene_render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    spin_angle = advance_spin_angle(spin_angle, 0.5, spin_period);

    glTranslatef(0.0f, 0.0f, -100.0f);

    // The sphere, then the square (an experiment turns the order round).
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == (cut_before_sphere ? 1 : 0)) {
            glPushMatrix();
            glRotatef(spin_angle, 0.0f, 1.0f, 0.0f);
            glColor3f(1.0f, 1.0f, 0.0f);
            solid_sphere(5.0);
            glPopMatrix();
            frame_stage_end("sphere");
        } else {
            glPushMatrix();
            glRotatef(spin_angle, 1.0f, 0.0f, 0.0f);
            glRotatef(spin_angle * 0.5f, 0.0f, 1.0f, 0.0f);
            glRotatef(spin_angle * 1.2f, 0.0f, 0.0f, 1.0f);
            if (cut_enabled) {
                glDrawBuffer(cut_draw_buffer);
                glNormal3f(0.0f, 0.0f, 1.0f);
                glBegin(GL_QUADS);
                for (const auto& corner : cut_quad)
                    glVertex3f(corner[0], corner[1], cube_face_z + cut_distance);
                glEnd();
                glDrawBuffer(GL_BACK);
            }
            glPopMatrix();
            frame_stage_end(cut_enabled ? square_stage_name : "no square: the cut is off");
        }
    }

    glPushMatrix();
    glRotatef(spin_angle, 1.0f, 0.0f, 0.0f);
    glRotatef(spin_angle * 0.5f, 0.0f, 1.0f, 0.0f);
    glRotatef(spin_angle * 1.2f, 0.0f, 0.0f, 1.0f);
    glDepthFunc(cube_depth_function);
    glColor3f(0.2f, 0.4f, 0.6f);
    solid_cube(30.0);
    glDepthFunc(GL_LESS);
    glPopMatrix();
    frame_stage_end(cube_stage_name);

    glFlush();
    SwapBuffers(window_dc);
}
