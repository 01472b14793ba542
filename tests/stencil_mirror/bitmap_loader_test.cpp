// The BMP loader on a table of small files made here: what each must yield,
// byte for byte, or that it is rejected with the right reason and nothing
// left allocated. Built with AddressSanitizer, so a read or write outside the
// buffer fails the run. malloc and free are wrapped (-Wl,--wrap) to count the
// loader's allocations.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bitmap_loader.h"
#include "check.h"

extern "C" void* __real_malloc(size_t size);
extern "C" void __real_free(void* p);

static int malloc_calls;
static int free_calls;
static size_t largest_malloc;

extern "C" void* __wrap_malloc(size_t size)
{
    ++malloc_calls;
    if (size > largest_malloc)
        largest_malloc = size;
    return __real_malloc(size);
}

extern "C" void __wrap_free(void* p)
{
    if (p != NULL)
        ++free_calls;
    __real_free(p);
}

struct Fixture {
    const char* name;
    int32_t width;
    int32_t height;
    uint32_t size_image;     // the header's biSizeImage
    int64_t pixel_bytes;     // bytes actually written after the headers
    int64_t expected_size;   // buffer size expected, or -1: rejected
    const char* error_part;  // part of bitmap_error when rejected
    uint16_t bit_count = 24;
    uint32_t compression = 0;
    uint32_t info_size = 40; // declared and written info header size
    const char* magic = "BM";
    int64_t pixel_offset = -1; // bfOffBits; -1: right after the headers
    int64_t cut_to = -1;       // file cut to this many bytes; -1: whole
};

static void put(std::vector<unsigned char>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(v >> (8 * i)));
}

// The pixel bytes: a pattern in which neighbouring bytes and rows differ.
static unsigned char pattern(int64_t i)
{
    return (unsigned char)(i * 7 + 3 + i / 13);
}

// The file's byte at bfOffBits + i.
static unsigned char pixel_byte(const Fixture& f, int64_t i)
{
    int64_t skip = f.pixel_offset >= 0 ? f.pixel_offset - (14 + f.info_size) : 0;
    return pattern(skip + i);
}

static std::vector<unsigned char> build_file(const Fixture& f)
{
    std::vector<unsigned char> out;
    uint32_t headers = 14 + f.info_size;
    out.push_back((unsigned char)f.magic[0]);
    out.push_back((unsigned char)(f.magic[0] ? f.magic[1] : 0));
    put(out, headers + (uint32_t)f.pixel_bytes, 4);
    put(out, 0, 4);
    put(out, f.pixel_offset >= 0 ? (uint32_t)f.pixel_offset : headers, 4);
    put(out, f.info_size, 4);
    put(out, (uint32_t)f.width, 4);
    put(out, (uint32_t)f.height, 4);
    put(out, 1, 2);
    put(out, f.bit_count, 2);
    put(out, f.compression, 4);
    put(out, f.size_image, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    while (out.size() < headers)
        out.push_back(0xEE); // the rest of a longer info header
    for (int64_t i = 0; i < f.pixel_bytes; ++i)
        out.push_back(pattern(i));
    if (f.cut_to >= 0 && (size_t)f.cut_to < out.size())
        out.resize((size_t)f.cut_to);
    return out;
}

static bool write_file(const char* path, const std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0;
}

// What the buffer must hold: the file's bytes from bfOffBits on (rows turned
// over for a top-down file), then the first and third byte of every whole 3-byte group
// exchanged.
static std::vector<unsigned char> expected_pixels(const Fixture& f)
{
    std::vector<unsigned char> bytes((size_t)f.expected_size);
    for (int64_t i = 0; i < f.expected_size; ++i)
        bytes[(size_t)i] = pixel_byte(f, i);
    if (f.height < 0) {
        int64_t stride = ((int64_t)f.width * 3 + 3) / 4 * 4;
        int64_t rows = -(int64_t)f.height;
        std::vector<unsigned char> turned(bytes);
        for (int64_t r = 0; r < rows; ++r)
            memcpy(&turned[(size_t)(r * stride)], &bytes[(size_t)((rows - 1 - r) * stride)], (size_t)stride);
        bytes = turned;
    }
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
        unsigned char t = bytes[i];
        bytes[i] = bytes[i + 2];
        bytes[i + 2] = t;
    }
    return bytes;
}

