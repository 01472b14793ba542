/*
 * Builds a whole BMP in memory, a 54-byte header and then the pixel rows in blue, green, red
 * order, and writes it out in one call.
 */
#include "fixture_images.h"

#include <stdio.h>

#include <vector>

#include "frame.h"

// Appends the low `bytes` bytes of v, lowest first, whatever the host's byte order: 54 in 4 bytes
// gives 54, 0, 0, 0.
static void put(std::vector<unsigned char>& out, unsigned v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(v >> (8 * i)));
}

bool write_test_bmp(const char* path, int width, int height, const std::function<Rgb(int x, int y)>& colour,
                    int bit_count)
{
    // Rounds up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16.
    unsigned row_bytes = (unsigned)(width * 3 + 3) / 4 * 4;
    unsigned pixel_bytes = row_bytes * height;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put(out, 54 + pixel_bytes, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, width, 4);
    put(out, height, 4);
    put(out, 1, 2);
    put(out, bit_count, 2);
    put(out, 0, 4);
    put(out, pixel_bytes, 4);
    for (int i = 0; i < 4; ++i)
        put(out, 0, 4); // resolution and palette counts
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = colour(x, y);
            out.push_back((unsigned char)c.b);
            out.push_back((unsigned char)c.g);
            out.push_back((unsigned char)c.r);
        }
        for (unsigned pad = width * 3; pad < row_bytes; ++pad)
            out.push_back(0);
    }
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    size_t written = fwrite(out.data(), 1, out.size(), file);
    // The close comes first so that it happens even after a short write.
    return fclose(file) == 0 && written == out.size();
}
