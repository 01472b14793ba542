// The experiments (E, Shift+E) of a real scene in the real shell, built once
// per program (EXPERIMENTS_SCENE_* picks the scene). Keys go through the
// window's queue as key messages; each step posts its keys and waits (a
// bounded number of passes) for the title that the step must give, then
// looks at the frame just before it is presented. For each experiment in
// turn: E until the title names it, the whole frame, then paused (P) every
// stage (Left, Right) in every view (Tab) against a plain-GL reference
// drawn with the experiment's change (reference_gl.h: a context of its own,
// no code of the scenes), the stages named as the change makes them; then
// resumed. The depth comparison walks each experiment once more with Space
// switched to GL_ALWAYS. At the end E comes round to none (the plain title
// and frame), and Shift+E goes back one at a time; then, with none chosen,
// the frames are those of a run no key reached, byte for byte.
#include <GL/gl.h>
#include <stdio.h>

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

// The angle of the frames under test, as the count of unpaused frames gives
// it, and the state of the scene's switch (Space) as the test left it.
static float expected_angle;
static bool expected_switch = false;

// Byte for byte; a few pixels are let go on the silhouettes, where GL may
// split the two drawings' quads into triangles along other diagonals (as in
// frame_stages_test).
static const int colour_tolerance = 0, default_colour_allowed = 4;

#if defined(EXPERIMENTS_SCENE_STENCIL_MIRROR)
#include "mirror_images.h"
#include "stencil_mirror_scene.h"

static const int stage_count = 4;
struct Experiment {
    const char* name;
    MirrorDrawing drawing;
    const char* stage_names[stage_count];
};
static const Experiment experiments[] = {
    {NULL,
     {GL_EQUAL, GL_FRONT, 0.4f},
     {"floor into the stencil buffer only", "reflection where stencil = 1", "floor blended over it at 40 %",
      "real torus above the floor"}},
    {"glStencilFunc(GL_ALWAYS, 1, 1) for the reflection",
     {GL_ALWAYS, GL_FRONT, 0.4f},
     {"floor into the stencil buffer only", "reflection everywhere: the stencil test passes",
      "floor blended over it at 40 %", "real torus above the floor"}},
    {"glCullFace(GL_BACK) for the reflection",
     {GL_EQUAL, GL_BACK, 0.4f},
     {"floor into the stencil buffer only", "reflection where stencil = 1, its inside out",
      "floor blended over it at 40 %", "real torus above the floor"}},
    {"glColor4f(1, 1, 1, 0) for the floor",
     {GL_EQUAL, GL_FRONT, 0.0f},
     {"floor into the stencil buffer only", "reflection where stencil = 1", "floor blended over it at 0 %",
      "real torus above the floor"}},
    {"glColor4f(1, 1, 1, 0.7) for the floor",
     {GL_EQUAL, GL_FRONT, 0.7f},
     {"floor into the stencil buffer only", "reflection where stencil = 1", "floor blended over it at 70 %",
      "real torus above the floor"}},
    {"glColor4f(1, 1, 1, 1) for the floor",
     {GL_EQUAL, GL_FRONT, 1.0f},
     {"floor into the stencil buffer only", "reflection where stencil = 1", "floor blended over it at 100 %",
      "real torus above the floor"}},
};
static const BYTE stencil_bits = 16;
static const double angle_step = 0.2f;
static const bool walk_switched = false; // no switch

static const char* stage_name(const Experiment& e, int stage)
{
    return e.stage_names[stage - 1];
}
static int colour_allowed(const Experiment&)
{
    return default_colour_allowed;
}

// The camera stays where it starts: the test moves no mouse and the scene is
// given no mouse hook.
static Buffers reference_stages(const Experiment& e, int last)
{
    return mirror_reference(last, expected_angle, initial_camera_radius, 0.0f, e.drawing);
}

static void init_mirror()
{
    CHECK(scene_init());
}
static void no_poll()
{
}
static bool (*const write_images)() = write_mirror_images;
static void (*const init_scene)() = init_mirror;
static void (*const poll_scene)() = no_poll;
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, scene_shutdown, scene_experiment};

#elif defined(EXPERIMENTS_SCENE_CUTTING_PLANE)
#include "cutting_plane_scene.h"

