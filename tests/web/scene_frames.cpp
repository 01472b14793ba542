// One program's scene, compiled in directly, rendered at set states with no
// shell and no Win32 layer; each frame's colour, depth and stencil buffers
// are read before the swap and written as raw files (<state>.rgba, .depth
// as 32-bit floats, .stencil as bytes; bottom row first), and the states'
// names into states.txt, and the depth and stencil bits the context
// reports into bits.txt. The same source runs natively and in the browser
// (tests/web/frames_match.py compares the two). Some states are also drawn
// through the shell's buffer view (Tab's depth and stencil views), which
// reads the buffers back and draws them with glDrawPixels.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include "projection.h"

#include "buffer_view.h"
#include "scene_frames.h"
#include "shell.h"
#include SCENE_HEADER

static const int width = 800, height = 600;

// What the scenes and the buffer view take from the shell and the layer.
// The device context is a stand-in that SwapBuffers knows.
static int device_context_stand_in;
static const HDC device_context = (HDC)&device_context_stand_in;
unsigned char key_state[256];
HDC window_dc = device_context;
bool full_screen;

// The sizes each program has on the desktop: the depth programs ask for 16
// bits of depth and no stencil and get that; the mirror asks for 16 and 16
// and gets 24 and 8, since no 16-bit depth comes with stencil.
#if defined(FRAMES_STENCIL_MIRROR) || defined(FRAMES_GL_RULES)
static const int depth_bits = 24, stencil_bits = 8;
#else
static const int depth_bits = 16, stencil_bits = 0;
#endif
// The view cycles through the stencil view only with stencil bits asked for.
static PIXELFORMATDESCRIPTOR asked_format()
{
    PIXELFORMATDESCRIPTOR format;
    memset(&format, 0, sizeof format);
    format.cDepthBits = (BYTE)depth_bits;
    format.cStencilBits = (BYTE)stencil_bits;
    return format;
}
const PIXELFORMATDESCRIPTOR pixel_format_desc = asked_format();

void frame_stage_end(const char*) {}
void frame_stepper_set_title(HWND) {}

static std::string folder;
static std::string state_name;
static int failures;
static FILE* state_list;

static bool write_file(const std::string& name, const void* data, size_t size)
{
    std::string path = folder + "/" + state_name + name;
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f != NULL && fwrite(data, 1, size, f) == size;
    if (f != NULL)
        ok = fclose(f) == 0 && ok;
    if (!ok)
        fprintf(stderr, "scene_frames: cannot write %s\n", path.c_str());
    return ok;
}

// The frame is read here, before the swap, as the buffer view reads it.
// While a view is shown the scene's own swap goes to no device context and
// does nothing, as in the shell.
BOOL WINAPI SwapBuffers(HDC dc)
{
    if (dc == NULL)
        return FALSE;
    if (state_name.empty()) {
        frames_context_swap();
        return TRUE;
    }
    size_t count = (size_t)width * height;
    std::vector<unsigned char> colour(count * 4), stencil(count, 0);
    std::vector<float> depth(count);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    if (stencil_bits > 0) // (none to read otherwise: the file is all 0)
        glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        fprintf(stderr, "scene_frames: GL error 0x%x in %s\n", error, state_name.c_str());
        ++failures;
    }
    bool ok = write_file(".rgba", colour.data(), colour.size()) &&
              write_file(".depth", depth.data(), depth.size() * sizeof(float)) &&
              write_file(".stencil", stencil.data(), stencil.size());
    if (ok)
        fprintf(state_list, "%s\n", state_name.c_str());
    else
        ++failures;
    frames_context_swap();
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC)
{
    return NULL;
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text);
    ++failures; // the images are there: a box means they did not load
    return IDOK;
}

// The images are looked for in the working folder first; this path is only
// a second place.
DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR path, DWORD size)
{
    return (DWORD)snprintf(path, size, "%s", "/scene_frames");
}


static void render(const char* name)
{
    state_name = name;
    scene_render();
}

