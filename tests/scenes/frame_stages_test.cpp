// The frame stepper on real frames of a real scene in the real shell, built
// once per program (FRAME_STAGES_SCENE_* picks the scene). Keys go through
// the window's queue as key messages; each step of a table posts its keys and
// waits (a bounded number of passes) for the title that the step must give,
// then looks at the frame just before it is presented:
//   - the colour view at stage K against a plain-GL reference that draws
//     stages 1..K only (reference_gl.h: a context of its own, no code of the
//     scenes), and the depth and stencil views against that reference's
//     depth and stencil buffers in the view's documented colours;
//   - the titles, Left and Right at their ends, and the Tab suffix;
//   - Space and the mouse while paused;
//   - the animation: every frame drawn while not paused equals, byte for
//     byte, the frame of a run that never paused (a child process) with as
//     many angle steps, and the angle stays still while paused.
#include <GL/gl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "buffer_view.h"
#include "check.h"
#include "frame.h"
#include "frame_compare.h"
#include "frame_stepper.h"
#include "opengl_pixel_format.h"
#include "reference_gl.h"
#include "scene_driver.h"
#include "stage_pictures.h"

// The expected state of the scene's switch (Space) and, for the mirror, of
// its camera, as the test's own input made them.
static bool expected_switch = true;
static float expected_angle;

#if defined(FRAME_STAGES_SCENE_STENCIL_MIRROR)
#include "mirror_images.h"
#include "stencil_mirror_scene.h"

static const char* const stage_names[] = {"floor into the stencil buffer only", "reflection where stencil = 1",
                                          "floor blended over it at 40 %", "real torus above the floor"};
static const int switched_stage = 0; // no switch
static const char* const switched_name = "";
static const double angle_step = 0.2f;
static const BYTE stencil_bits = 16;
// Byte for byte; a few pixels are let go on the silhouettes, where GL may
// split the two drawings' quads into triangles along other diagonals (none
// differed when this was written).
static const int colour_tolerance = 0, colour_allowed = 4;
static void init_scene()
{
    CHECK(scene_init());
}
static void poll_scene()
{
}
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, scene_mouse_move, scene_shutdown, NULL};

// The camera as this test's mouse moves leave it: the radius from the
// cursor's y clamped to 10-100, 4 degrees a move by the sign of the x
// movement (the first measured from x = 0).
static int expected_radius = initial_camera_radius;
static float expected_heading = 0.0f;
static int expected_last_x = 0;

struct MouseMove {
    int x, y;
};
// Out (nearer, turned) and back to the start, so that the frames after the
// pause are those of a run without it.
static const MouseMove mouse_moves[] = {{5, 14}, {2, 20}};

static void expect_mouse_move(const MouseMove& m)
{
    expected_radius = m.y < 10 ? 10 : m.y > 100 ? 100 : m.y;
    expected_heading += m.x > expected_last_x ? 4.0f : m.x < expected_last_x ? -4.0f : 0.0f;
    expected_last_x = m.x;
}

// Stages 1..last, textured with the test's images, seen from the camera the
// test's mouse moves made.
static Buffers reference_stages(int last)
{
    return mirror_reference(last, expected_angle, expected_radius, expected_heading, MirrorDrawing());
}

static bool write_images()
{
    return write_mirror_images();
}

#else
#if defined(FRAME_STAGES_SCENE_CUTTING_PLANE)
#include "cutting_plane_scene.h"
#else
#include "depth_compare_scene.h"
#endif
struct MouseMove {
    int x, y;
};
static const MouseMove* const mouse_moves = NULL;
static void expect_mouse_move(const MouseMove&)
{
}
static const BYTE stencil_bits = 0;
// Byte for byte; a few pixels are let go on the cube's silhouette, where GL
// may split its quads into triangles along the other diagonal than the
// reference's (none differed when this was written).
static const int colour_tolerance = 0, colour_allowed = 4;
static bool write_images()
{
    return true;
}
static void init_scene()
{
    scene_init();
}
static void poll_scene()
{
    scene_poll();
}
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, NULL};

#if defined(FRAME_STAGES_SCENE_CUTTING_PLANE)
static const char* const stage_names[] = {"sphere", "square into the depth buffer only", "cube"};
static const int switched_stage = 2;
static const char* const switched_name = "no square: the cut is off";
static const double angle_step = 0.5;