static const int stage_count = 3;
struct Experiment {
    const char* name;
    CuttingPlaneDrawing drawing;
    const char* stage_names[stage_count];
    // Pixels whose colour may differ. Where the square lies in the cube's
    // face, or the cube passes GL_LEQUAL against the square's depth one
    // 16-bit step in front of it, the drawings decide between equal depths:
    // the reference's +z face is split along the other diagonal than the
    // scene's, which rounds a few depths the other way (up to 21 pixels seen
    // at the square in the face, 47 with GL_LEQUAL; none with the face split
    // as the scene's). Each change moves at least 79 and 409 pixels from the
    // plain frame.
    int colour_allowed;
};
static const Experiment experiments[] = {
    {NULL, {0.1f, false, GL_LESS, false}, {"sphere", "square into the depth buffer only", "cube"}, 4},
    {"the square 0.05 outside the face",
     {0.05f, false, GL_LESS, false},
     {"sphere", "square 0.05 outside the face, into the depth buffer only", "cube"},
     4},
    {"the square 0.01 outside the face",
     {0.01f, false, GL_LESS, false},
     {"sphere", "square 0.01 outside the face, into the depth buffer only", "cube"},
     4},
    {"the square 0 outside the face",
     {0.0f, false, GL_LESS, false},
     {"sphere", "square 0 outside the face, into the depth buffer only", "cube"},
     40},
    {"the square 1 outside the face",
     {1.0f, false, GL_LESS, false},
     {"sphere", "square 1 outside the face, into the depth buffer only", "cube"},
     4},
    {"the square 5 outside the face",
     {5.0f, false, GL_LESS, false},
     {"sphere", "square 5 outside the face, into the depth buffer only", "cube"},
     4},
    {"glDepthFunc(GL_LEQUAL) for the cube",
     {0.1f, false, GL_LEQUAL, false},
     {"sphere", "square into the depth buffer only", "cube with GL_LEQUAL"},
     120},
    {"glDrawBuffer(GL_BACK) for the square",
     {0.1f, true, GL_LESS, false},
     {"sphere", "square into the depth and colour buffers", "cube"},
     4},
    {"the square drawn before the sphere",
     {0.1f, false, GL_LESS, true},
     {"square into the depth buffer only", "sphere", "cube"},
     4},
};
static const BYTE stencil_bits = 0;
static const double angle_step = 0.5;
static const bool walk_switched = false; // the cut stays on

static const char* stage_name(const Experiment& e, int stage)
{
    return e.stage_names[stage - 1];
}
static int colour_allowed(const Experiment& e)
{
    return e.colour_allowed;
}
static Buffers reference_stages(const Experiment& e, int last)
{
    reference_cutting_plane_stages(last, expected_angle, true, e.drawing);
    return end_reference();
}

#else
#include "depth_compare_scene.h"

static const int stage_count = 2;
// Each drawn with Space as at the start (GL_LESS) and switched (GL_ALWAYS).
struct Experiment {
    const char* name;
    DepthCompareDrawing drawing, switched;
    const char* stage_names[stage_count];
    const char* switched_names[stage_count];
};
// GL_LESS, the depth test on, the cube first; only the first field changes.
#define FUNCTION(f) {f, true, false}
static const Experiment experiments[] = {
    {NULL, FUNCTION(GL_LESS), FUNCTION(GL_ALWAYS), {"cube", "sphere with GL_LESS"}, {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_NEVER)",
     FUNCTION(GL_NEVER),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_NEVER", "sphere with GL_NEVER"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_EQUAL)",
     FUNCTION(GL_EQUAL),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_EQUAL", "sphere with GL_EQUAL"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_LEQUAL)",
     FUNCTION(GL_LEQUAL),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_LEQUAL", "sphere with GL_LEQUAL"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_GREATER)",
     FUNCTION(GL_GREATER),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_GREATER", "sphere with GL_GREATER"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_NOTEQUAL)",
     FUNCTION(GL_NOTEQUAL),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_NOTEQUAL", "sphere with GL_NOTEQUAL"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_GEQUAL)",
     FUNCTION(GL_GEQUAL),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_GEQUAL", "sphere with GL_GEQUAL"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"glDepthFunc(GL_ALWAYS)",
     FUNCTION(GL_ALWAYS),
     FUNCTION(GL_ALWAYS),
     {"cube with GL_ALWAYS", "sphere with GL_ALWAYS"},
     {"cube", "sphere with GL_ALWAYS"}},
    {"the sphere drawn before the cube",
     {GL_LESS, true, true},
     {GL_ALWAYS, true, true},
     {"sphere with GL_LESS", "cube"},
     {"sphere with GL_ALWAYS", "cube"}},
    {"glDisable(GL_DEPTH_TEST) in place of GL_ALWAYS",
     FUNCTION(GL_LESS),
     {GL_ALWAYS, false, false},
     {"cube", "sphere with GL_LESS"},
     {"cube with the depth test off", "sphere with the depth test off"}},
};
#undef FUNCTION
static const BYTE stencil_bits = 0;
static const double angle_step = 0.3;
static const bool walk_switched = true;

