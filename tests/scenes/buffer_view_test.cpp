// The buffer view on real frames of a real scene in the real shell, built
// once per program (BUFFER_VIEW_SCENE_* picks the scene).
//
//   buffer_view_test             Tab, sent as key messages, cycles the views
//                                while the scene runs; a run in which the
//                                view is never used (a child process) is the
//                                reference: every colour frame is the same
//                                to the byte and costs no GL call of the
//                                view's, every depth or stencil frame shows
//                                the buffers of the very frame drawn.
//   buffer_view_test pictures DIR
//                                writes the pictures of docs/how-it-works.md
//                                as PPM files into DIR (see
//                                scripts/buffer-pictures.sh).
#include <GL/gl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "buffer_view.h"
#include "check.h"
#include "frame.h"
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
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, scene_mouse_move, scene_shutdown};
#else
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL};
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

static void viewed_frame(int)
{
    views.push_back(buffer_view_current());
    gl_calls.push_back(view_gl_calls);
    view_gl_calls = 0;
    test_reading = true;
    shown.push_back(read_back_buffer());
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

// The depth view of a frame against that frame's depth buffer: black where
// nothing was drawn, grey elsewhere, 255 at the nearest depth, 40 at the
// farthest, never darker for a nearer depth.
static bool depth_view_matches(const Frame& view, const Buffers& frame)
{
    std::vector<std::pair<GLfloat, int>> drawn;
    int wrong = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            GLfloat d = frame.depth[(size_t)(view.height - 1 - y) * view.width + x];
            Rgb p = view.at(x, y);
            if (p.r != p.g || p.g != p.b)
                ++wrong;
            else if (d >= 1.0f)
                wrong += p.r != 0;
            else
                drawn.push_back(std::make_pair(d, p.r));
        }
    std::sort(drawn.begin(), drawn.end());
    if (drawn.empty())
        return CHECK_MSG(false, "nothing drawn in the frame");
    int out_of_order = 0;
    for (size_t i = 1; i < drawn.size(); ++i)
        out_of_order += drawn[i].second > drawn[i - 1].second;
    CHECK_MSG(wrong == 0, "%d pixels not grey, or not black where nothing was drawn", wrong);
    CHECK_MSG(out_of_order == 0, "%d pixels lighter than a nearer one", out_of_order);
    CHECK_MSG(drawn.front().second == 255 && drawn.back().second == 40, "nearest %d, farthest %d",
              drawn.front().second, drawn.back().second);
    return wrong == 0 && out_of_order == 0;
}

// The stencil view of a frame against that frame's stencil buffer: 0 black,
// and one colour for each value, different for different values.
static bool stencil_view_matches(const Frame& view, const Buffers& frame)
{
    std::map<int, int> colour_of_value;
    int wrong = 0, marked = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            int s = frame.stencil[(size_t)(view.height - 1 - y) * view.width + x];
            Rgb p = view.at(x, y);
            int colour = p.r << 16 | p.g << 8 | p.b;
            marked += s != 0;
            if (s == 0) {
                wrong += colour != 0;
                continue;
            }
            auto seen = colour_of_value.find(s);
            if (seen == colour_of_value.end())
                colour_of_value[s] = colour;
            else
                wrong += seen->second != colour;
        }
    std::vector<int> colours;
    for (auto& entry : colour_of_value)
        colours.push_back(entry.second);
    std::sort(colours.begin(), colours.end());
    bool distinct = std::unique(colours.begin(), colours.end()) == colours.end() &&
                    std::find(colours.begin(), colours.end(), 0) == colours.end();
    CHECK_MSG(marked > 1000, "only %d marked pixels in the frame", marked);
    CHECK_MSG(wrong == 0, "%d pixels not in the colour of their stencil value", wrong);
    CHECK_MSG(distinct, "two stencil values share a colour, or one is black");
    return wrong == 0 && distinct;
}

