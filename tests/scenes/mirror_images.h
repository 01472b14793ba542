// The mirror's frame-stepper tests' own images (written as the program's
// chess.bmp and waterenv.bmp) and the reference that draws its stages with
// them under the orbit camera.
#pragma once

#include "reference_gl.h"
#include "stage_pictures.h"

// Writes both images into the working folder.
bool write_mirror_images();

// Stages 1..last of the mirror drawn as `drawing` says, with the test's
// images, from the camera at `radius` and `heading` degrees.
Buffers mirror_reference(int last, float spin, int radius, float heading, const MirrorDrawing& drawing);
