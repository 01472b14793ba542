// A fixture scene for the scene frames harness: one cell of the window per
// OpenGL 1.1 rule that the three programs do not reach (flat shading's
// provoking vertices per primitive, local and spot lights, GL_NORMALIZE,
// nested and deleted display lists, culling of clockwise fronts, depth and
// stencil functions and operations, alpha test, blending, colour masks,
// texture environments and the texture matrix, depth range, scissored
// clears, glDrawPixels with zoom).
#pragma once

extern float spin_angle; // unused: the harness sets it for every scene
void scene_init();
void scene_render();
