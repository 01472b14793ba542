// libFuzzer's entry for the BMP loader: each input is the bytes of a file,
// read from memory through the loader's stream reader. AddressSanitizer and
// UndefinedBehaviorSanitizer catch any access outside a buffer and any
// undefined arithmetic; the checks here catch a buffer other than the rows
// that the texture upload reads, and a refusal that gives no reason.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "bitmap_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0; // fmemopen takes no empty buffer; the loader sees no BM
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file == NULL)
        return 0;
    BitmapInfoHeader header;
    unsigned char* pixels = read_bitmap(file, (int64_t)size, &header);
    fclose(file);
    if (pixels == NULL) {
        if (bitmap_error[0] == '\0')
            abort();
        return 0;
    }
    int64_t stride = ((int64_t)header.biWidth * 3 + 3) / 4 * 4;
    if (header.biWidth < 1 || header.biHeight < 1 || header.biWidth > bitmap_max_side ||
        header.biHeight > bitmap_max_side || (int64_t)header.biSizeImage != stride * header.biHeight)
        abort();
    // Every byte the upload reads, so that a short buffer shows.
    volatile unsigned sum = 0;
    for (uint32_t i = 0; i < header.biSizeImage; ++i)
        sum = sum + pixels[i];
    free(pixels);
    return 0;
}
