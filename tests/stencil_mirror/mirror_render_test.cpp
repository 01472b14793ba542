// The mirror on real frames: the scene runs in the real shell, and each frame
// to be looked at is read back from the back buffer just before it is
// swapped, then compared over the whole frame with a reference drawn in
// plain GL from what the scene must show (reference_frame below): its own
// floor quad, torus, textures, camera and projection, sharing nothing with
// the scene or the kit, drawn in a GL context of its own (reference_gl.h).
//
// The test writes its own images into its folder, made so that faults show:
// a floor image with a gradient along each axis and a mark in one corner, so
// that swapped, mirrored or rescaled texture coordinates move colours; an
// environment image of squares over gradients, so that the texture
// coordinates that sphere mapping makes are seen all over the torus. All
// colours stay off saturation.
//
// Camera positions are reached through the mouse-move hook, one move a
// pass, and a position may wait for a later frame, so that frames are looked
// at from several distances (the closest, radius 10, among them) and at
// several spin angles.
#include "shell.h"
#include "opengl_pixel_format.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <math.h>
#include <stdio.h>

#include <vector>

#include "check.h"
#include "fixture_images.h"
#include "frame.h"
#include "frame_compare.h"
#include "layer_testing.h"
#include "reference_gl.h"
#include "stencil_mirror_scene.h"

const char window_title[] = "stencil_mirror render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(16, 16, 16);

const int floor_side = 32;
const int environment_side = 64;

// A gradient of red along x and of green along y, and blue marking the
// picture's top-left quarter's inner corner: no two tiles' corners alike.
static Rgb floor_colour(int x, int y)
{
    bool mark = x < 10 && y < 6;
    return Rgb{30 + 6 * x, 30 + 6 * y, mark ? 220 : 40};
}

// Squares of 8 pixels alternating in blue, over a gradient of red and green.
static Rgb environment_colour(int x, int y)
{
    bool odd = (x / 8 + y / 8) % 2 != 0;
    return Rgb{20 + 3 * x, 20 + 3 * (environment_side - 1 - y), odd ? 210 : 50};
}

// A camera position: the cursor's y (sets the radius) and the heading to
// reach, looked at in the first frame at or after `frame` that has both.
struct Position {
    int y;
    float heading;
    int frame;
};

// The first look is at frame 2: on frame 1 the kit draws the mirrored torus
// while it compiles its list, with the other split of the quads (see
// own_torus); frame 1's spin of 0.2 is checked apart.
static const Position positions[] = {
    {-1, 0.0f, 2}, // the view before any mouse move
    {10, 0.0f, 0},    {200, 0.0f, 0},  {30, 44.0f, 0},   {12, 92.0f, 0},  {60, 180.0f, 0},
    {20, -40.0f, 0},  {45, -132.0f, 0}, {10, -132.0f, 300}, {10, -40.0f, 500}, {14, 0.0f, 700},
};
const int position_count = sizeof positions / sizeof positions[0];

static int position_index;
static bool look_this_frame;
static int mouse_x = 1000;
static int frames;
static float expected_spin;

// The camera as the mouse moves made it: the radius from the cursor's y
// clamped to 10-100, 4 degrees a move by the sign of the x movement.
static int expected_radius = initial_camera_radius;
static float expected_heading;
static int expected_last_x; // the first move is measured from x = 0

// Made afresh in each reference's own context.
static GLuint own_floor_texture, own_environment_texture, own_torus_list;