static const Fixture fixtures[] = {
    // name, width, height, biSizeImage, pixel bytes written, buffer size expected, error
    {"4 x 2, rows exact", 4, 2, 24, 24, 24, NULL},
    {"8 x 3, biSizeImage 0", 8, 3, 0, 72, 72, NULL},
    {"width 1 (rows padded)", 1, 3, 12, 12, 12, NULL},
    {"width 2 (rows padded)", 2, 2, 16, 16, 16, NULL},
    {"width 3 (rows padded)", 3, 2, 24, 24, 24, NULL},
    {"width 5, biSizeImage 0", 5, 2, 0, 32, 32, NULL},
    {"rows of 4 bytes, 1 x 1: one byte left unswapped", 1, 1, 0, 4, 4, NULL},
    {"rows of 4 bytes, 1 x 2: two bytes left unswapped", 1, 2, 8, 8, 8, NULL},
    {"biSizeImage smaller than the rows", 4, 2, 5, 24, 24, NULL},
    {"biSizeImage 4 GiB, the rows present", 4, 2, 0xFFFFFFFFu, 24, 24, NULL},
    // A larger biSizeImage gets no more than the rows, whatever the file holds.
    {"biSizeImage 14, rows of 12", 4, 1, 14, 14, 12, NULL},
    {"biSizeImage larger than the file holds", 4, 2, 40, 30, 24, NULL},
    {"biSizeImage 4 GiB, 1000 bytes in the file", 4, 2, 0xFFFFFFFFu, 1000, 24, NULL},
    {"1 x 1, biSizeImage 4 GiB, 5000 bytes in the file", 1, 1, 0xFFFFFFFFu, 5000, 4, NULL},
    {"top-down rows", 4, -3, 36, 36, 36, NULL},
    {"top-down, width 3", 3, -2, 0, 24, 24, NULL},
    {"124-byte info header", 4, 2, 24, 24, 24, NULL, 24, 0, 124},
    {"108-byte info header", 5, 2, 0, 32, 32, NULL, 24, 0, 108},
    {"pixels further on (bfOffBits 60)", 4, 1, 12, 18, 12, NULL, 24, 0, 40, "BM", 60},

    {"magic BA", 4, 2, 24, 24, -1, "not a BMP", 24, 0, 40, "BA"},
    {"magic MB", 4, 2, 24, 24, -1, "not a BMP", 24, 0, 40, "MB"},
    {"empty file", 4, 2, 24, 24, -1, "not a BMP", 24, 0, 40, "BM", -1, 0},
    {"one byte", 4, 2, 24, 24, -1, "not a BMP", 24, 0, 40, "BM", -1, 1},
    {"BM alone", 4, 2, 24, 24, -1, "cut short inside its headers", 24, 0, 40, "BM", -1, 2},
    {"cut inside the info header", 4, 2, 24, 24, -1, "cut short inside its headers", 24, 0, 40, "BM", -1, 30},
    {"headers only", 4, 2, 24, 0, -1, "cut short", 24, 0, 40},
    {"pixels cut short", 4, 2, 24, 20, -1, "cut short", 24, 0, 40},
    {"biSizeImage 0, pixels cut short", 8, 3, 0, 71, -1, "cut short", 24, 0, 40},
    {"bfOffBits beyond the end", 4, 1, 12, 12, -1, "cut short", 24, 0, 40, "BM", 100000},
    {"4 GiB biSizeImage in a small file", 64, 64, 0xFFFFFFFFu, 46, -1, "cut short"},
    {"16384 x 16384 in a small file", 16384, 16384, 0, 46, -1, "cut short"},
    {"width 0", 0, 2, 24, 24, -1, "out of range"},
    {"height 0", 4, 0, 24, 24, -1, "out of range"},
    {"negative width", -4, 2, 24, 24, -1, "out of range"},
    {"height -2^31", 4, INT32_MIN, 24, 24, -1, "out of range"},
    {"absurd width", 100000, 1, 0, 24, -1, "out of range"},
    {"absurd width and height", 0x7FFFFFFF, 0x7FFFFFFF, 0, 24, -1, "out of range"},
    {"8-bit", 4, 2, 8, 8, -1, "not an uncompressed 24-bit BMP", 8},
    {"32-bit", 4, 2, 32, 32, -1, "not an uncompressed 24-bit BMP", 32},
    {"16-bit", 4, 2, 16, 16, -1, "not an uncompressed 24-bit BMP", 16},
    {"24-bit, RLE compression", 4, 2, 24, 24, -1, "not an uncompressed 24-bit BMP", 24, 1},
    {"32-bit bit fields", 4, 2, 32, 32, -1, "not an uncompressed 24-bit BMP", 32, 3},
};

