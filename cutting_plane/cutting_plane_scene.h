// The cutting plane scene: a depth-only quad opens a window in a tumbling
// cube's face so that the sphere inside shows; Space switches the cut.
#pragma once

extern float spin_angle;  // degrees, advanced by 0.5 per frame, wrapped at spin_period

// The rotations apply the factors 1, 0.5 and 1.2 to the angle; 3600 is a whole
// turn of each (10, 5 and 12 turns).
const float spin_period = 3600.0f;
extern bool cut_enabled;  // true: the cutting quad is drawn before the cube

// What the experiments change (experiments.cpp); as here while none is chosen.
extern float cut_distance;               // 0.1: the square's distance outside the face
extern unsigned int cut_draw_buffer;     // GL_NONE: the square into the depth buffer only
extern unsigned int cube_depth_function; // GL_LESS
extern bool cut_before_sphere;           // false: the sphere is drawn first
// The stages' names as the experiment makes them (the square's while the cut is on).
extern const char* square_stage_name;
extern const char* cube_stage_name;

void scene_init();
void scene_poll();
void scene_render();
const char* scene_experiment(int step);
