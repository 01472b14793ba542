/*
 * Compares a rendered frame with a reference pixel by pixel and reports the outcome through the
 * check counters. check_frame_matches first compares the sizes, then lets compare_frames gather
 * the statistics, and judges their count against the allowance. A failure leads to a second pass
 * over the pixels that builds a difference image, saved beside both inputs. Failing to write an
 * image only prints a message and leaves the counters alone.
 */
#include "frame_compare.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "check.h"

FrameDifference compare_frames(const Frame& actual, const Frame& reference, int tolerance,
                               const std::vector<bool>* mask)
{
    // The box starts inside out, left and top at the frame size and right and bottom at -1, so the
    // first differing pixel sets all four sides. It stays that way when nothing differs.
    FrameDifference d = {0, 0, -1, -1, actual.width, actual.height, -1, -1};
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (mask != nullptr && !(*mask)[(size_t)y * actual.width + x])
                continue;
            Rgb a = actual.at(x, y), r = reference.at(x, y);
            // The largest channel difference decides, not the sum: differences of 3, 10 and 4 give
            // 10, which a tolerance of 10 still accepts.
            int off = abs(a.r - r.r);
            off = off > abs(a.g - r.g) ? off : abs(a.g - r.g);
            off = off > abs(a.b - r.b) ? off : abs(a.b - r.b);
            if (off <= tolerance)
                continue;
            if (d.count++ == 0) {
                d.first_x = x;
                d.first_y = y;
            }
            d.worst = off > d.worst ? off : d.worst;
            d.left = x < d.left ? x : d.left;
            d.top = y < d.top ? y : d.top;
            d.right = x > d.right ? x : d.right;
            d.bottom = y > d.bottom ? y : d.bottom;
        }
    }
    return d;
}

static void save_named(const Frame& frame, const std::string& name)
{
    std::string path = name + ".ppm";
    if (save_frame(frame, path.c_str()))
        fprintf(stderr, "    saved %s\n", path.c_str());
    else
        fprintf(stderr, "    cannot write %s\n", path.c_str());
}

bool check_frame_matches(const char* name, const Frame& actual, const Frame& reference, int tolerance,
                         int allowed, const std::vector<bool>* mask)
{
    // Equal sizes must be settled first, because the loops below take their bounds from the actual
    // frame alone. A passing comparison therefore adds two passed checks, one here and one for the
    // pixels.
    if (!CHECK_MSG(actual.width == reference.width && actual.height == reference.height,
                   "%s: frame %d x %d, reference %d x %d", name, actual.width, actual.height, reference.width,
                   reference.height))
        return false;
    FrameDifference d = compare_frames(actual, reference, tolerance, mask);
    bool ok = d.count <= allowed;
    if (CHECK_MSG(ok, "%s: %d pixels differ from the reference (at most %d may), by up to %d, within x %d-%d, y %d-%d",
                  name, d.count, allowed, d.worst, d.left, d.right, d.top, d.bottom)) {
        printf("%s: %d pixels differ from the reference by more than %d\n", name, d.count, tolerance);
        return true;
    }
    // With an allowance of zero or more, getting here means at least one pixel differed, so the
    // first position is set.
    Rgb a = actual.at(d.first_x, d.first_y), r = reference.at(d.first_x, d.first_y);
    fprintf(stderr, "    first at (%d, %d): %d %d %d, reference %d %d %d\n", d.first_x, d.first_y, a.r, a.g, a.b, r.r,
            r.g, r.b);
    Frame difference = actual;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            Rgb p = actual.at(x, y), q = reference.at(x, y);
            bool differs = abs(p.r - q.r) > tolerance || abs(p.g - q.g) > tolerance || abs(p.b - q.b) > tolerance;
            if (mask != nullptr && !(*mask)[(size_t)y * actual.width + x])
                differs = false;
            unsigned char* out = &difference.rgb[((size_t)y * actual.width + x) * 3];
            // Matching pixels keep a quarter of their brightness, 200 becoming 50, so none exceeds
            // 63 and the white ones stand out.
            for (int c = 0; c < 3; ++c)
                out[c] = differs ? 255 : (unsigned char)(out[c] / 4);
        }
    save_named(actual, name);
    save_named(reference, std::string(name) + "_reference");
    save_named(difference, std::string(name) + "_difference");
    return false;
}

void keep_frame(const Frame& frame, const char* name)
{
    // Only the variable's presence counts, whatever its value.
    if (getenv("SAVE_FRAMES") == NULL)
        return;
    std::string path = std::string(name) + ".ppm";
    if (!save_frame(frame, path.c_str()))
        fprintf(stderr, "cannot write %s\n", path.c_str());
}
