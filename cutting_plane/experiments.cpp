// The cutting plane's experiments: each row is one change of the specified
// values (the first row).
#include "cutting_plane_scene.h"

#include "shell.h"

#include <GL/gl.h>

#include "experiments.h"

// One full setting of the scene: each row carries every value, so choosing a row leaves nothing
// over from the row before.
struct Experiment {
    const char* name;
    float cut_distance;
    GLenum cut_draw_buffer;
    GLenum cube_depth_function;
    bool cut_before_sphere;
    const char* square_stage_name;
    const char* cube_stage_name;
};

// Row 0 has a NULL name and holds the specified values; each later row changes one of them.
static const Experiment experiments[] = {
    {NULL, 0.1f, GL_NONE, GL_LESS, false, "square into the depth buffer only", "cube"},
    {"the square 0.05 outside the face", 0.05f, GL_NONE, GL_LESS, false,
     "square 0.05 outside the face, into the depth buffer only", "cube"},
    {"the square 0.01 outside the face", 0.01f, GL_NONE, GL_LESS, false,
     "square 0.01 outside the face, into the depth buffer only", "cube"},
    {"the square 0 outside the face", 0.0f, GL_NONE, GL_LESS, false,
     "square 0 outside the face, into the depth buffer only", "cube"},
    {"the square 1 outside the face", 1.0f, GL_NONE, GL_LESS, false,
     "square 1 outside the face, into the depth buffer only", "cube"},
    {"the square 5 outside the face", 5.0f, GL_NONE, GL_LESS, false,
     "square 5 outside the face, into the depth buffer only", "cube"},
    {"glDepthFunc(GL_LEQUAL) for the cube", 0.1f, GL_NONE, GL_LEQUAL, false, "square into the depth buffer only",
     "cube with GL_LEQUAL"},
    {"glDrawBuffer(GL_BACK) for the square", 0.1f, GL_BACK, GL_LESS, false,
     "square into the depth and colour buffers", "cube"},
    {"the square drawn before the sphere", 0.1f, GL_NONE, GL_LESS, true, "square into the depth buffer only",
     "cube"},
};
// Leaves out row 0: nine rows give 8, so the valid indices run from 0 to experiment_count
// inclusive.
static const int experiment_count = (int)(sizeof experiments / sizeof experiments[0]) - 1;
static int chosen = 0;

// These four repeat row 0 by hand and must change with it, since frames drawn before the first
// scene_experiment call use them.
float cut_distance = 0.1f;
GLenum cut_draw_buffer = GL_NONE;
GLenum cube_depth_function = GL_LESS;
bool cut_before_sphere = false;
// Read from the table, which therefore has to be defined above.
const char* square_stage_name = experiments[0].square_stage_name;
const char* cube_stage_name = experiments[0].cube_stage_name;

// Copies the chosen row into the globals that scene_render reads on each frame, so a change shows
// from the next frame drawn. Returns NULL for row 0.
const char* scene_experiment(int step)
{
    // The result indexes the table unchecked, so it must stay within 0 to 8.
    chosen = next_experiment(chosen, step, experiment_count);
    const Experiment& e = experiments[chosen];
    cut_distance = e.cut_distance;
    cut_draw_buffer = e.cut_draw_buffer;
    cube_depth_function = e.cube_depth_function;
    cut_before_sphere = e.cut_before_sphere;
    square_stage_name = e.square_stage_name;
    cube_stage_name = e.cube_stage_name;
    return e.name;
}