static void check_fixture(const Fixture& f)
{
    const char* path = "fixture.bmp";
    std::vector<unsigned char> file = build_file(f);
    if (!CHECK_MSG(write_file(path, file), "%s: cannot write %s", f.name, path))
        return;

    BitmapInfoHeader header;
    memset(&header, 0, sizeof header);
    malloc_calls = free_calls = 0;
    largest_malloc = 0;
    unsigned char* pixels = load_bitmap(path, &header);

    // Never more memory than the file holds, nor than the rows need.
    CHECK_MSG(largest_malloc <= file.size(), "%s: allocated %zu bytes for a %zu-byte file", f.name, largest_malloc,
              file.size());
    if (f.expected_size >= 0)
        CHECK_MSG(largest_malloc == (size_t)f.expected_size, "%s: allocated %zu bytes, the rows need %lld", f.name,
                  largest_malloc, (long long)f.expected_size);
    if (f.expected_size < 0) {
        CHECK_MSG(pixels == NULL, "%s: accepted, expected rejection", f.name);
        CHECK_MSG(strstr(bitmap_error, f.error_part) != NULL, "%s: error \"%s\", expected \"%s\"", f.name,
                  bitmap_error, f.error_part);
        CHECK_MSG(malloc_calls == free_calls, "%s: %d allocations, %d released", f.name, malloc_calls, free_calls);
        if (strcmp(f.error_part, "not a BMP") == 0)
            CHECK_MSG(malloc_calls == 0, "%s: allocated before the BM check", f.name);
        free(pixels);
        return;
    }
    if (!CHECK_MSG(pixels != NULL, "%s: rejected: %s", f.name, bitmap_error))
        return;
    int32_t rows = f.height < 0 ? -f.height : f.height;
    CHECK_MSG(header.biWidth == f.width && header.biHeight == rows, "%s: header %d x %d", f.name,
              (int)header.biWidth, (int)header.biHeight);
    CHECK_MSG(header.biSizeImage == (uint32_t)f.expected_size, "%s: biSizeImage %u, expected %lld", f.name,
              (unsigned)header.biSizeImage, (long long)f.expected_size);
    CHECK_MSG(header.biBitCount == 24 && header.biSize == f.info_size, "%s: other fields decoded wrongly", f.name);
    std::vector<unsigned char> expected = expected_pixels(f);
    size_t size = header.biSizeImage < expected.size() ? header.biSizeImage : expected.size();
    size_t first_difference = size;
    for (size_t i = 0; i < size; ++i)
        if (pixels[i] != expected[i]) {
            first_difference = i;
            break;
        }
    CHECK_MSG(first_difference == size, "%s: byte %zu is %d, expected %d", f.name, first_difference,
              pixels[first_difference], expected[first_difference]);

    // Rows without padding: every pixel reads red, green, blue, i.e. the
    // file's blue-green-red group reversed, at its row and column.
    if (f.width % 4 == 0) {
        bool all_rgb = true;
        for (int32_t r = 0; r < rows; ++r) {
            int64_t file_row = f.height < 0 ? rows - 1 - r : r;
            for (int32_t c = 0; c < f.width; ++c) {
                int64_t at = ((int64_t)r * f.width + c) * 3, from = (file_row * f.width + c) * 3;
                all_rgb = all_rgb && pixels[at] == pixel_byte(f, from + 2) &&
                          pixels[at + 1] == pixel_byte(f, from + 1) && pixels[at + 2] == pixel_byte(f, from);
            }
        }
        CHECK_MSG(all_rgb, "%s: a pixel does not read red, green, blue", f.name);
    }
    free(pixels);
}

int main()
{
    for (const Fixture& f : fixtures)
        check_fixture(f);

    BitmapInfoHeader header;
    malloc_calls = 0;
    CHECK(load_bitmap("no such file.bmp", &header) == NULL);
    CHECK(strstr(bitmap_error, "missing") != NULL);
    CHECK(malloc_calls == 0);

    remove("fixture.bmp");
    return check_finish();
}
