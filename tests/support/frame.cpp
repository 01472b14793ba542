/*
 * Copies the GL back buffer into a top-row-first frame and lets tests probe, compare and save its
 * pixels. Reading needs a current context and belongs before the buffer swap, which leaves the
 * back buffer undefined.
 */
#include "frame.h"

#include <stdio.h>
#include <stdlib.h>

#include <GL/gl.h>

Rgb Frame::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Rgb{-1, -1, -1};
    const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

Frame read_back_buffer()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Frame frame;
    frame.width = viewport[2];
    frame.height = viewport[3];
    std::vector<unsigned char> bottom_up((size_t)frame.width * frame.height * 3);
    glReadBuffer(GL_BACK);
    // The default alignment of 4 would pad rows: 5 pixels take 15 bytes but would be stored as 16,
    // overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    frame.rgb.resize(bottom_up.size());
    size_t row = (size_t)frame.width * 3;
    // GL delivers the bottom row first, so with height 4 row 0 comes from row 3.
    for (int y = 0; y < frame.height; ++y)
        for (size_t i = 0; i < row; ++i)
            frame.rgb[y * row + i] = bottom_up[(frame.height - 1 - y) * row + i];
    return frame;
}

bool near_colour(Rgb actual, Rgb expected, int tolerance)
{
    return abs(actual.r - expected.r) <= tolerance && abs(actual.g - expected.g) <= tolerance &&
           abs(actual.b - expected.b) <= tolerance;
}

bool save_frame(const Frame& frame, const char* path)
{
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    size_t written = fwrite(frame.rgb.data(), 1, frame.rgb.size(), file);
    // Closing comes first so that the file is closed even after a short write; it also flushes, so
    // a late disk error shows here.
    return fclose(file) == 0 && written == frame.rgb.size();
}
