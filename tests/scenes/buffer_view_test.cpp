// The buffer view on real frames of a real scene in the real shell, built
// once per program (BUFFER_VIEW_SCENE_* picks the scene).
//
//   buffer_view_test             Tab, sent as key messages, cycles the views
//                                while the scene runs; a run in which the
//                                view is never used (a child process) is the
//                                reference: every colour frame is the same
//                                to the byte and costs no GL call of the
//                                view's, every depth or stencil frame shows
//                                the buffers of the very frame drawn, read
//                                back in the same pass, in the colours the
//                                README gives, pixel for pixel.
//   buffer_view_test pictures DIR
//                                writes the pictures of docs/how-it-works.md
//                                as PPM files into DIR (see
//                                scripts/buffer-pictures.sh).
//   buffer_view_test stages DIR  the same for the stages of the frame, paused
//                                (see scripts/stage-pictures.sh).
//   buffer_view_test tries DIR   the same for each experiment, chosen with E,
//                                the whole frame paused (see
//                                scripts/try-pictures.sh).
#include <GL/gl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "buffer_view.h"
#include "check.h"
#include "frame.h"
#include "frame_stepper.h"
#include "opengl_pixel_format.h"
#include "scene_driver.h"

#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
#include "stencil_mirror_scene.h"
static const BYTE stencil_bits = 16;
static void init_scene()
{
    scene_init();
}
static void poll_scene()
{
}
static const char* const scene_name = "stencil_mirror";
#else
#if defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
#include "cutting_plane_scene.h"
static const char* const scene_name = "cutting_plane";
static bool& scene_switch = cut_enabled;
#else
#include "depth_compare_scene.h"
static const char* const scene_name = "depth_compare";
static bool& scene_switch = less_enabled;
#endif
static const BYTE stencil_bits = 0;
static void init_scene()
{
    scene_init();
}
static void poll_scene()
{
    scene_poll();
}
#endif

const char window_title[] = "buffer view test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, stencil_bits);
#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, scene_mouse_move, scene_shutdown,
                                 scene_experiment};
#else
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, scene_experiment};
#endif

static HWND window;

// The GL calls the view is made of, wrapped (-Wl,--wrap) to count the ones
// the shell makes; the test's own reading of frames is not counted.
static int view_gl_calls;
static bool test_reading;
extern "C" {
void __real_glGetIntegerv(GLenum name, GLint* values);
void __real_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* data);
void __real_glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* data);
void __real_glPushAttrib(GLbitfield mask);
// The layer asks for other values of its own: only the viewport counts.
void __wrap_glGetIntegerv(GLenum name, GLint* values)
{
    view_gl_calls += !test_reading && name == GL_VIEWPORT;
    __real_glGetIntegerv(name, values);
}
void __wrap_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* data)
{
    view_gl_calls += !test_reading;
    __real_glReadPixels(x, y, width, height, format, type, data);
}
void __wrap_glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* data)
{
    view_gl_calls += !test_reading;
    __real_glDrawPixels(width, height, format, type, data);
}
void __wrap_glPushAttrib(GLbitfield mask)
{
    view_gl_calls += !test_reading;
    __real_glPushAttrib(mask);
}
}

static void post_tab()
{
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageA(window, WM_KEYUP, VK_TAB, (LPARAM)0xC00F0001u);
}

// The buffers of one frame, read just before it is presented.
struct Buffers {
    uint64_t colour_hash;
    std::vector<GLfloat> depth;
    std::vector<GLubyte> stencil;
};

