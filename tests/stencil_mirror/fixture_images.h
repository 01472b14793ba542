// Small BMP images written by the tests themselves.
#pragma once

#include <functional>

struct Rgb;

// Writes an uncompressed 24-bit BMP, bottom row first as the format has it;
// `colour(x, y)` gives the pixel with y = 0 the picture's top row. Rows are
// padded to 4 bytes. `bit_count` other than 24 writes a header that claims it
// (the pixel bytes stay the same), for rejection tests.
bool write_test_bmp(const char* path, int width, int height, const std::function<Rgb(int x, int y)>& colour,
                    int bit_count = 24);
