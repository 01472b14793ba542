// The scene frames harness's two sides: a GLX pbuffer with the system's GL
// (scene_frames_native.cpp) and a canvas with the browser GL
// (scene_frames_web.cpp). Both give an 800 x 600 double-buffered context
// of RGBA 8-bit colour with the depth and stencil bits asked for.
#pragma once

// Makes the context current; false (said on stderr) when it cannot. The
// native side takes a configuration of exactly those bits; the browser's
// makes what it makes of them (GL_DEPTH_BITS says).
bool frames_context_open(int width, int height, int depth_bits, int stencil_bits);
void frames_context_swap();
// The folder the frames are written to ("" when the side cannot write).
const char* frames_output_folder(int argc, char** argv);
// The run's end: `failures` frames that could not be written.
void frames_finished(int failures);
