// Reading uncompressed 24-bit BMP files into memory, with the pixel bytes in
// red-green-blue order and the rows bottom-up, as OpenGL takes them.
#pragma once

#include <stdint.h>
#include <stdio.h>

// The 40-byte info header of a BMP file, in the format's field order. The
// fields are decoded from the file's little-endian bytes one by one, so the
// record's own layout does not matter.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// The largest width or height accepted, in pixels.
const int32_t bitmap_max_side = 16384;

// Reads `file_name` and returns its pixel buffer (malloc'd, the caller frees
// it), or NULL with the reason in `bitmap_error`. Only a regular file is read:
// a folder, a named pipe or a device is refused at once. On success
// `info_header` describes the buffer: biHeight is positive (rows bottom-up, a
// top-down file is turned over) and biSizeImage is the buffer's size in bytes,
// exactly the rows the upload reads (width * 3 bytes padded to 4, times
// height). In every whole 3-byte group counted from the buffer's start the
// first and third bytes are exchanged; row padding is not skipped.
unsigned char* load_bitmap(const char* file_name, BitmapInfoHeader* info_header);

// The same from an open stream positioned at the file's start, `file_size`
// bytes long; the stream stays open.
unsigned char* read_bitmap(FILE* file, int64_t file_size, BitmapInfoHeader* info_header);

// Why the last load_bitmap call failed, as a sentence for a message.
extern char bitmap_error[256];
