// The cutting plane scene: a depth-only quad opens a window in a tumbling
// cube's face so that the sphere inside shows; Space switches the cut.
#pragma once

extern float spin_angle;  // degrees, advanced by 0.5 per frame, never wrapped
extern bool cut_enabled;  // true: the cutting quad is drawn before the cube

void scene_init();
void scene_poll();
void scene_render();
