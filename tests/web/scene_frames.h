// The scene frames harness's two sides: a GLX pbuffer with the system's GL
// (scene_frames_native.cpp) and a canvas with the browser GL
// (scene_frames_web.cpp). Both give an 800 x 600 double-buffered context
// of RGBA 8-bit colour, 24 depth and 8 stencil bits.
#pragma once

// Makes the context current; false (said on stderr) when it cannot.
bool frames_context_open(int width, int height);
void frames_context_swap();
// The folder the frames are written to ("" when the side cannot write).
const char* frames_output_folder(int argc, char** argv);
// The run's end: `failures` frames that could not be written.
void frames_finished(int failures);
