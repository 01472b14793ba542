/*
 * Draws a tumbling cube and then a larger sphere behind it, under a depth function that Space
 * switches. The poll hook flips less_enabled, and the following render applies it to both solids.
 * The cube has to be drawn first, since under GL_ALWAYS whatever is drawn last wins.
 */
#include "depth_compare_scene.h"

#include "shell.h"

#include <GL/gl.h>

#include "frame_stepper.h"
#include "kit.h"
#include "spin_angle.h"

float spin_angle = 0.0f;
bool less_enabled = true;

void scene_init()
{
    glEnable(GL_DEPTH_TEST);
    // Under GL_ALWAYS nothing sorts a solid's own faces by depth, so culling is what keeps its
    // back faces from painting over its front.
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
        less_enabled = !less_enabled;
}

void scene_render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDepthFunc(less_enabled ? GL_LESS : GL_ALWAYS);
    spin_angle = advance_spin_angle(spin_angle, 0.3, spin_period);

    glTranslatef(0.0f, 0.0f, -100.0f);

    glPushMatrix();
    glRotatef(spin_angle, 1.0f, 0.0f, 0.0f);
    glRotatef(spin_angle * 0.5f, 0.0f, 1.0f, 0.0f);
    glRotatef(spin_angle * 1.2f, 0.0f, 0.0f, 1.0f);
    glColor3f(0.2f, 0.4f, 0.6f);
    solid_cube(30.0);
    glPopMatrix();
    frame_stage_end("cube");

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -50.0f);
    glRotatef(spin_angle, 0.0f, 1.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    solid_sphere(30.0);
    glPopMatrix();
    frame_stage_end(less_enabled ? "sphere with GL_LESS" : "sphere with GL_ALWAYS");

    glFlush();
    SwapBuffers(window_dc);
}