// Stages 1..last: the yellow sphere, the 20 x 20 square 0.1 outside the
// cube's +z face into the depth buffer alone (while the cut is on), the cube.
static Buffers reference_stages(int last)
{
    reference_cutting_plane_stages(last, expected_angle, expected_switch, CuttingPlaneDrawing());
    return end_reference();
}
#else
static const char* const stage_names[] = {"cube", "sphere with GL_LESS"};
static const int switched_stage = 2;
static const char* const switched_name = "sphere with GL_ALWAYS";
static const double angle_step = 0.3;

// Stages 1..last: the tumbling cube, the sphere of radius 30 behind it, with
// GL_LESS or, switched, GL_ALWAYS.
static Buffers reference_stages(int last)
{
    DepthCompareDrawing drawing;
    drawing.depth_function = expected_switch ? GL_LESS : GL_ALWAYS;
    reference_depth_compare_stages(last, expected_angle, drawing);
    return end_reference();
}
#endif
#endif

const char window_title[] = "frame stages test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, stencil_bits);
static const int stage_count = (int)(sizeof stage_names / sizeof stage_names[0]);

// A step: the input of one pass (keys posted as messages, in order: P,
// L(eft), R(ight), T(ab); S holds Space for this pass; M posts the next mouse
// move), then the stage that must be shown (0: not paused) in a view.
struct Step {
    const char* input;
    int stage;
    BufferView view;
};

#if defined(FRAME_STAGES_SCENE_STENCIL_MIRROR)
static const Step steps[] = {
    {"P", 4, view_colour},  {"L", 3, view_colour},   {"L", 2, view_colour},   {"L", 1, view_colour},
    {"LT", 1, view_depth},  {"R", 2, view_depth},    {"R", 3, view_depth},    {"R", 4, view_depth},
    {"RT", 4, view_stencil}, {"L", 3, view_stencil}, {"L", 2, view_stencil},  {"L", 1, view_stencil},
    {"T", 1, view_colour},  {"MR", 2, view_colour},  {"T", 2, view_depth},    {"T", 2, view_stencil},
    {"MT", 2, view_colour}, {"P", 0, view_colour},   {"P", 4, view_colour},   {"P", 0, view_colour},
};
#elif defined(FRAME_STAGES_SCENE_CUTTING_PLANE)
static const Step steps[] = {
    {"P", 3, view_colour},  {"L", 2, view_colour},  {"L", 1, view_colour},  {"LT", 1, view_depth},
    {"R", 2, view_depth},   {"R", 3, view_depth},   {"RT", 3, view_colour}, {"L", 2, view_colour},
    {"S", 2, view_colour},  {"T", 2, view_depth},   {"R", 3, view_depth},   {"T", 3, view_colour},
    {"SL", 2, view_colour}, {"P", 0, view_colour},  {"P", 3, view_colour},  {"P", 0, view_colour},
};
#else
static const Step steps[] = {
    {"P", 2, view_colour},  {"L", 1, view_colour}, {"LT", 1, view_depth}, {"R", 2, view_depth},
    {"RT", 2, view_colour}, {"S", 2, view_colour}, {"L", 1, view_colour}, {"T", 1, view_depth},
    {"R", 2, view_depth},   {"T", 2, view_colour}, {"S", 2, view_colour}, {"P", 0, view_colour},
    {"P", 2, view_colour},  {"P", 0, view_colour},
};
#endif
static const int step_count = (int)(sizeof steps / sizeof steps[0]);

// A step waits this many passes at most for its title.
static const int passes_per_step = 40;
// Frames drawn after the last resume and compared with the run that never
// paused (every frame drawn unpaused is).
static const int frames_after_resume = 6;
// The run that never paused draws this many.
static const int plain_frames = 60;

static HWND window;



static std::string expected_title(const Step& s)
{
    std::string title = window_title;
    if (s.stage > 0) {
        const char* name = s.stage == switched_stage && !expected_switch ? switched_name : stage_names[s.stage - 1];
        char stage[160];
        snprintf(stage, sizeof stage, " [stage %d/%d: %s]", s.stage, stage_count, name);
        title += stage;
    }
    return title + view_suffix(s.view);
}


[[maybe_unused]] static int count_not_black(const Frame& f)
{
    int count = 0;
    for (size_t i = 0; i < f.rgb.size(); i += 3)
        count += f.rgb[i] != 0 || f.rgb[i + 1] != 0 || f.rgb[i + 2] != 0;
    return count;
}