static uint64_t hash_of(const std::vector<unsigned char>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

static Buffers read_buffers(const Frame& frame)
{
    Buffers buffers;
    buffers.colour_hash = hash_of(frame.rgb);
    size_t count = (size_t)frame.width * frame.height;
    buffers.depth.resize(count);
    buffers.stencil.assign(count, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_DEPTH_COMPONENT, GL_FLOAT, buffers.depth.data());
    if (stencil_bits > 0)
        glReadPixels(0, 0, frame.width, frame.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, buffers.stencil.data());
    return buffers;
}

// The run: Tab at these passes (the view changes two passes later), Space
// held in a few passes, and for the mirror a first mouse move that brings the
// camera near enough for the floor to fill part of the window.
static const int run_frames = 16;
// Tabs enough to come back to colour: one more cycle without a stencil view.
static bool tab_at(int pass)
{
    return pass == 2 || pass == 5 || pass == 8 || (pass == 11 && stencil_bits == 0);
}
static bool space_at(int pass)
{
    return pass == 5 || pass == 9 || pass == 12;
}

static std::vector<Buffers> plain;      // indexed by pass - 1
static std::vector<BufferView> views;   // the view each frame was shown in
static std::vector<Frame> shown;
static std::vector<Buffers> own;        // the shown frame's depth and stencil
static std::vector<int> gl_calls;       // the view's GL calls in each pass

static void run_poll(int pass)
{
    if (pass == 1) {
        window = WindowFromDC(window_dc);
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
    }
    key_state[VK_SPACE] = space_at(pass) ? 1 : 0;
}

static void plain_frame(int)
{
    plain.push_back(read_buffers(read_back_buffer()));
}

static void viewed_poll(int pass)
{
    run_poll(pass);
    if (tab_at(pass))
        post_tab();
}

// In a buffer view the depth and stencil buffers still hold the frame the
// scene drew: the view draws its colours with both tests off.
static void viewed_frame(int)
{
    views.push_back(buffer_view_current());
    gl_calls.push_back(view_gl_calls);
    view_gl_calls = 0;
    test_reading = true;
    shown.push_back(read_back_buffer());
    own.push_back(views.back() == view_colour ? Buffers() : read_buffers(shown.back()));
    test_reading = false;
}

static bool write_plain(const char* path)
{
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    bool ok = true;
    for (const Buffers& b : plain) {
        uint64_t count = b.depth.size();
        ok = ok && fwrite(&b.colour_hash, sizeof b.colour_hash, 1, file) == 1;
        ok = ok && fwrite(&count, sizeof count, 1, file) == 1;
        ok = ok && fwrite(b.depth.data(), sizeof(GLfloat), count, file) == count;
        ok = ok && fwrite(b.stencil.data(), 1, count, file) == count;
    }
    return fclose(file) == 0 && ok;
}

static bool read_plain(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return false;
    Buffers b;
    uint64_t count;
    while (fread(&b.colour_hash, sizeof b.colour_hash, 1, file) == 1 && fread(&count, sizeof count, 1, file) == 1) {
        b.depth.resize(count);
        b.stencil.resize(count);
        if (fread(b.depth.data(), sizeof(GLfloat), count, file) != count ||
            fread(b.stencil.data(), 1, count, file) != count)
            break;
        plain.push_back(b);
    }
    fclose(file);
    return true;
}

// The depth view's grey for window depth d, as the README gives it: linear
// in d over the range the frame's drawn pixels use, 255 at the nearest, 40
// at the farthest, rounded to the nearest step. Both roundings are allowed
// where d falls within a hair of a half step.
static bool grey_is_documented(int grey, double d, double nearest, double farthest)
{
    double exact = 40.0 + (255.0 - 40.0) * (farthest - d) / (farthest - nearest);
    double below = floor(exact);
    if (fabs(exact - below - 0.5) < 1e-6)
        return grey == (int)below || grey == (int)below + 1;
    return grey == (int)lround(exact);
}

// The depth view of a frame against the depth buffer of that same frame:
// black where nothing was drawn (the cleared 1.0), elsewhere the grey above.
// The frame is also that of the run without the view, value for value.
static bool depth_view_matches(const Frame& view, const Buffers& frame, const Buffers& plain_frame)
{
    CHECK_MSG(frame.depth == plain_frame.depth, "the frame's depth buffer differs from the run without the view");
    double nearest = 1.0, farthest = 0.0;
    for (GLfloat d : frame.depth)
        if (d < 1.0f) {
            nearest = fmin(nearest, d);
            farthest = fmax(farthest, d);
        }
    if (!CHECK_MSG(farthest > nearest, "the frame's drawn depths span no range (%.9g to %.9g)", nearest, farthest))
        return false;
    int wrong = 0, drawn = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            GLfloat d = frame.depth[(size_t)(view.height - 1 - y) * view.width + x];
            Rgb p = view.at(x, y);
            bool ok = p.r == p.g && p.g == p.b;
            if (d >= 1.0f)
                ok = ok && p.r == 0;
            else {
                ++drawn;
                ok = ok && grey_is_documented(p.r, d, nearest, farthest);
            }
            if (!ok && wrong++ == 0)
                fprintf(stderr, "    first at (%d, %d): depth %.9g in %.9g-%.9g shows %d %d %d, documented %.3f\n", x,
                        y, d, nearest, farthest, p.r, p.g, p.b,
                        d >= 1.0f ? 0.0 : 40.0 + 215.0 * (farthest - d) / (farthest - nearest));
        }
    CHECK_MSG(drawn > 1000, "only %d drawn pixels in the frame", drawn);
    return CHECK_MSG(wrong == 0, "%d of %d pixels not in the documented grey of their depth", wrong,
                     view.width * view.height);
}