static const char* stage_name(const Experiment& e, int stage)
{
    return (expected_switch ? e.switched_names : e.stage_names)[stage - 1];
}
static int colour_allowed(const Experiment&)
{
    return default_colour_allowed;
}
static Buffers reference_stages(const Experiment& e, int last)
{
    reference_depth_compare_stages(last, expected_angle, expected_switch ? e.switched : e.drawing);
    return end_reference();
}
#endif

#if !defined(EXPERIMENTS_SCENE_STENCIL_MIRROR)
// No images to write.
static bool no_images()
{
    return true;
}
static bool (*const write_images)() = no_images;
static void (*const init_scene)() = scene_init;
static void (*const poll_scene)() = scene_poll;
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, scene_experiment};
#endif

const char window_title[] = "experiments test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, stencil_bits);
static const int experiment_count = (int)(sizeof experiments / sizeof experiments[0]) - 1;
static const int view_count = stencil_bits > 0 ? 3 : 2;

// A step: its keys, posted as messages in order (E; e: Shift+E as Shift's
// key-down, E, Shift's key-up; P; L(eft); R(ight); T(ab); S holds Space for
// this pass), then the experiment chosen, the stage shown (0: not paused)
// in a view, and the switch.
struct Step {
    const char* keys;
    int experiment;
    int stage;
    BufferView view;
    bool switched;
};
static std::vector<Step> steps;

static void add_step(const char* keys, int experiment, int stage, BufferView view)
{
    steps.push_back(Step{keys, experiment, stage, view, expected_switch});
}

// Paused, every stage in every view, from the whole frame down in colour,
// up in depth, down in stencil; then back to colour and resumed.
static void add_pause_walk(int experiment)
{
    add_step("P", experiment, stage_count, view_colour);
    for (int stage = stage_count - 1; stage >= 1; --stage)
        add_step("L", experiment, stage, view_colour);
    add_step("T", experiment, 1, view_depth);
    for (int stage = 2; stage <= stage_count; ++stage)
        add_step("R", experiment, stage, view_depth);
    if (view_count == 3) {
        add_step("T", experiment, stage_count, view_stencil);
        for (int stage = stage_count - 1; stage >= 1; --stage)
            add_step("L", experiment, stage, view_stencil);
        add_step("T", experiment, 1, view_colour);
    } else {
        add_step("T", experiment, stage_count, view_colour);
    }
    add_step("P", experiment, 0, view_colour);
}

static void make_steps()
{
    for (int e = 1; e <= experiment_count; ++e) {
        add_step("E", e, 0, view_colour);
        add_pause_walk(e);
        if (walk_switched) {
            expected_switch = true;
            add_step("S", e, 0, view_colour);
            add_pause_walk(e);
            expected_switch = false;
            add_step("S", e, 0, view_colour);
        }
    }
    // Round to none, then back one at a time, and forward to none again.
    add_step("E", 0, 0, view_colour);
    add_step("e", experiment_count, 0, view_colour);
    add_step("e", experiment_count - 1, 0, view_colour);
    add_step("E", experiment_count, 0, view_colour);
    add_step("E", 0, 0, view_colour);
}

// A step waits this many passes at most for its title.
static const int passes_per_step = 40;

static HWND window;

static std::string expected_title(const Step& s)
{
    const Experiment& e = experiments[s.experiment];
    std::string title = window_title;
    if (e.name != NULL)
        title += std::string(" [try: ") + e.name + "]";
    if (s.stage > 0) {
        char stage[200];
        snprintf(stage, sizeof stage, " [stage %d/%d: %s]", s.stage, stage_count, stage_name(e, s.stage));
        title += stage;
    }
    return title + view_suffix(s.view);
}

// The frame of a step against the reference of its experiment's stages.
static void check_step(int index, const Step& s, const Frame& shown)
{
    char name[96];
    snprintf(name, sizeof name, "experiments_step%d_try%d_stage%d_view%d%s", index + 1, s.experiment, s.stage,
             (int)s.view, s.switched ? "_switched" : "");
    const Experiment& e = experiments[s.experiment];
    int stage = s.stage == 0 ? stage_count : s.stage;
    Buffers reference = reference_stages(e, stage);
    std::vector<GLfloat> frame_depth =
        stage == stage_count || s.view != view_depth ? reference.depth : reference_stages(e, stage_count).depth;
    if (!check_view_matches(name, s.view, shown, reference, frame_depth, colour_tolerance, colour_allowed(e)))
        fprintf(stderr, "    step %d (\"%s\"): %s\n", index + 1, s.keys, expected_title(s).c_str());
}

