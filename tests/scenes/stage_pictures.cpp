/*
 * Captures what a reference drew and compares it, as colours or as pictures of its depth or
 * stencil buffer, with the frame a scene shows. It also holds what the stage tests need to steer a
 * scene: posted keys, per-pass set-up and a record of the window title. For undisturbed runs, a
 * child process hashes each frame, and the hashes and angles come back to the parent through a
 * file.
 */
#include "stage_pictures.h"

#include <math.h>

#include "check.h"
#include "frame_compare.h"
#include "reference_gl.h"
#include "scene_driver.h"
#include "shell.h"

#include <stdio.h>

// Every scene's angle (each program's scene defines it).
extern float spin_angle;

// Needs the reference's context current. Depth and stencil keep GL's row order, bottom row first;
// the picture functions below turn them over.
Buffers end_reference()
{
    Buffers b;
    b.colour = read_back_buffer();
    size_t count = (size_t)b.colour.width * b.colour.height;
    b.depth.resize(count);
    // Zeros stand in when the buffer has no stencil bits, where reading them would raise a GL
    // error that reference_end reports.
    b.stencil.assign(count, 0);
    GLint stencil_bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    // The default alignment of 4 would pad the stencil's byte rows: a width of 801 would take 804
    // bytes a row and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, b.colour.width, b.colour.height, GL_DEPTH_COMPONENT, GL_FLOAT, b.depth.data());
    if (stencil_bits > 0)
        glReadPixels(0, 0, b.colour.width, b.colour.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, b.stencil.data());
    // Only after the reads, because this destroys the context; its error check covers them too.
    reference_end();
    return b;
}

// A depth of 1 is the cleared value and counts as undrawn. If nothing was drawn the result is
// nearest 1 and farthest 0, so callers must test farthest > nearest before dividing.
void drawn_range(const std::vector<GLfloat>& depth, double* nearest, double* farthest)
{
    *nearest = 1.0;
    *farthest = 0.0;
    for (GLfloat d : depth)
        if (d < 1.0f) {
            *nearest = fmin(*nearest, d);
            *farthest = fmax(*farthest, d);
        }
}

Frame depth_picture(const std::vector<GLfloat>& depth, int width, int height, double nearest, double farthest)
{
    Frame f;
    f.width = width;
    f.height = height;
    f.rgb.resize((size_t)width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            GLfloat d = depth[(size_t)(height - 1 - y) * width + x];
            int grey = 0;
            if (d < 1.0f) {
                // A single depth has no range to divide by and becomes the brightest grey. The
                // clamp below matters for a stage's depths that lie outside the whole frame's
                // range.
                double scaled = farthest > nearest ? (farthest - d) / (farthest - nearest) : 1.0;
                grey = (int)lround(40.0 + 215.0 * fmin(fmax(scaled, 0.0), 1.0));
            }
            unsigned char* p = &f.rgb[((size_t)y * width + x) * 3];
            p[0] = p[1] = p[2] = (unsigned char)grey;
        }
    return f;
}

Frame stencil_picture(const std::vector<GLubyte>& stencil, int width, int height)
{
    Frame f;
    f.width = width;
    f.height = height;
    f.rgb.assign((size_t)width * height * 3, 0);
    int others = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            GLubyte s = stencil[(size_t)(height - 1 - y) * width + x];
            // Values above 1 are drawn black like 0, so the count is what reveals them.
            others += s > 1;
            f.rgb[((size_t)y * width + x) * 3] = s == 1 ? 160 : 0;
        }
    CHECK_MSG(others == 0, "the reference left %d stencil values above 1", others);
    return f;
}

bool check_view_matches(const char* name, BufferView view, const Frame& shown, const Buffers& stage,
                        const std::vector<GLfloat>& frame_depth, int colour_tolerance, int colour_allowed)
{
    int width = stage.colour.width, height = stage.colour.height;
    if (view == view_colour)
        return check_frame_matches(name, shown, stage.colour, colour_tolerance, colour_allowed);
    if (view == view_stencil)
        return check_frame_matches(name, shown, stencil_picture(stage.stencil, width, height), 0, 0);
    // The stage's greys span the range of the whole frame's depths.
    double nearest, farthest;
    drawn_range(frame_depth, &nearest, &farthest);
    // The scenes' quads are split into triangles along other diagonals than
    // the reference's: along those lines (a few hundred pixels on the cube's
    // faces; up to 74 seen) a depth may round one step of the 16-bit buffer
    // apart, which is this many greys over the frame's small range of
    // depths. A stage read wrong differs in tens of thousands.
    int one_step = farthest > nearest ? (int)ceil(215.0 / 65535.0 / (farthest - nearest)) + 1 : 1;
    // Over a depth range of 0.01 one step is 0.33 grey, which rounds up to 1 and gets 1 more for
    // the rounding of the greys: a tolerance of 2.
    return check_frame_matches(name, shown, depth_picture(stage.depth, width, height, nearest, farthest), one_step,
                               600);
}

