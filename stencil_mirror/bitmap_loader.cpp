// The BMP loader. The file header's first two bytes are checked before
// anything is allocated; exactly 40 bytes of info header are read and a longer
// header is skipped by the seek to the pixel data. The buffer is what the
// image's rows need, never more, so a hostile size field costs nothing.
#include "bitmap_loader.h"

#include "regular_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

char bitmap_error[256];

static uint16_t read_u16(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

static uint32_t read_u32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static void decode_info_header(const unsigned char* p, BitmapInfoHeader* header)
{
    header->biSize = read_u32(p + 0);
    header->biWidth = (int32_t)read_u32(p + 4);
    header->biHeight = (int32_t)read_u32(p + 8);
    header->biPlanes = read_u16(p + 12);
    header->biBitCount = read_u16(p + 14);
    header->biCompression = read_u32(p + 16);
    header->biSizeImage = read_u32(p + 20);
    header->biXPelsPerMeter = (int32_t)read_u32(p + 24);
    header->biYPelsPerMeter = (int32_t)read_u32(p + 28);
    header->biClrUsed = read_u32(p + 32);
    header->biClrImportant = read_u32(p + 36);
}

static unsigned char* fail(const char* reason)
{
    snprintf(bitmap_error, sizeof bitmap_error, "%s", reason);
    return NULL;
}

// Reverses the order of `rows` rows of `stride` bytes each.
static void turn_over(unsigned char* pixels, int64_t stride, int64_t rows)
{
    for (int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + top * stride;
        unsigned char* b = pixels + bottom * stride;
        for (int64_t i = 0; i < stride; ++i) {
            unsigned char t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

unsigned char* load_bitmap(const char* file_name, BitmapInfoHeader* info_header)
{
    bitmap_error[0] = '\0';
    int64_t file_size = 0;
    FILE* file = open_regular_file(file_name, &file_size, bitmap_error, sizeof bitmap_error);
    if (file == NULL)
        return NULL;
    unsigned char* pixels = read_bitmap(file, file_size, info_header);
    fclose(file);
    return pixels;
}

unsigned char* read_bitmap(FILE* file, int64_t file_size, BitmapInfoHeader* info_header)
{
    bitmap_error[0] = '\0';
    unsigned char file_header[14];
    size_t got = fread(file_header, 1, sizeof file_header, file);
    if (got < 2 || file_header[0] != 'B' || file_header[1] != 'M')
        return fail("it is not a BMP file (it does not begin with the letters BM)");
    if (got < sizeof file_header)
        return fail("the file is cut short inside its headers");
    uint32_t pixel_offset = read_u32(file_header + 10);

    unsigned char info_bytes[40];
    if (fread(info_bytes, 1, sizeof info_bytes, file) < sizeof info_bytes)
        return fail("the file is cut short inside its headers");
    decode_info_header(info_bytes, info_header);

    if (info_header->biBitCount != 24 || info_header->biCompression != 0) {
        char reason[160];
        snprintf(reason, sizeof reason,
                 "it is not an uncompressed 24-bit BMP (bit count %u, compression %u)",
                 (unsigned)info_header->biBitCount, (unsigned)info_header->biCompression);
        return fail(reason);
    }
    int64_t width = info_header->biWidth;
    int64_t rows = info_header->biHeight < 0 ? -(int64_t)info_header->biHeight : info_header->biHeight;
    if (width < 1 || rows < 1 || width > bitmap_max_side || rows > bitmap_max_side) {
        char reason[160];
        snprintf(reason, sizeof reason, "its size %ld x %ld is out of range (1 to %ld pixels a side)",
                 (long)info_header->biWidth, (long)info_header->biHeight, (long)bitmap_max_side);
        return fail(reason);
    }

    // Uncompressed rows are width * 3 bytes padded to a multiple of 4, and
    // the buffer is exactly those rows, whatever biSizeImage says: 0 (allowed
    // for such files) or too small would leave the upload short, and a larger
    // size would hold nothing that is read.
    int64_t stride = (width * 3 + 3) / 4 * 4;
    int64_t size = stride * rows;
    int64_t available = file_size > (int64_t)pixel_offset ? file_size - pixel_offset : 0;
    if (available < size) {
        char reason[160];
        snprintf(reason, sizeof reason, "the file is cut short: a %ld x %ld image needs %lld bytes of pixels, it holds %lld",
                 (long)width, (long)rows, (long long)size, (long long)available);
        return fail(reason);
    }

    if (!seek_from_start(file, pixel_offset))
        return fail("the file cannot be read");
    unsigned char* pixels = (unsigned char*)malloc((size_t)size);
    if (pixels == NULL)
        return fail("there is not enough memory for its pixels");
    if (fread(pixels, 1, (size_t)size, file) < (size_t)size) {
        free(pixels);
        return fail("the file cannot be read to its end");
    }

    if (info_header->biHeight < 0) {
        turn_over(pixels, stride, rows);
        info_header->biHeight = (int32_t)rows;
    }
    info_header->biSizeImage = (uint32_t)size;

    // Blue-green-red to red-green-blue, group by group from the start; one or
    // two bytes left over at the end stay as they are.
    for (int64_t i = 0; i + 2 < size; i += 3) {
        unsigned char t = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = t;
    }
    return pixels;
}