// The stencil view's colours of the values the programs leave: 0 black, 1
// (the floor's mark, the only value written) red.
struct StencilColour {
    int value;
    Rgb colour;
};
static const StencilColour stencil_colours[] = {{0, {0, 0, 0}}, {1, {160, 0, 0}}};

// The stencil view of a frame against the stencil buffer of that same frame,
// which is also that of the run without the view.
static bool stencil_view_matches(const Frame& view, const Buffers& frame, const Buffers& plain_frame)
{
    CHECK_MSG(frame.stencil == plain_frame.stencil, "the frame's stencil buffer differs from the run without the view");
    int wrong = 0, marked = 0, unlisted = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            int s = frame.stencil[(size_t)(view.height - 1 - y) * view.width + x];
            Rgb p = view.at(x, y);
            marked += s != 0;
            const StencilColour* listed = NULL;
            for (const StencilColour& c : stencil_colours)
                if (c.value == s)
                    listed = &c;
            if (listed == NULL) {
                if (unlisted++ == 0)
                    fprintf(stderr, "    stencil value %d at (%d, %d), which the scene does not write\n", s, x, y);
                continue;
            }
            if (!near_colour(p, listed->colour, 0) && wrong++ == 0)
                fprintf(stderr, "    first at (%d, %d): stencil %d shows %d %d %d, documented %d %d %d\n", x, y, s, p.r,
                        p.g, p.b, listed->colour.r, listed->colour.g, listed->colour.b);
        }
    CHECK_MSG(marked > 1000, "only %d marked pixels in the frame", marked);
    CHECK_MSG(unlisted == 0, "%d pixels hold stencil values other than 0 and 1", unlisted);
    return CHECK_MSG(wrong == 0, "%d pixels not in the documented colour of their stencil value", wrong);
}

