// The mirror on real frames: the scene runs in the real shell, and each frame
// to be probed is read back from the back buffer just before it is swapped.
// The test writes its own images into its folder: a floor of one colour, and
// an environment that runs from blue at the top to green at the bottom, so
// that every pixel's expected colour is known:
//   outside the floor and the real torus: black;
//   the real torus: what the torus alone draws (rendered again as a reference
//   right after the frame has been read);
//   the floor without reflection: 0.4 x floor; with it, 0.4 x floor + 0.6 x
//   the mirrored torus (see probe for its reference).
// Camera positions are reached through the mouse-move hook, one move a pass.
#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <math.h>
#include <stdio.h>

#include <vector>

#include "check.h"
#include "fixture_images.h"
#include "frame.h"
#include "layer_testing.h"
#include "stencil_mirror_scene.h"

const char window_title[] = "stencil_mirror render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 16, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 16, 16, 0, PFD_MAIN_PLANE, 0, 0, 0, 0,
};

static const Rgb floor_colour = {250, 0, 0};
const int environment_side = 64;

// Blue at the top of the picture to green at its bottom: a smooth ramp, so
// that the tiny differences in texture coordinates between the frame and its
// reference give tiny differences in colour.
static Rgb environment_colour(int, int y)
{
    int blue = (int)lround(250.0 * (environment_side - 1 - y) / (environment_side - 1));
    return Rgb{0, 250 - blue, blue};
}

// A camera position: the cursor's y (the radius) and the heading to reach.
struct Position {
    int y;
    float heading;
};

static const Position positions[] = {
    {-1, 0.0f}, // the view before any mouse move
    {10, 0.0f},
    {200, 0.0f},
    {30, 44.0f},
    {12, 92.0f},
    {60, 180.0f},
    {20, -40.0f},
    {45, -132.0f},
};
const int position_count = sizeof positions / sizeof positions[0];

static int position_index;
static bool probe_this_frame;
static int mouse_x = 1000;
static int frames;
static int tolerance = 3;

// The floor's outline on screen (a convex quad, top row first as in Frame).
struct Outline {
    double x[4], y[4];
    double orientation;
};

static Outline floor_outline(int height)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Outline outline;
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        GLdouble x, y, z;
        gluProject(floor_vertices[i][0], floor_vertices[i][1], floor_vertices[i][2], model, projection, viewport, &x,
                   &y, &z);
        outline.x[i] = x;
        outline.y[i] = height - y;
    }
    for (int i = 0; i < 4; ++i)
        area += outline.x[i] * outline.y[(i + 1) % 4] - outline.x[(i + 1) % 4] * outline.y[i];
    outline.orientation = area > 0 ? 1 : -1;
    return outline;
}

// The signed distance of a point from the outline's nearest edge; positive
// inside.
static double inside_distance(const Outline& outline, double px, double py)
{
    double nearest = 1e9;
    for (int i = 0; i < 4; ++i) {
        double ax = outline.x[i], ay = outline.y[i];
        double bx = outline.x[(i + 1) % 4], by = outline.y[(i + 1) % 4];
        double d = outline.orientation * ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / hypot(bx - ax, by - ay);
        nearest = fmin(nearest, d);
    }
    return nearest;
}

static bool is_black(Rgb c)
{
    return near_colour(c, Rgb{0, 0, 0}, tolerance);
}

// True when the block of `reach` pixels around (x, y) is all black or all
// not black: away from the silhouette of what the image shows.
static bool settled(const Frame& image, int x, int y, int reach)
{
    bool centre = is_black(image.at(x, y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            Rgb c = image.at(x + dx, y + dy);
            if (c.r < 0 || is_black(c) != centre)
                return false;
        }
    return true;
}

static Rgb blend(Rgb over, double alpha, Rgb under)
{
    return Rgb{(int)lround(alpha * over.r + (1 - alpha) * under.r), (int)lround(alpha * over.g + (1 - alpha) * under.g),
               (int)lround(alpha * over.b + (1 - alpha) * under.b)};
}

// Draws the torus alone as the camera sees it and returns the frame.
static Frame torus_alone(const float eye[3], const float target[3], double up_y)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0.0, up_y, 0.0);
    draw_torus();
    return read_back_buffer();
}

