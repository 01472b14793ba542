// The calls into webgl_bridge.js. The fragment state is a record of ints and
// floats that applyState there reads by position: keep the two in step.
#pragma once

extern "C" {
int webgl_bridge_create(const char* selector, int width, int height, int depth_bits, int stencil_bits,
                        int double_buffered);
const char* webgl_bridge_error();
int webgl_bridge_make_current(int handle);
void webgl_bridge_delete(int handle);
void webgl_bridge_resize(int width, int height);
void webgl_bridge_present(int swap);
void webgl_bridge_clear(const int* state, const float* floats, unsigned mask);
void webgl_bridge_draw(const float* vertices, int count, const int* state, const float* floats);
void webgl_bridge_texture_image(unsigned name, int level, int width, int height, const unsigned char* rgba);
void webgl_bridge_texture_delete(unsigned name);
void webgl_bridge_draw_pixels(const int* state, const float* floats, float x, float y, int width, int height,
                              float zoom_x, float zoom_y, float depth, const unsigned char* rgba);
void webgl_bridge_read_colour(int front, int x, int y, int width, int height, unsigned char* rgba);
void webgl_bridge_read_depth(int x, int y, int width, int height, unsigned char* float_bytes);
void webgl_bridge_read_stencil(int x, int y, int width, int height, unsigned char* rgba);
}

// The record's layout: ints 0-31 the fragment state, 32 the clear stencil,
// 33-42 the texture state; floats 0-1 the depth range, then the alpha
// reference (draws) or the clear colour and depth (clears).
const int state_ints = 48, state_floats = 16;
