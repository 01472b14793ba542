// Writes the fuzzer's seed corpus into the folder given: small uncompressed
// 24-bit images of several widths (with and without row padding), and copies
// with one header field changed so that each of the loader's paths has a
// seed: top-down rows, a biSizeImage of 0 or of 4 GiB, a longer info header,
// another bit count, compression, pixels beyond the end, a cut file.
//
//   make_fuzz_seeds OUTPUT_FOLDER
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "fixture_images.h"
#include "frame.h"

static std::string folder;

static bool read_file(const std::string& path, std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == NULL)
        return false;
    int c;
    bytes.clear();
    while ((c = fgetc(file)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(file);
    return true;
}

static bool write_file(const std::string& name, const std::vector<unsigned char>& bytes)
{
    FILE* file = fopen((folder + name).c_str(), "wb");
    if (file == NULL)
        return false;
    size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0 && written == bytes.size();
}

static void put_u32(std::vector<unsigned char>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (unsigned char)(v >> (8 * i));
}

static Rgb pattern(int x, int y)
{
    return Rgb{(x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * 13 + y * 3 + 100) & 255};
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    bool ok = true;
    const int sizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 1}, {16, 16}};
    for (const auto& size : sizes) {
        std::string name = "image_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".bmp";
        ok = write_test_bmp((folder + name).c_str(), size[0], size[1], pattern) && ok;
    }
    ok = write_test_bmp((folder + "bit_count_8.bmp").c_str(), 4, 4, pattern, 8) && ok;

    // Variants of a 4 x 3 image: offsets 10 (bfOffBits), 14 (biSize),
    // 22 (biHeight), 30 (biCompression) and 34 (biSizeImage).
    std::vector<unsigned char> base;
    ok = write_test_bmp((folder + "image_4x3.bmp").c_str(), 4, 3, pattern) && read_file(folder + "image_4x3.bmp", base) &&
         ok;
    if (base.size() < 54)
        return 1;
    std::vector<unsigned char> v = base;
    put_u32(v, 22, (uint32_t)-3);
    ok = write_file("top_down.bmp", v) && ok;
    v = base;
    put_u32(v, 34, 0);
    ok = write_file("size_image_0.bmp", v) && ok;
    v = base;
    put_u32(v, 34, 0xFFFFFFFFu);
    ok = write_file("size_image_4_gib.bmp", v) && ok;
    v = base;
    put_u32(v, 30, 1);
    ok = write_file("compressed.bmp", v) && ok;
    v = base;
    put_u32(v, 10, 100000);
    ok = write_file("pixels_beyond_end.bmp", v) && ok;
    v = base;
    v.resize(60);
    ok = write_file("cut_short.bmp", v) && ok;
    // A 124-byte info header: 84 more bytes before the pixels.
    v = base;
    v.insert(v.begin() + 54, 84, 0);
    put_u32(v, 10, 54 + 84);
    put_u32(v, 14, 124);
    ok = write_file("info_header_124.bmp", v) && ok;
    return ok ? 0 : 1;
}
