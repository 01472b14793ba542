// Whole-frame comparison of a rendered frame with a reference image, and the
// SAVE_FRAMES=1 keeping of frames under names that say which test and which
// frame they belong to.
#pragma once

#include "frame.h"

struct FrameDifference {
    int count;           // pixels with a channel off by more than the tolerance
    int worst;           // the largest difference of one channel
    int first_x, first_y; // the first such pixel in reading order, -1 if none
    int left, top, right, bottom; // their bounding box
};

// Compares the pixels of two frames of the same size, all of them or those
// where `mask` (one entry a pixel, top row first) is true.
FrameDifference compare_frames(const Frame& actual, const Frame& reference, int tolerance,
                               const std::vector<bool>* mask = nullptr);

// Checks that at most `allowed` pixels differ; on failure it says how many,
// where, and by how much, and saves NAME.ppm, NAME_reference.ppm and
// NAME_difference.ppm (the differing pixels in white) in the working folder.
bool check_frame_matches(const char* name, const Frame& actual, const Frame& reference, int tolerance,
                         int allowed, const std::vector<bool>* mask = nullptr);

// With SAVE_FRAMES set, saves the frame as NAME.ppm in the working folder.
void keep_frame(const Frame& frame, const char* name);
