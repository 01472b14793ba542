// The depth comparison scene: a tumbling cube in front of a sphere; Space
// switches the depth function between GL_LESS and GL_ALWAYS.
#pragma once

extern float spin_angle;   // degrees, advanced by 0.3 per frame, wrapped at spin_period

// The rotations apply the factors 1, 0.5 and 1.2 to the angle; 3600 is a whole
// turn of each (10, 5 and 12 turns).
const float spin_period = 3600.0f;
extern bool less_enabled;  // true: GL_LESS, false: GL_ALWAYS

// What the experiments change (experiments.cpp); as here while none is chosen.
extern unsigned int depth_function; // GL_LESS: the function used while less_enabled
extern bool sphere_first;           // false: the cube is drawn first
extern bool depth_test_for_always;  // true: GL_ALWAYS; false: the depth test disabled instead

void scene_init();
void scene_poll();
void scene_render();
const char* scene_experiment(int step);