// The run under test: which step, since which pass it waits, and the frames
// drawn while not paused (each one angle step more).
static size_t step_index;
static int step_posted_at;
static bool started;
static int unpaused_frames;
static bool finished;

static void post_keys(const char* keys)
{
    for (const char* c = keys; *c != '\0'; ++c) {
        if (post_step_key(window, *c))
            continue;
        if (*c == 'e') {
            PostMessageA(window, WM_KEYDOWN, VK_SHIFT, (LPARAM)(0x00000001u | 0x2Au << 16));
            post_step_key(window, 'E');
            PostMessageA(window, WM_KEYUP, VK_SHIFT, (LPARAM)(0xC0000001u | 0x2Au << 16));
        } else if (*c == 'S')
            key_state[VK_SPACE] = 1;
    }
}

static void experiments_poll(int pass)
{
    if (!begin_pass(pass, &window, finished))
        return;
    // Three frames run before the first key.
    if (!started && pass == 3)
        started = true;
    if (!started || step_posted_at > 0 || step_index >= steps.size())
        return;
    step_posted_at = pass;
    post_keys(steps[step_index].keys);
}

// After the last step, with no experiment chosen: frames compared byte for
// byte with those of a run that no key reached, at as many angle steps.
static const int frames_after_steps = 6;
static const int plain_frames = 400;
static int frames_after = -1;

static void check_plain_frame(const Frame& shown)
{
    size_t i = (size_t)unpaused_frames - 1;
    if (!CHECK_MSG(i < plain_hashes.size(), "%d frames drawn unpaused, more than the plain run's %d", unpaused_frames,
                   (int)plain_hashes.size())) {
        finished = true;
        return;
    }
    if (!CHECK_MSG(spin_angle == plain_angles[i] && hash_of(shown.rgb) == plain_hashes[i],
                   "with no experiment chosen, unpaused frame %d (at %.9g degrees) differs from the frame of a run "
                   "no key reached (at %.9g)", unpaused_frames, spin_angle, plain_angles[i]))
        save_frame(shown, "experiments_after_none.ppm");
    if (++frames_after == frames_after_steps)
        finished = true;
}

static void experiments_frame(int pass)
{
    if (!animation_paused)
        ++unpaused_frames;
    if (frames_after >= 0 && !finished) {
        check_plain_frame(read_back_buffer());
        return;
    }
    if (!started || step_posted_at == 0 || finished)
        return;
    const Step& s = steps[step_index];
    std::string wanted = expected_title(s);
    if (wanted != title_set) {
        if (pass - step_posted_at > passes_per_step) {
            CHECK_MSG(false, "step %d (\"%s\"): after %d passes the title is \"%s\", not \"%s\"", (int)step_index + 1,
                      s.keys, passes_per_step, title_set.c_str(), wanted.c_str());
            finished = true;
        }
        return;
    }
    // The angle of the last frame drawn unpaused, this one or the one before
    // the pause.
    expected_angle = reference_spin(unpaused_frames, angle_step);
    CHECK_MSG(spin_angle == expected_angle, "step %d: the angle is %.9g degrees after %d unpaused frames, not %.9g",
              (int)step_index + 1, spin_angle, unpaused_frames, expected_angle);
    expected_switch = s.switched;
    check_step((int)step_index, s, read_back_buffer());
    step_posted_at = 0;
    if (++step_index == steps.size())
        frames_after = 0;
}

int main()
{
    if (!CHECK(write_images()))
        return check_finish();
    park_pointer_out_of_the_way();
    if (!CHECK_MSG(run_plain(init_scene, poll_scene, scene_render, plain_frames, "experiments_plain.bin"),
                   "the plain run failed"))
        return check_finish();
    make_steps();
    int passes = 3 + (int)steps.size() * (passes_per_step + 2) + frames_after_steps + 5;
    scene_script = SceneScript{init_scene, poll_scene, scene_render, passes, experiments_poll, experiments_frame};
    scene_script.name = "experiments";
    run_scene();
    CHECK_MSG(step_index == steps.size(), "%d of %d steps done", (int)step_index, (int)steps.size());
    CHECK_MSG(frames_after == frames_after_steps, "%d of %d frames after the last step", frames_after,
              frames_after_steps);
    return check_finish();
}