// The frame drawn again through each buffer view that Tab gives, as the
// shell's frame loop shows it, then back to the colours.
static void render_views(const char* name)
{
    float angle = spin_angle;
    for (;;) {
        buffer_view_cycle(NULL, device_context);
        if (!buffer_view_shown)
            break;
        state_name = std::string(name) + (buffer_view_current() == view_depth ? "_depth_view" : "_stencil_view");
        spin_angle = angle;
        scene_render();
        buffer_view_present();
    }
    spin_angle = angle;
}

#if defined(FRAMES_DEPTH_COMPARE) || defined(FRAMES_CUTTING_PLANE)
#ifdef FRAMES_DEPTH_COMPARE
#define SWITCH less_enabled
#else
#define SWITCH cut_enabled
#endif
// Angles before the frame's step; the switch both ways at two of them.
static void render_states()
{
    struct State {
        const char* name;
        float angle;
        bool on;
    };
    static const State states[] = {
        {"angle30_on", 30.0f, true},     {"angle123_on", 123.0f, true},  {"angle250_on", 250.0f, true},
        {"angle1000_on", 1000.0f, true}, {"angle123_off", 123.0f, false}, {"angle250_off", 250.0f, false},
    };
    for (const State& s : states) {
        spin_angle = s.angle;
        SWITCH = s.on;
        render(s.name);
        if (s.angle == 123.0f) {
            spin_angle = s.angle;
            render_views(s.name);
        }
    }
}
#elif defined(FRAMES_STENCIL_MIRROR)
// The orbit camera at several headings and distances, set by mouse moves
// as the window gives them: a move right or left turns by 4 degrees, the
// height sets the distance.
static void move_mouse(int x, int y)
{
    scene_mouse_move(x, y);
}

static void render_states()
{
    render("start"); // the first frame's camera, before any move
    struct State {
        const char* name;
        int turns; // moves right (left when negative)
        int y;     // the last move's height
        float angle;
    };
    static const State states[] = {
        {"right10_near", 10, 15, 60.0f},
        {"left25_mid", -25, 40, 140.0f},
        {"right60_far", 60, 100, 250.0f},
        {"left45_above", -45, 25, 330.0f},
    };
    for (const State& s : states) {
        int x = last_mouse_x;
        int steps = s.turns > 0 ? s.turns : -s.turns;
        for (int i = 0; i < steps; ++i) {
            x += s.turns > 0 ? 3 : -3;
            move_mouse(x, s.y);
        }
        spin_angle = s.angle;
        render(s.name);
        spin_angle = s.angle;
        render_views(s.name);
    }
}
#else
// The fixture cells, once, and the first grid through the buffer views.
static void render_states()
{
    render("cells");
    render_views("cells");
    cells_grid = 1;
    render("cells_2");
}
#endif

int main(int argc, char** argv)
{
    folder = frames_output_folder(argc, argv);
    if (folder.empty() || !frames_context_open(width, height, depth_bits, stencil_bits))
        return 1;
    GLint made_depth = 0, made_stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &made_depth);
    glGetIntegerv(GL_STENCIL_BITS, &made_stencil);
    FILE* bits = fopen((folder + "/bits.txt").c_str(), "w");
    if (bits == NULL || fprintf(bits, "depth %d stencil %d\n", made_depth, made_stencil) < 0 || fclose(bits) != 0) {
        fprintf(stderr, "scene_frames: cannot write in %s\n", folder.c_str());
        return 1;
    }
    state_list = fopen((folder + "/states.txt").c_str(), "w");
    if (state_list == NULL) {
        fprintf(stderr, "scene_frames: cannot write in %s\n", folder.c_str());
        return 1;
    }
    set_projection(width, height); // as the shell does at WM_SIZE
    scene_init();
    // A first frame not written: it compiles the kit's display lists while
    // drawing them, and Mesa cuts quads into triangles one way then and the
    // other way when it replays a list (GL leaves the cut open); every frame
    // written replays the lists.
    spin_angle = 0.0f;
    render("");
    render_states();
    fclose(state_list);
    frames_finished(failures);
    return failures == 0 ? 0 : 1;
}