// Checks every pixel of the frame against what it must show.
//
// The reflection's reference is the real torus seen from the eye mirrored
// through the floor plane, upside down, and flipped left to right: that is
// what the mirrored torus looks like from the real eye. Seen that way with
// back faces culled, the torus shows its outside. (The flip also mirrors the
// sphere map's s, which this environment image does not vary along.)
static void probe(const char* name)
{
    Frame frame = read_back_buffer();
    const int w = frame.width, h = frame.height;
    Outline outline = floor_outline(h);

    Frame real = torus_alone(camera_eye, camera_target, 1.0);
    float mirrored_eye[3] = {camera_eye[0], -camera_eye[1], camera_eye[2]};
    float mirrored_target[3] = {camera_target[0], -camera_target[1], camera_target[2]};
    Frame mirrored = torus_alone(mirrored_eye, mirrored_target, -1.0);

    const Rgb floor_only = blend(floor_colour, 0.4, Rgb{0, 0, 0});
    int checked = 0, reflection_pixels = 0, torus_pixels = 0, hidden_torus = 0, wrong_outside = 0;
    int wrong_floor = 0, wrong_reflection = 0, unlike_reference = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = frame.at(x, y);
            if (!settled(real, x, y, 1))
                continue;
            if (!is_black(real.at(x, y))) {
                // The real torus: never hidden, never blended.
                ++torus_pixels;
                hidden_torus += !near_colour(c, real.at(x, y), tolerance);
                continue;
            }
            double d = inside_distance(outline, x + 0.5, y + 0.5);
            if (fabs(d) < 1.5)
                continue;
            bool wrong = false;
            if (d < 0) {
                wrong = !is_black(c);
                wrong_outside += wrong;
            } else {
                int mx = w - 1 - x;
                // Right at the silhouette the sphere map turns steeply, and
                // the two ways of computing it part by more than rounding.
                if (!settled(mirrored, mx, y, 2))
                    continue;
                Rgb under = mirrored.at(mx, y);
                if (is_black(under)) {
                    wrong = !near_colour(c, floor_only, tolerance);
                    wrong_floor += wrong;
                } else {
                    // Every texel of the environment has red 0 and green +
                    // blue 250, so 0.4 x floor + 0.6 x torus has red 100 and
                    // green + blue 150, whatever the texel.
                    ++reflection_pixels;
                    wrong = abs(c.r - floor_only.r) > tolerance || abs(c.g + c.b - 150) > 2 * tolerance;
                    wrong_reflection += wrong;
                    unlike_reference += !near_colour(c, blend(floor_colour, 0.4, under), 2 * tolerance);
                }
            }
            ++checked;
            if (wrong && first_x < 0) {
                first_x = x;
                first_y = y;
            }
        }
    }

    int failed_before = check_failed;
    CHECK_MSG(hidden_torus == 0, "%s: %d of %d pixels of the real torus differ from the torus alone", name,
              hidden_torus, torus_pixels);
    CHECK_MSG(wrong_outside == 0, "%s: %d pixels outside the floor and the torus are not black", name, wrong_outside);
    CHECK_MSG(wrong_floor == 0, "%s: %d floor pixels without reflection are not 0.4 x floor", name, wrong_floor);
    CHECK_MSG(wrong_reflection == 0, "%s: %d of %d reflection pixels are not 0.4 x floor + 0.6 x torus", name,
              wrong_reflection, reflection_pixels);
    // Where a vertex of the torus is seen at a grazing angle its sphere-map
    // coordinates are ill-conditioned, and the two computations part inside
    // the triangles around it; the inside of the torus would differ almost
    // everywhere.
    CHECK_MSG(unlike_reference <= reflection_pixels / 20,
              "%s: %d of %d reflection pixels differ from the mirrored torus's outside", name, unlike_reference,
              reflection_pixels);
    CHECK_MSG(reflection_pixels >= 20, "%s: only %d reflection pixels", name, reflection_pixels);
    printf("%s: %d pixels checked, %d of the torus, %d of the reflection (%d unlike the reference)\n", name, checked,
           torus_pixels, reflection_pixels, unlike_reference);
    if (check_failed > failed_before) {
        if (first_x >= 0) {
            Rgb c = frame.at(first_x, first_y), m = mirrored.at(w - 1 - first_x, first_y);
            fprintf(stderr, "    first wrong pixel (%d, %d): %d %d %d; mirrored torus there %d %d %d\n", first_x,
                    first_y, c.r, c.g, c.b, m.r, m.g, m.b);
        }
        char path[96];
        snprintf(path, sizeof path, "%s.ppm", name);
        save_frame(frame, path);
        snprintf(path, sizeof path, "%s_mirrored_reference.ppm", name);
        save_frame(mirrored, path);
    }
}

static void before_swap(HDC)
{
    ++frames;
    if (frames == 1) {
        CHECK_MSG(spin_angle == 0.2f, "first frame drawn at %g degrees", spin_angle);
        GLint red = 0, stencil = 0;
        glGetIntegerv(GL_RED_BITS, &red);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        CHECK_MSG(stencil >= 1, "no stencil buffer (%d bits)", stencil);
        // Half a step of the channel's resolution, and a little for rounding.
        tolerance = red >= 8 ? 3 : (256 >> red) + 2;
    }
    if (!probe_this_frame)
        return;
    probe_this_frame = false;
    char name[64];
    snprintf(name, sizeof name, "position%d_r%d_h%g", position_index, camera_radius, camera_heading);
    probe(name);
    ++position_index;
}

// One mouse move a pass towards the next position; the frame that reaches it
// is probed.
static void test_poll()
{
    if (position_index >= position_count) {
        key_state[VK_ESCAPE] = 1;
        return;
    }
    const Position& target = positions[position_index];
    if (target.y < 0) {
        probe_this_frame = true;
        return;
    }
    if (camera_heading != target.heading)
        mouse_x += camera_heading < target.heading ? 1 : -1;
    scene_mouse_move(mouse_x, target.y);
    probe_this_frame = camera_heading == target.heading;
}

static void test_init()
{
    CHECK(scene_init());
}

const SceneHooks scene_hooks = {test_init, test_poll, scene_render, scene_mouse_move, scene_shutdown};

int main()
{
    CHECK(write_test_bmp("chess.bmp", 32, 32, [](int, int) { return floor_colour; }));
    CHECK(write_test_bmp("waterenv.bmp", environment_side, environment_side, environment_colour));
    layer_set_before_swap(before_swap);
    shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW);
    CHECK_MSG(position_index == position_count, "%d of %d positions probed", position_index, position_count);
    return check_finish();
}
