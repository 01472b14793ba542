// The depth comparison's experiments: each row is one change of the
// specified values (the first row).
#include "depth_compare_scene.h"

#include "shell.h"

#include <GL/gl.h>

#include "experiments.h"

struct Experiment {
    const char* name;
    GLenum depth_function;
    bool sphere_first;
    bool depth_test_for_always;
};

// Each row holds a full set of values, so choosing one leaves nothing behind from the row before.
static const Experiment experiments[] = {
    {NULL, GL_LESS, false, true},
    {"glDepthFunc(GL_NEVER)", GL_NEVER, false, true},
    {"glDepthFunc(GL_EQUAL)", GL_EQUAL, false, true},
    {"glDepthFunc(GL_LEQUAL)", GL_LEQUAL, false, true},
    {"glDepthFunc(GL_GREATER)", GL_GREATER, false, true},
    {"glDepthFunc(GL_NOTEQUAL)", GL_NOTEQUAL, false, true},
    {"glDepthFunc(GL_GEQUAL)", GL_GEQUAL, false, true},
    {"glDepthFunc(GL_ALWAYS)", GL_ALWAYS, false, true},
    {"the sphere drawn before the cube", GL_LESS, true, true},
    {"glDisable(GL_DEPTH_TEST) in place of GL_ALWAYS", GL_LESS, false, false},
};
// Leaves out the unchanged first row: ten rows give 9, so chosen may run from 0 to 9.
static const int experiment_count = (int)(sizeof experiments / sizeof experiments[0]) - 1;
static int chosen = 0;

// These three start out equal to the first row, since scene_experiment() copies a row only when it
// is called.
GLenum depth_function = GL_LESS;
bool sphere_first = false;
bool depth_test_for_always = true;

// Moves chosen by way of next_experiment() and copies that row into the globals scene_render()
// reads on its next pass. The name returned is NULL for the unchanged row.
const char* scene_experiment(int step)
{
    chosen = next_experiment(chosen, step, experiment_count);
    const Experiment& e = experiments[chosen];
    depth_function = e.depth_function;
    sphere_first = e.sphere_first;
    depth_test_for_always = e.depth_test_for_always;
    return e.name;
}