static GLuint texture_from(int side, Rgb (*colour)(int, int))
{
    std::vector<unsigned char> pixels;
    for (int y = side - 1; y >= 0; --y) // bottom row first, at t = 0
        for (int x = 0; x < side; ++x) {
            Rgb c = colour(x, y);
            pixels.push_back((unsigned char)c.r);
            pixels.push_back((unsigned char)c.g);
            pixels.push_back((unsigned char)c.b);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

// The scene's torus, with the test's environment image.
static void own_torus(float spin)
{
    reference_mirror_torus(own_environment_texture, spin, &own_torus_list);
}

static void expected_eye(float eye[3])
{
    float theta = (float)(((double)expected_heading - 90.0) * 0.017455277777777778);
    eye[0] = (float)(expected_radius * sin((double)theta));
    eye[1] = (float)(2.0 + expected_radius * 0.5);
    eye[2] = (float)(expected_radius * cos((double)theta));
}

// The frame as it must be: the floor marked in the stencil buffer alone, the
// torus mirrored through the floor where it is marked, the floor blended over
// it at 40 %, the real torus on top. `regions` gets, for each pixel (top row
// first), 0 outside the floor, 1 on the floor, 2 on the real torus.
static Frame reference_frame(std::vector<unsigned char>& regions)
{
    reference_begin();
    own_floor_texture = texture_from(floor_side, floor_colour);
    own_environment_texture = texture_from(environment_side, environment_colour);
    own_torus_list = 0;
    reference_projection(800, 600);
    float eye[3];
    expected_eye(eye);
    gluLookAt(eye[0], eye[1], eye[2], 0, 2, 0, 0, 1, 0);
    reference_mirror_stages(4, own_floor_texture, own_environment_texture, expected_spin, &own_torus_list);
    Frame frame = read_back_buffer();

    // The real torus once more, into the stencil buffer alone, as 2.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 2, 3);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    own_torus(expected_spin);
    std::vector<unsigned char> bottom_up((size_t)frame.width * frame.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, bottom_up.data());
    regions.resize(bottom_up.size());
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            regions[(size_t)y * frame.width + x] = bottom_up[(size_t)(frame.height - 1 - y) * frame.width + x] & 3;
    reference_end();
    return frame;
}

// Rounding in the 16-bit colour format the program asks for may differ by a
// step between the two drawings; nothing else may.
static int tolerance = 1;

static void look(const char* name)
{
    Frame frame = read_back_buffer();
    keep_frame(frame, name);
    float eye[3];
    expected_eye(eye);
    CHECK_MSG(eye[0] == camera_eye[0] && eye[1] == camera_eye[1] && eye[2] == camera_eye[2],
              "%s: the eye is at (%.9g, %.9g, %.9g), expected (%.9g, %.9g, %.9g)", name, camera_eye[0], camera_eye[1],
              camera_eye[2], eye[0], eye[1], eye[2]);
    std::vector<unsigned char> regions;
    Frame reference = reference_frame(regions);
    const char* region_names[3] = {"outside the floor", "on the floor", "on the real torus"};
    int counts[3] = {0, 0, 0}, sizes[3] = {0, 0, 0};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            int region = regions[(size_t)y * frame.width + x];
            region = region > 2 ? 2 : region;
            ++sizes[region];
            Rgb a = frame.at(x, y), r = reference.at(x, y);
            counts[region] += !near_colour(a, r, tolerance);
        }
    CHECK_MSG(sizes[1] > 1000 && sizes[2] > 100, "%s: the reference shows %d floor and %d torus pixels", name,
              sizes[1], sizes[2]);
    // Bilinear sampling of the sphere-mapped texture coordinates can round
    // the other way in a pixel or two where two drawings of the same torus
    // meet at its silhouette; none did when this was written.
    if (!check_frame_matches(name, frame, reference, tolerance, 4))
        for (int i = 0; i < 3; ++i)
            fprintf(stderr, "    %d of %d pixels %s differ\n", counts[i], sizes[i], region_names[i]);
}

static void before_swap(HDC)
{
    ++frames;
    expected_spin += 0.2f;
    if (frames == 1) {
        CHECK_MSG(spin_angle == 0.2f, "first frame drawn at %g degrees", spin_angle);
        GLint red = 0, stencil = 0;
        glGetIntegerv(GL_RED_BITS, &red);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        CHECK_MSG(stencil >= 1, "no stencil buffer (%d bits)", stencil);
    }
    if (!look_this_frame)
        return;
    look_this_frame = false;
    char name[96];
    snprintf(name, sizeof name, "stencil_mirror_position%d_r%d_h%g_frame%d", position_index, expected_radius,
             expected_heading, frames);
    look(name);
    ++position_index;
}

static int clamped_radius(int y)
{
    return y < 10 ? 10 : y > 100 ? 100 : y;
}

// One mouse move a pass towards the next position; the frame that reaches it
// is looked at, once its frame number has come.
static void test_poll()
{
    if (position_index >= position_count) {
        key_state[VK_ESCAPE] = 1;
        return;
    }
    const Position& target = positions[position_index];
    bool reached = target.y < 0 || (expected_heading == target.heading && expected_radius == clamped_radius(target.y));
    if (!reached) {
        int dx = expected_heading == target.heading ? 0 : expected_heading < target.heading ? 1 : -1;
        mouse_x += dx;
        scene_mouse_move(mouse_x, target.y);
        expected_radius = clamped_radius(target.y);
        expected_heading += mouse_x > expected_last_x ? 4.0f : mouse_x < expected_last_x ? -4.0f : 0.0f;
        expected_last_x = mouse_x;
        reached = expected_heading == target.heading;
    }
    look_this_frame = reached && frames + 1 >= target.frame;
}

static void test_init()
{
    CHECK(scene_init());
}

// The pointer of the display stays out of it: the test makes every move.
const SceneHooks scene_hooks = {test_init, test_poll, scene_render, NULL, scene_shutdown, NULL};

int main()
{
    CHECK(write_test_bmp("chess.bmp", floor_side, floor_side, floor_colour));
    CHECK(write_test_bmp("waterenv.bmp", environment_side, environment_side, environment_colour));
    layer_set_before_swap(before_swap);
    shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW);
    CHECK_MSG(position_index == position_count, "%d of %d positions looked at", position_index, position_count);
    return check_finish();
}
