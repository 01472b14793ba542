// The depth comparison scene: a tumbling cube in front of a sphere; Space
// switches the depth function between GL_LESS and GL_ALWAYS.
#pragma once

extern float spin_angle;   // degrees, advanced by 0.3 per frame, never wrapped
extern bool less_enabled;  // true: GL_LESS, false: GL_ALWAYS

void scene_init();
void scene_poll();
void scene_render();
