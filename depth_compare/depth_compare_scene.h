// The depth comparison scene: a tumbling cube in front of a sphere; Space
// switches the depth function between GL_LESS and GL_ALWAYS.
#pragma once

extern float spin_angle;   // degrees, advanced by 0.3 per frame, wrapped at spin_period

// The rotations apply the factors 1, 0.5 and 1.2 to the angle; 3600 is a whole
// turn of each (10, 5 and 12 turns).
const float spin_period = 3600.0f;
extern bool less_enabled;  // true: GL_LESS, false: GL_ALWAYS

void scene_init();
void scene_poll();
void scene_render();
