// What the frame-stepper tests share: a reference's buffers read back, the
// depth and stencil views' pictures of them, the check of a shown view
// against them, key messages for the window and the titles set on it.
#pragma once

#include <GL/gl.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "buffer_view.h"
#include "frame.h"
#include "win32.h"

// What the reference leaves after the stages it drew; depth and stencil
// bottom row first, as GL reads them.
struct Buffers {
    Frame colour;
    std::vector<GLfloat> depth;
    std::vector<GLubyte> stencil;
};

// Reads what the reference drew and ends it.
Buffers end_reference();

// The range a depth buffer's drawn pixels (below the cleared 1.0) span.
void drawn_range(const std::vector<GLfloat>& depth, double* nearest, double* farthest);

// The depth view's colours for a depth buffer: black where it is 1.0 (nothing
// drawn), elsewhere grey round(40 + 215 (far - d) / (far - near)) over the
// range of the whole frame, 40 beyond its far end and 255 beyond its near
// one (depths that a later stage overwrites).
Frame depth_picture(const std::vector<GLfloat>& depth, int width, int height, double nearest, double farthest);

// The stencil view's colours of the values the mirror writes: 0 black, 1 red.
Frame stencil_picture(const std::vector<GLubyte>& stencil, int width, int height);

// A shown view of a stage against the reference's buffers after that stage:
// the colours within the tolerance at all but `colour_allowed` pixels, the
// depth picture in the grey scale of `frame_depth` (the whole frame's) to one
// step of the 16-bit buffer, the stencil exactly.
bool check_view_matches(const char* name, BufferView view, const Frame& shown, const Buffers& stage,
                        const std::vector<GLfloat>& frame_depth, int colour_tolerance, int colour_allowed);

// The title's suffix for a buffer view: "", " [depth]" or " [stencil]".
const char* view_suffix(BufferView view);

// Posts the press and release of a key to the window, as the keyboard gives
// them, for the letter naming it: P, E, L(eft), R(ight), T(ab); false for
// any other letter.
bool post_step_key(HWND window, char letter);

// Before each pass of a test that steps through keys: the window (which
// also becomes the titled one) taken in the first pass, Space released, and
// once `finished` Escape held to end the run; false then.
bool begin_pass(int pass, HWND* window, bool finished);

// The title last set on `titled_window` (the test links with
// -Wl,--wrap=SetWindowTextA).
extern HWND titled_window;
extern std::string title_set;

// A run of the scene that no key or move reaches, in a child process: the
// hash of each frame's colours and the angle it was drawn at, for `frames`
// frames (written to `path` on the way back). False if it failed.
extern std::vector<uint64_t> plain_hashes;
extern std::vector<float> plain_angles;
bool run_plain(void (*init)(), void (*poll)(), void (*render)(), int frames, const char* path);
uint64_t hash_of(const std::vector<unsigned char>& bytes);
