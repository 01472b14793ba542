// The mirror's experiments: each row is one change of the specified values
// (the first row).
#include "stencil_mirror_scene.h"

#include "shell.h"

#include <GL/gl.h>

#include "experiments.h"

struct Experiment {
    const char* name;
    GLenum reflection_stencil_function;
    GLenum reflection_cull_face;
    float floor_alpha;
    const char* reflection_stage_name;
    const char* floor_stage_name;
};

// Row 0 must stay first: its NULL name is what the title code takes for no experiment.
static const Experiment experiments[] = {
    {NULL, GL_EQUAL, GL_FRONT, 0.4f, "reflection where stencil = 1", "floor blended over it at 40 %"},
    {"glStencilFunc(GL_ALWAYS, 1, 1) for the reflection", GL_ALWAYS, GL_FRONT, 0.4f,
     "reflection everywhere: the stencil test passes", "floor blended over it at 40 %"},
    {"glCullFace(GL_BACK) for the reflection", GL_EQUAL, GL_BACK, 0.4f, "reflection where stencil = 1, its inside out",
     "floor blended over it at 40 %"},
    {"glColor4f(1, 1, 1, 0) for the floor", GL_EQUAL, GL_FRONT, 0.0f, "reflection where stencil = 1",
     "floor blended over it at 0 %"},
    {"glColor4f(1, 1, 1, 0.7) for the floor", GL_EQUAL, GL_FRONT, 0.7f, "reflection where stencil = 1",
     "floor blended over it at 70 %"},
    {"glColor4f(1, 1, 1, 1) for the floor", GL_EQUAL, GL_FRONT, 1.0f, "reflection where stencil = 1",
     "floor blended over it at 100 %"},
};
// Row 0 is left out: six rows give 5, and next_experiment adds the one back.
static const int experiment_count = (int)(sizeof experiments / sizeof experiments[0]) - 1;
// Index into the table; from row 0 the first E chooses row 1.
static int chosen = 0;

const char* scene_experiment(int step)
{
    // Wraps at both ends: from 0, step -1 gives (-1 % 6 + 6) % 6 = 5, the last row; from 5, step 1
    // gives 0.
    chosen = next_experiment(chosen, step, experiment_count);
    const Experiment& e = experiments[chosen];
    // Each value is assigned for every row, so nothing of the previous experiment remains and row
    // 0 restores the specified values.
    reflection_stencil_function = e.reflection_stencil_function;
    reflection_cull_face = e.reflection_cull_face;
    floor_alpha = e.floor_alpha;
    reflection_stage_name = e.reflection_stage_name;
    floor_stage_name = e.floor_stage_name;
    return e.name;
}
