// Writes the two images that stencil_mirror reads, "chess.bmp" and
// "waterenv.bmp", as uncompressed 24-bit BMP files into the folder given as
// the first argument. The output is the same on every run: all noise comes
// from an integer hash, not from a random source.
//
//   make_images OUTPUT_FOLDER
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

const int image_side = 256; // a power of two, so the mipmap build keeps it as is

struct Colour {
    double r, g, b;
};

static Colour mix(Colour a, Colour b, double t)
{
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

static double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

static uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise in 0..1 with a period of `period` cells, so that the
// image tiles without seams.
static double value_noise(double x, double y, int period, uint32_t seed)
{
    int x0 = (int)floor(x), y0 = (int)floor(y);
    double fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto corner = [&](int cx, int cy) {
        cx = ((cx % period) + period) % period;
        cy = ((cy % period) + period) % period;
        return (hash2(cx, cy, seed) & 0xffff) / 65535.0;
    };
    double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * fx;
    double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Sum of octaves, about 0..1; `cells` noise cells across the image.
static double fractal_noise(double u, double v, int cells, uint32_t seed)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * value_noise(u * cells, v * cells, cells, seed + octave);
        total += weight;
        weight *= 0.5;
        cells *= 2;
    }
    return sum / total;
}

// Pixels top row first, 3 doubles (0..1) a pixel, red-green-blue.
typedef std::vector<Colour> Picture;

static void put_u16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back((unsigned char)(v & 0xff));
    out.push_back((unsigned char)((v >> 8) & 0xff));
}

static void put_u32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)((v >> (8 * i)) & 0xff));
}

static bool write_bmp(const std::string& path, const Picture& picture, int width, int height)
{
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixel_bytes = (uint32_t)row_bytes * height;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 14 + 40 + pixel_bytes); // file size
    put_u32(out, 0);                     // reserved
    put_u32(out, 14 + 40);               // offset of the pixels
    put_u32(out, 40);                    // info header size
    put_u32(out, (uint32_t)width);
    put_u32(out, (uint32_t)height);      // positive: bottom row first
    put_u16(out, 1);                     // planes
    put_u16(out, 24);                    // bits per pixel
    put_u32(out, 0);                     // no compression
    put_u32(out, pixel_bytes);
    put_u32(out, 2835);                  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Colour& c = picture[(size_t)y * width + x];
            out.push_back((unsigned char)lround(clamp01(c.b) * 255));
            out.push_back((unsigned char)lround(clamp01(c.g) * 255));
            out.push_back((unsigned char)lround(clamp01(c.r) * 255));
        }
        for (int pad = width * 3; pad < row_bytes; ++pad)
            out.push_back(0);
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (file == NULL) {
        fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
        return false;
    }
    size_t written = fwrite(out.data(), 1, out.size(), file);
    bool ok = fclose(file) == 0 && written == out.size();
    if (!ok)
        fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
    return ok;
}

// Two by two squares of polished stone: the floor repeats it four times each
// way, which makes an eight by eight board. The dark squares are a warm
// mid-brown, not black, so that they still show at 40 % opacity.
static Picture chess_board()
{
    const Colour light_stone{0.93, 0.89, 0.80};
    const Colour light_vein{0.78, 0.72, 0.64};
    const Colour dark_stone{0.62, 0.40, 0.26};
    const Colour dark_vein{0.45, 0.27, 0.17};
    const int square = image_side / 2;
    Picture picture((size_t)image_side * image_side);
    for (int y = 0; y < image_side; ++y) {
        for (int x = 0; x < image_side; ++x) {
            double u = (double)x / image_side, v = (double)y / image_side;
            bool light = ((x / square) + (y / square)) % 2 == 0;
            // Marble veins: thin bands where a warped sine crosses zero.
            double warp = fractal_noise(u, v, 4, light ? 11u : 23u);
            double band = fabs(sin((u * 3 + v * 2 + warp * 4) * 3.14159265358979));
            double vein = pow(1 - band, 6) * 0.8;
            Colour c = light ? mix(light_stone, light_vein, vein) : mix(dark_stone, dark_vein, vein);
            double grain = (fractal_noise(u, v, 32, 7u) - 0.5) * 0.08;
            c = Colour{c.r + grain, c.g + grain, c.b + grain};
            // A narrow bevel at each square's edge.
            int ex = x % square, ey = y % square;
            int edge = ex < ey ? ex : ey;
            int far_edge = (square - 1 - ex) < (square - 1 - ey) ? square - 1 - ex : square - 1 - ey;
            if (edge < 2)
                c = mix(c, Colour{1, 1, 1}, 0.18);
            else if (far_edge < 2)
                c = mix(c, Colour{0, 0, 0}, 0.25);
            picture[(size_t)y * image_side + x] = c;
        }
    }
    return picture;
}

// An environment for sphere mapping: the upper half is sky, deep blue at the
// top fading to a pale haze at the horizon, with soft clouds and a sun; the
// lower half is water, lit near the horizon and darker below, with ripples.
// Sphere mapping takes the upper half for surfaces that face up, so the torus
// reads as sky over water.
static Picture water_environment()
{
    const Colour zenith{0.16, 0.36, 0.78};
    const Colour haze{0.74, 0.86, 0.96};
    const Colour near_water{0.20, 0.52, 0.62};
    const Colour deep_water{0.03, 0.16, 0.28};
    const double horizon = 0.5;
    Picture picture((size_t)image_side * image_side);
    for (int y = 0; y < image_side; ++y) {
        for (int x = 0; x < image_side; ++x) {
            double u = (x + 0.5) / image_side, v = (y + 0.5) / image_side; // v = 0 at the top
            Colour c;
            if (v < horizon) {
                double height = (horizon - v) / horizon; // 0 at the horizon, 1 at the top
                c = mix(haze, zenith, pow(height, 0.7));
                double cloud = clamp01((fractal_noise(u * 2, v * 4, 4, 101u) - 0.52) * 3.5);
                c = mix(c, Colour{0.97, 0.97, 0.99}, cloud * (0.3 + 0.6 * height));
                double sun = hypot(u - 0.7, (v - 0.22) * 1.2);
                c = mix(c, Colour{1.0, 0.97, 0.85}, clamp01(1.2 - sun * 9));
            } else {
                double depth = (v - horizon) / (1 - horizon); // 0 at the horizon, 1 at the bottom
                c = mix(near_water, deep_water, pow(depth, 0.6));
                double ripple = sin((v * 90 + fractal_noise(u, v, 8, 202u) * 9) * (1 + depth)) * 0.5 + 0.5;
                c = mix(c, haze, ripple * 0.18 * (1 - depth));
                double glint = clamp01((fractal_noise(u * 4, v * 2, 8, 303u) - 0.62) * 6) * (1 - depth);
                c = mix(c, Colour{0.95, 0.95, 0.9}, glint * 0.5);
            }
            picture[(size_t)y * image_side + x] = c;
        }
    }
    return picture;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_images OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    bool ok = write_bmp(folder + "chess.bmp", chess_board(), image_side, image_side);
    ok = write_bmp(folder + "waterenv.bmp", water_environment(), image_side, image_side) && ok;
    return ok ? 0 : 1;
}