static int run_views()
{
    const char* plain_path = "buffer_view_plain.bin";
    SceneScript plain_script{init_scene, poll_scene, scene_render, run_frames, run_poll, plain_frame};
    if (!CHECK_MSG(run_scene_in_child(plain_script, plain_path, write_plain, read_plain), "the plain run failed"))
        return check_finish();

    scene_script = SceneScript{init_scene, poll_scene, scene_render, run_frames, viewed_poll, viewed_frame};
    run_scene();
    CHECK_MSG(shown.size() == (size_t)run_frames && plain.size() == (size_t)run_frames, "%d and %d frames",
              (int)shown.size(), (int)plain.size());
    if (shown.size() != plain.size())
        return check_finish();

    int counts[3] = {0, 0, 0};
    for (size_t i = 0; i < shown.size(); ++i) {
        int pass = (int)i + 1;
        ++counts[views[i]];
        bool ok = true;
        if (views[i] == view_colour) {
            ok = CHECK_MSG(hash_of(shown[i].rgb) == plain[i].colour_hash,
                           "frame %d, in the colour view, differs from the frame of the plain run", pass);
            CHECK_MSG(gl_calls[i] == 0, "%d GL calls of the view in pass %d, in the colour view", gl_calls[i], pass);
        } else if (!CHECK_MSG(gl_calls[i] > 0, "pass %d in a buffer view made none of its GL calls", pass))
            ok = false;
        if (views[i] == view_depth)
            ok = depth_view_matches(shown[i], own[i], plain[i]) && ok;
        else if (views[i] == view_stencil)
            ok = stencil_view_matches(shown[i], own[i], plain[i]) && ok;
        if (!ok) {
            char name[64];
            snprintf(name, sizeof name, "%s_buffer_view_%d.ppm", scene_name, pass);
            save_frame(shown[i], name);
            fprintf(stderr, "    frame %d (view %d) saved as %s\n", pass, (int)views[i], name);
        }
    }
    // Colour, depth, then stencil where there is one, and back to colour.
    CHECK_MSG(views[2] == view_colour && views[3] == view_depth, "Tab at pass 2 gave view %d", (int)views[3]);
    CHECK(views.back() == view_colour);
    CHECK_MSG(counts[view_colour] >= 5 && counts[view_depth] >= 3, "%d colour and %d depth frames",
              counts[view_colour], counts[view_depth]);
    CHECK(stencil_bits == 0 ? counts[view_stencil] == 0 : counts[view_stencil] >= 3);
    return check_finish();
}

// The pictures: each is one frame, in one view, at a set angle (and for the
// mirror a set camera); the views in turn are reached with Tab. The stage
// pictures are taken paused (P) at a stage of the frame chosen with Left and
// Right, as the window shows it; the experiments' pictures paused at the
// whole frame, each experiment chosen with E as the title names it.
static const int last_stage = -1;
struct Shot {
    const char* name;
    BufferView view;
    float angle;    // the frame is drawn at this spin angle
    bool flag;      // the Space switch (cutting_plane, depth_compare)
    int radius;     // the camera (stencil_mirror)
    float heading;
    int stage = 0;  // paused at this stage, from 1 (last_stage: the whole frame); 0 running
    const char* experiment = NULL;   // chosen with E first, as the title names it
};
struct StageRow {
    const char* name;
    int stage;
    bool flag;
};
// An experiment's picture: the whole frame at the stage pictures' settings
// but for the switch, in colour and in the view where its point lies, if
// another (view_colour: none).
struct TryRow {
    const char* experiment;
    bool flag;
    BufferView also;
};

#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
static const Shot buffer_shots[] = {
    {"front_colour", view_colour, 30.0f, false, 16, 32.0f},
    {"front_depth", view_depth, 30.0f, false, 16, 32.0f},
    {"front_stencil", view_stencil, 30.0f, false, 16, 32.0f},
    {"behind_colour", view_colour, 30.0f, false, 24, 200.0f},
    {"behind_depth", view_depth, 30.0f, false, 24, 200.0f},
    {"behind_stencil", view_stencil, 30.0f, false, 24, 200.0f},
};
// The stage pictures: each row of a strip, in every view, at these settings.
static const StageRow stage_rows[] = {{"stage1", 1, false}, {"stage2", 2, false}, {"stage3", 3, false}, {"stage4", 4, false}};
static const Shot stage_setting = {"", view_colour, 30.0f, false, 16, 32.0f};
// From the stage pictures' camera the reflection reaches past the floor's
// near edge: with the stencil test passing everywhere, it shows there.
static const TryRow try_rows[] = {
    {"glStencilFunc(GL_ALWAYS, 1, 1) for the reflection", false, view_stencil},
    {"glCullFace(GL_BACK) for the reflection", false, view_colour},
    {"glColor4f(1, 1, 1, 0) for the floor", false, view_colour},
    {"glColor4f(1, 1, 1, 0.7) for the floor", false, view_colour},
    {"glColor4f(1, 1, 1, 1) for the floor", false, view_colour},
};
static const float angle_step = 0.2f;
#elif defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
static const Shot buffer_shots[] = {
    {"cut_colour", view_colour, 20.0f, true, 0, 0},
    {"cut_depth", view_depth, 20.0f, true, 0, 0},
    {"whole_colour", view_colour, 20.0f, false, 0, 0},
    {"whole_depth", view_depth, 20.0f, false, 0, 0},
};
// The whole frames (stage 3) with the cut on and off also give the depth
// row (depth_row_frame).
static const StageRow stage_rows[] = {
    {"stage1", 1, true}, {"stage2", 2, true}, {"stage3", 3, true}, {"off_stage2", 2, false}, {"off_stage3", 3, false}};