// The shown frames of the stages, kept for comparisons between stages:
// [stage][view][switch].
static Frame shown_frames[8][3][2];

// The frame of a step against the reference of its stages.
static void check_step(int index, const Step& s, const Frame& shown)
{
    char name[96];
    snprintf(name, sizeof name, "frame_stages_step%d_stage%d_view%d", index + 1, s.stage, (int)s.view);
    int stage = s.stage == 0 ? stage_count : s.stage;
    Buffers reference = reference_stages(stage);
    std::vector<GLfloat> frame_depth =
        stage == stage_count || s.view != view_depth ? reference.depth : reference_stages(stage_count).depth;
    check_view_matches(name, s.view, shown, reference, frame_depth, colour_tolerance, colour_allowed);
    shown_frames[stage][s.view][expected_switch ? 1 : 0] = shown;
}

// The run under test: which step, since which pass it waits, the frames drawn
// while not paused (each one angle step more) and the run that never paused.
static int step_index = -1;
static int step_posted_at;
static int unpaused_frames;
static bool paused_before;          // the frame before was drawn paused
static float paused_angle;
static int frames_since_resume = -1; // -1 before the first resume
static int mouse_move_index;
static bool finished;

static void stages_poll(int pass)
{
    if (!begin_pass(pass, &window, finished))
        return;
    // Three frames run before the pause.
    if (step_index < 0 && pass == 3)
        step_index = 0;
    else if (step_index < 0 || step_posted_at > 0)
        return;
    if (step_index >= step_count)
        return;
    step_posted_at = pass;
    for (const char* c = steps[step_index].input; *c != '\0'; ++c) {
        if (post_step_key(window, *c))
            continue;
        if (*c == 'S') {
            key_state[VK_SPACE] = 1;
            expected_switch = !expected_switch;
        } else if (*c == 'M') {
            const MouseMove& m = mouse_moves[mouse_move_index++];
            PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
            expect_mouse_move(m);
        }
    }
}

static void check_animation(const Frame& shown)
{
    if (finished)
        return;
    if (animation_paused) {
        if (!paused_before)
            paused_angle = spin_angle;
        paused_before = true;
        CHECK_MSG(spin_angle == paused_angle, "paused at %.9g degrees, now at %.9g", paused_angle, spin_angle);
        return;
    }
    ++unpaused_frames;
    if (paused_before)
        frames_since_resume = 0;
    paused_before = false;
    if (frames_since_resume >= 0)
        ++frames_since_resume;
    if (!CHECK_MSG(unpaused_frames <= (int)plain_hashes.size(), "%d frames drawn unpaused", unpaused_frames)) {
        finished = true;
        return;
    }
    size_t i = (size_t)unpaused_frames - 1;
    CHECK_MSG(spin_angle == plain_angles[i], "unpaused frame %d at %.9g degrees, the plain run's at %.9g",
              unpaused_frames, spin_angle, plain_angles[i]);
    CHECK_MSG(spin_angle == reference_spin(unpaused_frames, angle_step), "unpaused frame %d at %.9g degrees",
              unpaused_frames, spin_angle);
    if (!CHECK_MSG(hash_of(shown.rgb) == plain_hashes[i], "unpaused frame %d (%d after the resume) differs from "
                   "the plain run's frame with as many angle steps", unpaused_frames, frames_since_resume))
        save_frame(shown, "frame_stages_unpaused.ppm");
    if (step_index >= step_count && frames_since_resume >= frames_after_resume)
        finished = true;
}

static void stages_frame(int pass)
{
    Frame shown = read_back_buffer();
    check_animation(shown);
    if (step_index < 0 || step_index >= step_count || step_posted_at == 0 || finished)
        return;
    const Step& s = steps[step_index];
    const char* title = title_set.c_str();
    std::string wanted = expected_title(s);
    if (wanted != title_set) {
        if (pass - step_posted_at > passes_per_step) {
            CHECK_MSG(false, "step %d (\"%s\"): after %d passes the title is \"%s\", not \"%s\"", step_index + 1,
                      s.input, passes_per_step, title, wanted.c_str());
            finished = true;
        }
        return;
    }
    // The angle of the last frame drawn unpaused, this one or the one before
    // the pause.
    expected_angle = reference_spin(unpaused_frames, angle_step);
    check_step(step_index, s, shown);
    ++step_index;
    step_posted_at = 0;
}