static int run_views()
{
    const char* plain_path = "buffer_view_plain.bin";
    pid_t child = fork();
    if (child == 0) {
        scene_script = SceneScript{init_scene, poll_scene, scene_render, run_frames, run_poll, plain_frame};
        run_scene();
        _exit(write_plain(plain_path) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_plain(plain_path), "the plain run failed"))
        return check_finish();
    remove(plain_path);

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
            ok = depth_view_matches(shown[i], plain[i]) && ok;
        else if (views[i] == view_stencil)
            ok = stencil_view_matches(shown[i], plain[i]) && ok;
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
// mirror a set camera); the views in turn are reached with Tab.
struct Shot {
    const char* name;
    BufferView view;
    float angle;    // the frame is drawn at this spin angle
    bool flag;      // the Space switch (cutting_plane, depth_compare)
    int radius;     // the camera (stencil_mirror)
    float heading;
};

#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
static const Shot shots[] = {
    {"front_colour", view_colour, 30.0f, false, 16, 32.0f},
    {"front_depth", view_depth, 30.0f, false, 16, 32.0f},
    {"front_stencil", view_stencil, 30.0f, false, 16, 32.0f},
    {"behind_colour", view_colour, 30.0f, false, 24, 200.0f},
    {"behind_depth", view_depth, 30.0f, false, 24, 200.0f},
    {"behind_stencil", view_stencil, 30.0f, false, 24, 200.0f},
};
static const float angle_step = 0.2f;
#elif defined(BUFFER_VIEW_SCENE_CUTTING_PLANE)
static const Shot shots[] = {
    {"cut_colour", view_colour, 20.0f, true, 0, 0},
    {"cut_depth", view_depth, 20.0f, true, 0, 0},
    {"whole_colour", view_colour, 20.0f, false, 0, 0},
    {"whole_depth", view_depth, 20.0f, false, 0, 0},
};
static const float angle_step = 0.5f;
#else
static const Shot shots[] = {
    {"less_colour", view_colour, 40.0f, true, 0, 0},
    {"less_depth", view_depth, 40.0f, true, 0, 0},
    {"always_colour", view_colour, 40.0f, false, 0, 0},
    {"always_depth", view_depth, 40.0f, false, 0, 0},
};
static const float angle_step = 0.3f;
#endif
static const int shot_count = (int)(sizeof shots / sizeof shots[0]);

static std::string picture_folder;
static int shot;
static int tab_posted_at = -10;
static bool shoot_this_pass;

static void picture_poll(int pass)
{
    if (pass == 1)
        window = WindowFromDC(window_dc);
    key_state[VK_SPACE] = 0;
    shoot_this_pass = false;
    if (shot >= shot_count)
        return;
    const Shot& s = shots[shot];
    if (buffer_view_current() != s.view) {
        // One Tab at a time; it shows two passes after it is posted.
        if (pass - tab_posted_at > 3) {
            post_tab();
            tab_posted_at = pass;
        }
        return;
    }
#if defined(BUFFER_VIEW_SCENE_STENCIL_MIRROR)
    camera_radius = s.radius;
    camera_heading = s.heading;
#else
    scene_switch = s.flag;
#endif
    spin_angle = s.angle - angle_step;
    shoot_this_pass = true;
}

static void picture_frame(int)
{
    if (!shoot_this_pass)
        return;
    std::string path = picture_folder + "/" + scene_name + "_" + shots[shot].name + ".ppm";
    CHECK_MSG(save_frame(read_back_buffer(), path.c_str()), "cannot write %s", path.c_str());
    ++shot;
}

static int run_pictures(const char* folder)
{
    picture_folder = folder;
    scene_script = SceneScript{init_scene, poll_scene, scene_render, shot_count * 10 + 5, picture_poll, picture_frame};
    run_scene();
    CHECK_MSG(shot == shot_count, "%d of %d pictures taken", shot, shot_count);
    return check_finish();
}

static void park_pointer();

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "pictures") == 0)
        return run_pictures(argv[2]);
    if (argc != 1) {
        fprintf(stderr, "usage: %s [pictures FOLDER]\n", argv[0]);
        return 2;
    }
    park_pointer();
    return run_views();
}

// X11's headers define macros such as None and Bool: keep them last.
#include <X11/Xlib.h>

// Both runs must see the same mouse moves (none): the pointer starts over
// where the windows open, and other tests in the display move it away while
// these run, so it is put where the other tests put it before either run.
static void park_pointer()
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL)
        return;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 1270, 1010);
    XCloseDisplay(display);
}