static const Shot stage_setting = {"", view_colour, 20.0f, true, 0, 0};
static const TryRow try_rows[] = {
    {"the square 0.05 outside the face", true, view_depth},
    {"the square 0.01 outside the face", true, view_depth},
    {"the square 0 outside the face", true, view_depth},
    {"the square 1 outside the face", true, view_depth},
    {"the square 5 outside the face", true, view_depth},
    {"glDepthFunc(GL_LEQUAL) for the cube", true, view_colour},
    {"glDrawBuffer(GL_BACK) for the square", true, view_colour},
    {"the square drawn before the sphere", true, view_colour},
};
static const float angle_step = 0.5f;
#else
static const Shot buffer_shots[] = {
    {"less_colour", view_colour, 40.0f, true, 0, 0},
    {"less_depth", view_depth, 40.0f, true, 0, 0},
    {"always_colour", view_colour, 40.0f, false, 0, 0},
    {"always_depth", view_depth, 40.0f, false, 0, 0},
};
static const StageRow stage_rows[] = {{"stage1", 1, true}, {"stage2", 2, true}, {"always_stage2", 2, false}};
static const Shot stage_setting = {"", view_colour, 40.0f, true, 0, 0};
// The last is seen only with GL_ALWAYS chosen (Space), and in the depth view.
static const TryRow try_rows[] = {
    {"glDepthFunc(GL_NEVER)", true, view_colour},
    {"glDepthFunc(GL_EQUAL)", true, view_colour},
    {"glDepthFunc(GL_LEQUAL)", true, view_colour},
    {"glDepthFunc(GL_GREATER)", true, view_colour},
    {"glDepthFunc(GL_NOTEQUAL)", true, view_colour},
    {"glDepthFunc(GL_GEQUAL)", true, view_colour},
    {"glDepthFunc(GL_ALWAYS)", true, view_colour},
    {"the sphere drawn before the cube", true, view_colour},
    {"glDisable(GL_DEPTH_TEST) in place of GL_ALWAYS", false, view_depth},
};
static const float angle_step = 0.3f;
#endif

// Every stage row in each view the program has, a view at a time (the
// fewest Tabs): "<row>_<view>".
static std::vector<std::string> stage_shot_names;
static std::vector<Shot> stage_shots;
static void list_stage_shots()
{
    static const BufferView views_in_turn[] = {view_colour, view_depth, view_stencil};
    static const char* const view_names[] = {"colour", "depth", "stencil"};
    int views = stencil_bits > 0 ? 3 : 2;
    for (int view = 0; view < views; ++view)
        for (const StageRow& row : stage_rows)
            stage_shot_names.push_back(std::string(row.name) + "_" + view_names[view]);
    size_t named = 0;
    for (int view = 0; view < views; ++view)
        for (const StageRow& row : stage_rows) {
            Shot s = stage_setting;
            s.name = stage_shot_names[named++].c_str();
            s.view = views_in_turn[view];
            s.flag = row.flag;
            s.stage = row.stage;
            stage_shots.push_back(s);
        }
}

