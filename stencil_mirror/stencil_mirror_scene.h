// The stencil mirror scene: a textured floor that mirrors a spinning,
// sphere-mapped torus, seen through a camera that circles the scene under
// mouse control. The entry file and the tests use these names.
#pragma once

#include <stdint.h>

#include "bitmap_loader.h"

// One loaded image and the texture object made for it; created on the heap
// by load_texture_image, owning its pixel buffer.
struct TextureImage {
    int32_t width;
    int32_t height;
    uint32_t texture_name;
    unsigned char* pixels;
};

// Textures (textures.cpp). Either reference stays NULL when its image could
// not be loaded; the set-up stops at the first image that fails, so the scene
// then draws both surfaces untextured (when the floor image fails, the
// environment record exists but its texture has no image).
extern TextureImage* environment_texture; // "waterenv.bmp", sphere-mapped onto the torus
extern TextureImage* floor_texture;       // "chess.bmp", tiled over the floor

TextureImage* load_texture_image(const char* file_name); // needs a current context
bool setup_textures();
bool scene_init();
void scene_shutdown();

// The render step (mirror_scene.cpp).
extern float floor_vertices[4][3];
extern float spin_angle; // degrees, +0.2 at the start of every frame, wrapped at spin_period

// The torus turns by the angle itself about each of its three axes.
const float spin_period = 360.0f;

// What the experiments change (experiments.cpp); as here while none is chosen.
extern unsigned int reflection_stencil_function; // GL_EQUAL: the reflection only where the floor marked
extern unsigned int reflection_cull_face;        // GL_FRONT: the mirrored torus's outside kept
extern float floor_alpha;                        // 0.4: the floor's alpha over the reflection
// The stages' names as the experiment makes them.
extern const char* reflection_stage_name;
extern const char* floor_stage_name;

void draw_floor();
void draw_torus();
void scene_render();
const char* scene_experiment(int step);

// The orbit camera (orbit_camera.cpp).
extern int last_mouse_x;
extern int camera_radius;    // 10 to 100 once the mouse has moved
extern float camera_heading; // degrees, +-4 a mouse move, never wrapped
extern float camera_eye[3];
extern float camera_target[3];

const int initial_camera_radius = 20;

void update_camera();
void scene_mouse_move(int x, int y);
