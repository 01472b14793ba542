// The cutting plane scene on real frames: the window in the front face shows
// the yellow sphere against black, with a border of the face around it; with
// the cut off no yellow shows; Space flips the cut in the pass that sees it
// down; a face turned away from the eye shows no hole. Frames at several spin
// angles are compared over the whole frame with a plain-GL reference drawn
// from what the scene must show (reference_gl.h).
#include <GL/gl.h>

#include <vector>

#include "check.h"
#include "cutting_plane_scene.h"
#include "frame.h"
#include "frame_compare.h"
#include "reference_gl.h"
#include "scene_driver.h"
#include "opengl_pixel_format.h"

const char window_title[] = "cutting plane render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, NULL};

static const Rgb cube_front = {61, 122, 184};
static const Rgb yellow = {255, 255, 0};
static const Rgb black = {0, 0, 0};

// Space is down in passes 2 and 3 (two passes: the cut is back on), in
// pass 6 alone (the cut goes off), in pass 11 (on again), in 400 (off) and
// 600 (on); the last two passes are drawn at 120 degrees, with the cut and
// then, Space down once more, without it.
const int last_counted_pass = 700;
const int frames = last_counted_pass + 2;

static bool space_down(int pass)
{
    return pass == 2 || pass == 3 || pass == 6 || pass == 11 || pass == 400 || pass == 600 || pass == frames;
}

// Whether frame `pass` is drawn with the cut: on at the start, flipped by
// every pass that sees Space down, that pass included.
static bool cut_expected(int pass)
{
    bool cut = true;
    for (int p = 1; p <= pass; ++p)
        cut = space_down(p) ? !cut : cut;
    return cut;
}

// Frames compared with the reference over the whole frame.
static const int compared_passes[] = {1, 2, 6, 100, 300, 450, 700};

static bool compared(int pass)
{
    for (int p : compared_passes)
        if (p == pass)
            return true;
    return false;
}

static int yellow_pixels(const Frame& frame)
{
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Rgb p = frame.at(x, y);
            count += p.r > 120 && p.g > 120 && p.b < 60;
        }
    return count;
}

static std::vector<unsigned char> turned_away_with_cut;

static void before_poll(int pass)
{
    key_state[VK_SPACE] = space_down(pass) ? 1 : 0;
    // At 120 degrees the cube's +z face points away from the eye.
    if (pass > last_counted_pass)
        spin_angle = 119.5f;
}

// Probes along the horizontal line through the centre, at distances in
// pixels: the sphere (radius 5 at 100 units: about 29 pixels), the hole
// around it (half-width 10 at 85 units: about 69 pixels) and the face's
// border (half-width 15: about 104 pixels).
static void check_window_in_face(const Frame& frame, const char* name)
{
    struct Probe {
        int dx, dy;
        Rgb colour;
    };
    static const Probe probes[] = {
        {0, 0, yellow},       {15, 0, yellow},      {-15, 0, yellow},     {0, 15, yellow},
        {45, 0, black},       {-45, 0, black},      {0, 50, black},       {0, -50, black},
        {85, 0, cube_front},  {-85, 0, cube_front}, {0, 85, cube_front},  {0, -85, cube_front},
        {60, 60, black},      {85, 85, cube_front},
    };
    bool all = true;
    for (const Probe& p : probes) {
        Rgb seen = frame.at(400 + p.dx, 300 + p.dy);
        bool ok = near_colour(seen, p.colour, 40);
        all = all && ok;
        CHECK_MSG(ok, "%s at (%d, %d) from the centre: %d %d %d", name, p.dx, p.dy, seen.r, seen.g, seen.b);
    }
    if (!all)
        save_failed_frame(name);
}

// The frame as the scene must draw it: at (0, 0, -100) the yellow sphere of
// radius 5 turned about y, then, under the cube's tumble, the 20 x 20 quad
// 0.1 outside the +z face written into the depth buffer alone (when the cut
// is on), then the cube of edge 30 in (0.2, 0.4, 0.6).
static Frame reference_frame(float angle, bool cut)
{
    reference_begin_depth_scene();
    glPushMatrix();
    glRotatef(angle, 0, 1, 0);
    reference_material(1, 1, 0);
    reference_sphere(5);
    glPopMatrix();
    reference_tumble(angle);
    if (cut)
        reference_cut_square();
    reference_material(0.2f, 0.4f, 0.6f);
    reference_cube(30);
    Frame frame = read_back_buffer();
    reference_end();
    return frame;
}

static void on_frame(int pass)
{
    if (pass > 11 && pass <= last_counted_pass && !compared(pass))
        return;
    const char* name = frame_name(pass);
    Frame frame = read_back_buffer();
    keep_looked_at_frame(frame, pass);
    CHECK_MSG(cut_enabled == cut_expected(pass), "frame %d cut %d", pass, (int)cut_enabled);
    int yellow_count = yellow_pixels(frame);

    if (pass == 1) {
        CHECK_MSG(spin_angle == 0.5f, "first frame at %.9g degrees", spin_angle);
        check_window_in_face(frame, name);
    }
    if (pass <= 11) {
        bool cut = cut_expected(pass);
        // With the cut off the sphere never shows.
        bool ok = cut ? yellow_count > 1000 : yellow_count == 0;
        CHECK_MSG(ok, "frame %d (cut %d): %d yellow pixels", pass, (int)cut, yellow_count);
        if (!ok)
            save_failed_frame(name);
    }
    if (compared(pass)) {
        // The cube's quads may be split into triangles along the other
        // diagonal than the reference's, which can move a pixel on its
        // silhouette; nothing else may differ (none did when written).
        check_frame_matches(name, frame, reference_frame(reference_spin(pass, 0.5), cut_expected(pass)), 1, 4);
    }
    if (pass == last_counted_pass + 1) {
        CHECK_MSG(yellow_count == 0, "face turned away: %d yellow pixels", yellow_count);
        turned_away_with_cut = frame.rgb;
    }
    if (pass == last_counted_pass + 2) {
        // The same angle without the cut: the quad was culled, no hole.
        bool same = turned_away_with_cut == frame.rgb;
        CHECK_MSG(same, "the turned-away frames with and without the cut differ");
        if (!same)
            save_failed_frame(name);
    }
}

int main()
{
    scene_script = SceneScript{scene_init, scene_poll, scene_render, frames, before_poll, on_frame, "cutting_plane"};
    CHECK(run_scene() == 27);
    return check_finish();
}