// Comparisons between the stages' own frames that say what a stage did.
static void check_between_stages()
{
#if defined(FRAME_STAGES_SCENE_STENCIL_MIRROR)
    // The stencil pass writes neither colour nor depth.
    CHECK_MSG(count_not_black(shown_frames[1][view_colour][1]) == 0, "colour drawn in stage 1");
    CHECK_MSG(count_not_black(shown_frames[1][view_depth][1]) == 0, "depth drawn in stage 1");
    CHECK_MSG(count_not_black(shown_frames[1][view_stencil][1]) > 10000, "%d pixels marked in stage 1",
              count_not_black(shown_frames[1][view_stencil][1]));
#elif defined(FRAME_STAGES_SCENE_CUTTING_PLANE)
    // The square goes into the depth buffer alone.
    CHECK_MSG(shown_frames[2][view_colour][1].rgb == shown_frames[1][view_colour][1].rgb,
              "stage 2 changed the colours");
    CHECK_MSG(shown_frames[2][view_depth][1].rgb != shown_frames[1][view_depth][1].rgb,
              "stage 2 changed nothing in the depth buffer");
    // Without the cut, stage 2 draws nothing.
    CHECK_MSG(shown_frames[2][view_depth][0].rgb == shown_frames[1][view_depth][1].rgb,
              "stage 2 drew into the depth buffer with the cut off");
#else
    // GL_ALWAYS draws the sphere over the cube.
    CHECK_MSG(shown_frames[2][view_colour][0].rgb != shown_frames[2][view_colour][1].rgb,
              "the frame with GL_ALWAYS is that with GL_LESS");
    // The stages of a frame share one grey scale: where the sphere leaves the
    // cube's depth as it is, its grey must not change. With GL_LESS that is
    // all of the cube (the sphere lies behind it); with GL_ALWAYS it is where
    // stage 2's colour is still stage 1's. (The GL_LESS stage 2 colour frame
    // kept is that of a later pause, at another angle: not used.)
    for (int less = 0; less < 2; ++less) {
        const Frame& colour1 = shown_frames[1][view_colour][less];
        const Frame& colour2 = shown_frames[2][view_colour][less];
        const Frame& depth1 = shown_frames[1][view_depth][less];
        const Frame& depth2 = shown_frames[2][view_depth][less];
        if (!CHECK_MSG(depth1.rgb.size() == colour1.rgb.size() && depth2.rgb.size() == colour1.rgb.size() &&
                           colour2.rgb.size() == colour1.rgb.size(),
                       "the stages' frames are missing"))
            continue;
        int kept = 0, regreyed = 0, first = -1;
        for (size_t i = 0; i < colour1.rgb.size(); i += 3) {
            if (depth1.rgb[i] == 0 || (!less && memcmp(&colour1.rgb[i], &colour2.rgb[i], 3) != 0))
                continue;
            ++kept;
            if (depth1.rgb[i] != depth2.rgb[i] && regreyed++ == 0)
                first = (int)i;
        }
        if (first >= 0)
            fprintf(stderr, "    first at pixel %d: grey %d at stage 1, %d at stage 2\n", first / 3, depth1.rgb[first],
                    depth2.rgb[first]);
        CHECK_MSG(kept > 2000, "%s: only %d pixels of the cube kept from stage 1 to stage 2",
                  less ? "GL_LESS" : "GL_ALWAYS", kept);
        CHECK_MSG(regreyed == 0, "%s: %d of the %d pixels of the cube kept from stage 1 to stage 2 change grey",
                  less ? "GL_LESS" : "GL_ALWAYS", regreyed, kept);
    }
#endif
}

int main()
{
    if (!CHECK(write_images()))
        return check_finish();
    park_pointer_out_of_the_way();
    if (!CHECK_MSG(run_plain(init_scene, poll_scene, scene_render, plain_frames, "frame_stages_plain.bin"),
                   "the plain run failed"))
        return check_finish();

    int passes = 3 + step_count * (passes_per_step + 2) + frames_after_resume + 5;
    scene_script = SceneScript{init_scene, poll_scene, scene_render, passes, stages_poll, stages_frame};
    run_scene();
    CHECK_MSG(step_index == step_count, "%d of %d steps done", step_index < 0 ? 0 : step_index, step_count);
    CHECK_MSG(frames_since_resume == frames_after_resume, "%d of %d frames after the last resume", frames_since_resume,
              frames_after_resume);
    if (step_index == step_count)
        check_between_stages();
    return check_finish();
}
