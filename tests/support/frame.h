// Reading frames back from the current GL context, probing pixels with a
// tolerance, and saving a frame as an image for a person to look at.
#pragma once

#include <vector>

struct Rgb {
    int r, g, b;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // top row first, 3 bytes a pixel

    // (x, y) in window coordinates: y = 0 is the top row.
    Rgb at(int x, int y) const;
};

// Reads the whole viewport from the back buffer (GL_BACK).
Frame read_back_buffer();

// True when every channel is within `tolerance` of the expected value.
bool near_colour(Rgb actual, Rgb expected, int tolerance);

// Writes the frame as a binary PPM (P6) at `path`; false on failure.
bool save_frame(const Frame& frame, const char* path);
