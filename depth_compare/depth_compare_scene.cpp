#include "depth_compare_scene.h"

#include "shell.h"

#include <GL/gl.h>
#include <stdio.h>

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

// The depth test of this frame in a stage's name: "GL_LESS", or what an
// experiment put in its place.
static const char* depth_test_words()
{
    static const char* const functions[] = {"GL_NEVER", "GL_LESS",     "GL_EQUAL",  "GL_LEQUAL",
                                            "GL_GREATER", "GL_NOTEQUAL", "GL_GEQUAL", "GL_ALWAYS"};
    if (!less_enabled && !depth_test_for_always)
        return "the depth test off";
    GLenum function = less_enabled ? depth_function : GL_ALWAYS;
    return function >= GL_NEVER && function <= GL_ALWAYS ? functions[function - GL_NEVER] : "?";
}

// The stages' names: the depth test in them only where an experiment
// changed it from the specified one.
static const char* cube_stage_name()
{
    static char name[48];
    bool as_specified = less_enabled ? depth_function == GL_LESS : depth_test_for_always;
    snprintf(name, sizeof name, as_specified ? "cube" : "cube with %s", depth_test_words());
    return name;
}

static const char* sphere_stage_name()
{
    static char name[48];
    snprintf(name, sizeof name, "sphere with %s", depth_test_words());
    return name;
}

void scene_render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDepthFunc(less_enabled ? depth_function : GL_ALWAYS);
    if (less_enabled || depth_test_for_always)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    spin_angle = advance_spin_angle(spin_angle, 0.3, spin_period);

    glTranslatef(0.0f, 0.0f, -100.0f);

    // The cube, then the sphere (an experiment turns the order round).
    for (int turn = 0; turn < 2; ++turn) {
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