// Each experiment in colour and in the other view its row names: "<n>_<view>",
// n from 1 in the order of the rows.
static std::vector<std::string> try_shot_names;
static std::vector<Shot> try_shots;
static void list_try_shots()
{
    static const char* const view_names[] = {"colour", "depth", "stencil"};
    // Reserved, so that the names' characters stay where the shots point.
    try_shot_names.reserve(2 * sizeof try_rows / sizeof try_rows[0]);
    int n = 0;
    for (const TryRow& row : try_rows) {
        ++n;
        for (int shot_of_row = 0; shot_of_row < (row.also != view_colour ? 2 : 1); ++shot_of_row) {
            BufferView view = shot_of_row == 0 ? view_colour : row.also;
            try_shot_names.push_back(std::to_string(n) + "_" + view_names[view]);
            Shot s = stage_setting;
            s.name = try_shot_names.back().c_str();
            s.view = view;
            s.flag = row.flag;
            s.stage = last_stage;
            s.experiment = row.experiment;
            try_shots.push_back(s);
        }
    }
}

static const Shot* shots;
static int shot_count;
static std::string picture_folder;
// "<shot>\t<stage>\t<stages>\t<name>" for each stage shot, and "\t<try>"
// after it for an experiment's.
static FILE* stage_list;
static int shot;
static int key_posted_at = -10;
static int settled_for = -1;   // the shot whose settings the previous pass drew
static bool shoot_this_pass;

// The window's title as the shell last set it, for the stage it names.
static char window_text[512];
extern "C" {
BOOL WINAPI __real_SetWindowTextA(HWND window, LPCSTR text);
BOOL WINAPI __wrap_SetWindowTextA(HWND window, LPCSTR text)
{
    snprintf(window_text, sizeof window_text, "%s", text != NULL ? text : "");
    return __real_SetWindowTextA(window, text);
}
}

// The stage the title names ("... [stage K/N: name]"): K, N and the name;
// false while none is named (running, or paused before a frame was marked).
static bool titled_stage(int* stage, int* stages, std::string* name)
{
    const char* at = strstr(window_text, " [stage ");
    int used = 0;
    if (at == NULL || sscanf(at, " [stage %d/%d: %n", stage, stages, &used) != 2 || used == 0)
        return false;
    const char* end = strchr(at + used, ']');
    *name = end != NULL ? std::string(at + used, end) : std::string(at + used);
    return true;
}

// The experiment the title names ("... [try: name]"), "" for none.
static std::string titled_experiment()
{
    const char* at = strstr(window_text, " [try: ");
    if (at == NULL)
        return "";
    at += strlen(" [try: ");
    const char* end = strchr(at, ']');
    return end != NULL ? std::string(at, end) : std::string(at);
}

static void post_key(WPARAM key, LPARAM scan_code)
{
    PostMessageA(window, WM_KEYDOWN, key, scan_code | 1);
    PostMessageA(window, WM_KEYUP, key, (LPARAM)(scan_code | 0xC0000001u));
}

static void picture_poll(int pass)
{
    if (pass == 1)
        window = WindowFromDC(window_dc);
    key_state[VK_SPACE] = 0;
    shoot_this_pass = false;
    if (shot >= shot_count)
        return;
    const Shot& s = shots[shot];
    // One key at a time: it shows two passes after it is posted.
    bool key_allowed = pass - key_posted_at > 3;
    int stage = 0, stages = 0;
    std::string name;
    bool titled = titled_stage(&stage, &stages, &name);
    int wanted = s.stage == last_stage ? stages : s.stage;
    if (s.experiment != NULL && titled_experiment() != s.experiment) {
        if (key_allowed) {
            post_key('E', 0x00120000);
            key_posted_at = pass;
        }
        return;
    }
    if (buffer_view_current() != s.view) {
        if (key_allowed) {
            post_tab();
            key_posted_at = pass;
        }
        return;
    }
    if (animation_paused != (s.stage != 0) || (s.stage != 0 && (!titled || stage != wanted))) {
        if (!key_allowed)
            return;
        if (animation_paused != (s.stage != 0))
            post_key('P', 0x00190000);
        else if (stage > wanted)
            post_key(VK_LEFT, 0x014B0000);
        else
            post_key(VK_RIGHT, 0x014D0000);
        key_posted_at = pass;
        return;
    }
#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
    camera_radius = s.radius;
    camera_heading = s.heading;
#else
    scene_switch = s.flag;
#endif
    // Paused, the angle stays as it is set.
    spin_angle = s.stage != 0 ? s.angle : s.angle - angle_step;
    // Stage shots wait for a frame drawn as this one, so that the title
    // names the stage of these very settings.
    shoot_this_pass = s.stage == 0 || settled_for == shot;
    settled_for = shot;
}

