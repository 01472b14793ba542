/*
 * Draws a lit, tumbling cube with a sphere behind it and lets the depth state decide which of them
 * shows where they overlap. Polling flips less_enabled; rendering combines that flag with the
 * values the experiments set, advances the angle, draws both shapes and presents the frame. Each
 * shape ends a named stage for the frame stepper. scene_init() has to run first, with a context
 * current, because rendering relies on the lighting and culling it enables.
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
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // With lighting on, glColor3f would have no effect without this: it makes the material follow
    // the current colour.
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

// The stages' names, by the depth function in place of GL_LESS (GL_NEVER
// first); the cube's names its test only where an experiment changed it.
static const char* const cube_names[] = {"cube with GL_NEVER",   "cube",
                                         "cube with GL_EQUAL",   "cube with GL_LEQUAL",
                                         "cube with GL_GREATER", "cube with GL_NOTEQUAL",
                                         "cube with GL_GEQUAL",  "cube with GL_ALWAYS"};
static const char* const sphere_names[] = {"sphere with GL_NEVER",   "sphere with GL_LESS",
                                           "sphere with GL_EQUAL",   "sphere with GL_LEQUAL",
                                           "sphere with GL_GREATER", "sphere with GL_NOTEQUAL",
                                           "sphere with GL_GEQUAL",  "sphere with GL_ALWAYS"};

static const char* cube_stage_name()
{
    if (!less_enabled)
        return depth_test_for_always ? "cube" : "cube with the depth test off";
    // The eight depth functions are consecutive values from GL_NEVER, so GL_LESS gives index 1,
    // "cube". Any other value in depth_function would index outside the table.
    return cube_names[depth_function - GL_NEVER];
}

static const char* sphere_stage_name()
{
    if (!less_enabled)
        return depth_test_for_always ? "sphere with GL_ALWAYS" : "sphere with the depth test off";
    return sphere_names[depth_function - GL_NEVER];
}

void scene_render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDepthFunc(less_enabled ? depth_function : GL_ALWAYS);
    // Disabling the test also stops depth writes, so the colours come out as with GL_ALWAYS but
    // the depth buffer keeps its cleared value.
    if (less_enabled || depth_test_for_always)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    spin_angle = advance_spin_angle(spin_angle, 0.3, spin_period);

    glTranslatef(0.0f, 0.0f, -100.0f);

    // The cube, then the sphere (an experiment turns the order round).
    for (int turn = 0; turn < 2; ++turn) {
        // With sphere_first false, turn 0 matches and the cube comes first; with it true, turn 0
        // falls to the sphere and turn 1 to the cube.
        if (turn == (sphere_first ? 1 : 0)) {
            glPushMatrix();
            glRotatef(spin_angle, 1.0f, 0.0f, 0.0f);
            glRotatef(spin_angle * 0.5f, 0.0f, 1.0f, 0.0f);
            glRotatef(spin_angle * 1.2f, 0.0f, 0.0f, 1.0f);
            glColor3f(0.2f, 0.4f, 0.6f);
            solid_cube(30.0);
            glPopMatrix();
            frame_stage_end(cube_stage_name());
        } else {
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, -50.0f);
            glRotatef(spin_angle, 0.0f, 1.0f, 0.0f);
            glColor3f(1.0f, 1.0f, 1.0f);
            solid_sphere(30.0);
            glPopMatrix();
            frame_stage_end(sphere_stage_name());
        }
    }

    glFlush();
    SwapBuffers(window_dc);
}