const char* view_suffix(BufferView view)
{
    return view == view_depth ? " [depth]" : view == view_stencil ? " [stencil]" : "";
}

bool post_step_key(HWND window, char letter)
{
    // The key and its scan code.
    static const struct {
        char letter;
        WPARAM key;
        unsigned scan;
    } keys[] = {{'P', 'P', 0x19}, {'E', 'E', 0x12}, {'L', VK_LEFT, 0x14B}, {'R', VK_RIGHT, 0x14D}, {'T', VK_TAB, 0x0F}};
    for (const auto& k : keys)
        if (k.letter == letter) {
            // The low word is the repeat count and the scan code starts at bit 16, so the 0x100 in
            // the arrows' codes lands on the extended-key bit: left gives 0x014B0001. The release
            // adds the two top bits, previously down and now going up.
            PostMessageA(window, WM_KEYDOWN, k.key, (LPARAM)(0x00000001u | k.scan << 16));
            PostMessageA(window, WM_KEYUP, k.key, (LPARAM)(0xC0000001u | k.scan << 16));
            return true;
        }
    return false;
}

HWND titled_window;

// The window is looked up in pass 1 only, so the caller must keep `*window` between passes. Space
// is released at every pass, and a caller that wants it held sets it again afterwards. False means
// the run is ending.
bool begin_pass(int pass, HWND* window, bool finished)
{
    if (pass == 1) {
        *window = WindowFromDC(window_dc);
        titled_window = *window;
    }
    key_state[VK_SPACE] = 0;
    if (finished)
        key_state[VK_ESCAPE] = 1;
    return !finished;
}
std::string title_set;
extern "C" {
BOOL WINAPI __real_SetWindowTextA(HWND window, LPCSTR text);
// The names follow the GNU linker's --wrap option, which sends calls of SetWindowTextA here.
// Titles of other windows pass through unrecorded, as do those set before begin_pass has noted the
// window.
BOOL WINAPI __wrap_SetWindowTextA(HWND to, LPCSTR text)
{
    if (to == titled_window)
        title_set = text != NULL ? text : "";
    return __real_SetWindowTextA(to, text);
}
}

uint64_t hash_of(const std::vector<unsigned char>& bytes)
{
    // Unsigned overflow wraps, as the hash needs; an empty vector returns this start value.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Entry i of both vectors belongs to the same frame. The child fills them in plain_frame, the
// parent in read_plain.
std::vector<uint64_t> plain_hashes;
std::vector<float> plain_angles;
static size_t plain_frames;

static bool write_plain(const char* path)
{
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    bool ok = true;
    for (size_t i = 0; i < plain_hashes.size(); ++i)
        ok = ok && fwrite(&plain_hashes[i], sizeof plain_hashes[i], 1, file) == 1 &&
             fwrite(&plain_angles[i], sizeof plain_angles[i], 1, file) == 1;
    // Closing comes first in the condition so that it happens even after a failed write; it can
    // also report an error of the buffered data.
    return fclose(file) == 0 && ok;
}

static bool read_plain(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return false;
    uint64_t hash;
    float angle;
    // An incomplete last record is dropped, and the count at the end then fails. Entries are
    // appended, so both vectors must be empty beforehand.
    while (fread(&hash, sizeof hash, 1, file) == 1 && fread(&angle, sizeof angle, 1, file) == 1) {
        plain_hashes.push_back(hash);
        plain_angles.push_back(angle);
    }
    fclose(file);
    return plain_hashes.size() == plain_frames;
}

static void plain_frame(int)
{
    plain_hashes.push_back(hash_of(read_back_buffer().rgb));
    plain_angles.push_back(spin_angle);
}

bool run_plain(void (*init)(), void (*poll)(), void (*render)(), int frames, const char* path)
{
    // Set before the run because read_plain has no parameter for the expected count.
    plain_frames = (size_t)frames;
    SceneScript plain{init, poll, render, frames, NULL, plain_frame};
    return run_scene_in_child(plain, path, write_plain, read_plain);
}