#if defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
// Raw depth values of the whole frame, cut on [1] and off [0], along a row of
// pixels across the left edge of the cut, and a count over all pixels of the
// cut of how far the square's depth lies in front of the face's.
struct DepthFrame {
    Frame colour;
    std::vector<GLushort> depth;   // bottom row first
};
static DepthFrame depth_frames[2];
static GLint depth_bits;
static float depth_row_angle;

static void depth_row_frame(bool cut)
{
    DepthFrame& f = depth_frames[cut];
    test_reading = true;
    f.colour = read_back_buffer();
    f.depth.resize((size_t)f.colour.width * f.colour.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.colour.width, f.colour.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, f.depth.data());
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    test_reading = false;
}

static bool write_depth_row(const char* path)
{
    const DepthFrame& on = depth_frames[1];
    const DepthFrame& off = depth_frames[0];
    int w = on.colour.width, h = on.colour.height;
    if (!CHECK_MSG(w > 0 && w == off.colour.width && h == off.colour.height, "no depth frames"))
        return false;
    auto depth_at = [&](const DepthFrame& f, int x, int y) { return (int)f.depth[(size_t)(h - 1 - y) * w + x]; };
    auto cut_at = [&](int x, int y) { return !near_colour(on.colour.at(x, y), off.colour.at(x, y), 0); };
    // The cut: where the face is not drawn. Steps: face - square there.
    int top = -1, bottom = -1, cut_pixels = 0, face_moved = 0;
    std::map<int, int> steps;   // pixels of the cut by that difference
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int step = depth_at(off, x, y) - depth_at(on, x, y);
            if (!cut_at(x, y)) {
                face_moved += step != 0;
                continue;
            }
            ++cut_pixels;
            ++steps[step];
            top = top < 0 ? y : top;
            bottom = y;
        }
    if (!CHECK_MSG(cut_pixels > 1000 && face_moved == 0, "%d pixels in the cut, %d outside it whose depth moved",
                   cut_pixels, face_moved))
        return false;
    // The row nearest the middle of the cut in which the six pixels inside
    // one of its edges hold one where the two depths are equal, the six
    // outside with them; the middle row's left edge if there is none.
    auto inner_equal = [&](int y, int x0) {
        for (int x = x0; x < x0 + 6; ++x)
            if (x >= 0 && x < w && cut_at(x, y) && depth_at(on, x, y) == depth_at(off, x, y))
                return true;
        return false;
    };
    auto left_edge = [&](int y) {
        int x = 0;
        while (x < w && !cut_at(x, y))
            ++x;
        return x;
    };
    int middle = (top + bottom) / 2, row = middle, first = -1;
    for (int d = 0; first < 0 && d <= bottom - top; ++d)
        for (int y : {middle - d, middle + d}) {
            if (first >= 0 || y < top || y > bottom)
                continue;
            int left = left_edge(y), right = w - 1;
            while (right >= 0 && !cut_at(right, y))
                --right;
            if (left < w && inner_equal(y, left))
                first = left - 6, row = y;
            else if (right >= 0 && inner_equal(y, right - 5))
                first = right - 5, row = y;
        }
    if (first < 0)
        first = left_edge(middle) - 6;
    // Pixels of the face between the cut's edges on their row: spots where
    // the face passed the depth test inside the square.
    int spots = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left_edge(y); x < w; ++x)
            if (!cut_at(x, y)) {
                int next = x;
                while (next < w && !cut_at(next, y))
                    ++next;
                spots += next < w ? next - x : 0;
                x = next;
            }
    FILE* file = fopen(path, "w");
    if (file == NULL)
        return false;
    fprintf(file, "depth_bits %d\nangle %g\ncut_pixels %d\nspots %d\nrow %d\n", depth_bits, depth_row_angle,
            cut_pixels, spots, row);
    for (const auto& count : steps)
        fprintf(file, "steps %d %d\n", count.first, count.second);
    for (int x = first; x < first + 12; ++x)
        if (x >= 0 && x < w)
            fprintf(file, "pixel %d %d %d %d\n", x, depth_at(off, x, row), depth_at(on, x, row), cut_at(x, row) ? 0 : 1);
    return fclose(file) == 0;
}
#endif

