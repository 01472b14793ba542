// A fixture scene for the scene frames harness: one cell of the window per
// OpenGL 1.1 rule that the three programs do not reach (flat shading's
// provoking vertices per primitive, local and spot lights, GL_NORMALIZE,
// nested and deleted display lists, culling of clockwise fronts, depth and
// stencil functions and operations, alpha test, blending, colour masks,
// texture environments and the texture matrix, depth range, scissored
// clears, glDrawPixels with zoom), in two grids: the second has face culling
// of every primitive kind under both front faces and specular, attenuated and
// spot lights under the infinite and the local viewer.
#pragma once

extern float spin_angle; // unused: the harness sets it for every scene
extern int cells_grid;   // the grid scene_render draws: 0 or 1
void scene_init();
void scene_render();