static void picture_frame(int)
{
    if (!shoot_this_pass)
        return;
    const Shot& s = shots[shot];
    std::string path = picture_folder + "/" + scene_name + "_" + s.name + ".ppm";
    CHECK_MSG(save_frame(read_back_buffer(), path.c_str()), "cannot write %s", path.c_str());
    if (s.stage != 0) {
        int stage = 0, stages = 0;
        std::string name;
        CHECK(titled_stage(&stage, &stages, &name) && stage == (s.stage == last_stage ? stages : s.stage));
        fprintf(stage_list, "%s\t%d\t%d\t%s", s.name, stage, stages, name.c_str());
        if (s.experiment != NULL) {
            CHECK_MSG(titled_experiment() == s.experiment, "the title names %s", window_text);
            fprintf(stage_list, "\t%s", s.experiment);
        }
        fputc('\n', stage_list);
    }
#if defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
    if (s.stage == 3 && s.view == view_colour) {
        depth_row_frame(s.flag);
        depth_row_angle = s.angle;
    }
#endif
    ++shot;
}

// "stages": the stage pictures, with the list of their stages and (for
// cutting_plane) the depth row; "tries": the experiments' pictures, with
// their list; "pictures": those of the buffer views.
static int run_pictures(const char* folder, const std::string& mode)
{
    picture_folder = folder;
    list_stage_shots();
    list_try_shots();
    bool stages = mode == "stages", tries = mode == "tries";
    const std::vector<Shot>& listed = stages ? stage_shots : try_shots;
    shots = stages || tries ? listed.data() : buffer_shots;
    shot_count = stages || tries ? (int)listed.size() : (int)(sizeof buffer_shots / sizeof buffer_shots[0]);
    std::string list_path = picture_folder + "/" + scene_name + (tries ? "_tries.txt" : "_stages.txt");
    if ((stages || tries) &&
        !CHECK_MSG((stage_list = fopen(list_path.c_str(), "w")) != NULL, "cannot write %s", list_path.c_str()))
        return check_finish();
    scene_script = SceneScript{init_scene, poll_scene, scene_render, shot_count * 20 + 5, picture_poll, picture_frame};
    run_scene();
    CHECK_MSG(shot == shot_count, "%d of %d pictures taken", shot, shot_count);
    if (stage_list != NULL)
        CHECK(fclose(stage_list) == 0);
    if (stages) {
#if defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
        CHECK(write_depth_row((picture_folder + "/" + scene_name + "_depth_row.txt").c_str()));
#endif
    }
    return check_finish();
}

int main(int argc, char** argv)
{
    if (argc == 3 && (strcmp(argv[1], "pictures") == 0 || strcmp(argv[1], "stages") == 0 ||
                      strcmp(argv[1], "tries") == 0))
        return run_pictures(argv[2], argv[1]);
    if (argc != 1) {
        fprintf(stderr, "usage: %s [pictures|stages|tries FOLDER]\n", argv[0]);
        return 2;
    }
    park_pointer_out_of_the_way();
    return run_views();
}
