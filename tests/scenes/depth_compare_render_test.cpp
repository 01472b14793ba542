// The depth comparison scene on real frames: the cube hides the sphere under
// GL_LESS and the sphere covers the cube under GL_ALWAYS; Space flips the
// function in the very pass that sees it down; the angle is never reduced.
// Frames at several spin angles are compared over the whole frame with a
// plain-GL reference drawn from what the scene must show (reference_gl.h),
// and the cube's lit faces with colours computed on the CPU.
#include <GL/gl.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "check.h"
#include "depth_compare_scene.h"
#include "frame.h"
#include "frame_compare.h"
#include "reference_gl.h"
#include "scene_driver.h"
#include "opengl_pixel_format.h"

const char window_title[] = "depth compare render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, NULL};

// The lit cube face looking at the eye: (0.2, 0.4, 0.6) x (1 diffuse + 0.2 ambient).
static const Rgb cube_front = {61, 122, 184};
static const Rgb sphere_front = {255, 255, 255};
static const float cube_colour[3] = {0.2f, 0.4f, 0.6f};

// Passes with Space down: two in a row (2, 3), then one alone (5), and one
// more (200) so that the later frames show both functions.
static bool space_down(int pass)
{
    return pass == 2 || pass == 3 || pass == 5 || pass == 200;
}

// The depth function that frame `pass` must use: GL_LESS at the start, one
// flip for every pass that sees Space down, that pass included.
static bool less_at(int pass)
{
    bool less = true;
    for (int p = 1; p <= pass; ++p)
        less = space_down(p) ? !less : less;
    return less;
}

const double degree = 3.14159265358979323846 / 180.0;

// Frames compared with the reference: the first, both depth functions, and
// later moments where the factors 0.5 and 1.2 have turned the cube well
// apart from the x rotation.
static const int compared_passes[] = {1, 2, 5, 100, 300, 700};
const int last_counted_pass = 700;
// Then two frames drawn at 400 and at 40 degrees.
const int frames = last_counted_pass + 2;

static std::vector<unsigned char> frame_at_400;

static bool compared(int pass)
{
    for (int p : compared_passes)
        if (p == pass)
            return true;
    return false;
}

static void before_poll(int pass)
{
    key_state[VK_SPACE] = space_down(pass) ? 1 : 0;
    if (pass == last_counted_pass + 1)
        spin_angle = 399.7f;
    if (pass == last_counted_pass + 2)
        spin_angle = 39.7f;
}

// The cube's tumble as a rotation matrix (row-major, acting on columns):
// x by a, then y by a/2, then z by 1.2 a, issued in that order.
static void tumble(float angle, double m[3][3])
{
    double a = angle * degree, b = (double)(angle * 0.5f) * degree,
           c = (double)(angle * 1.2f) * degree;
    double rx[3][3] = {{1, 0, 0}, {0, cos(a), -sin(a)}, {0, sin(a), cos(a)}};
    double ry[3][3] = {{cos(b), 0, sin(b)}, {0, 1, 0}, {-sin(b), 0, cos(b)}};
    double rz[3][3] = {{cos(c), -sin(c), 0}, {sin(c), cos(c), 0}, {0, 0, 1}};
    double t[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            t[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                t[i][j] += rx[i][k] * ry[k][j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            m[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                m[i][j] += t[i][k] * rz[k][j];
        }
}

// Each face of the cube turned towards the eye shows (0.2, 0.4, 0.6) x (0.2
// ambient + the cosine of its normal with the view axis): colours well off
// saturation on the side faces. Checked at the middle of each face that
// faces the eye by more than a grazing angle.
static void check_cube_faces(const Frame& frame, float angle, bool less, const char* name)
{
    double m[3][3], projection[16];
    tumble(angle, m);
    reference_projection_matrix(800, 600, projection);
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            double n[3] = {sign * m[0][axis], sign * m[1][axis], sign * m[2][axis]};
            if (n[2] < 0.25)
                continue;
            double centre[3] = {15 * n[0], 15 * n[1], -100 + 15 * n[2]};
            // Under GL_ALWAYS the sphere covers what lies inside its disc.
            double clip_w = -centre[2];
            double sx = 400 + 400 * projection[0] * centre[0] / clip_w;
            double sy = 300 - 300 * projection[5] * centre[1] / clip_w;
            if (!less && hypot(sx - 400, sy - 300) < 120)
                continue;
            Rgb expected;
            double k = 0.2 + n[2];
            expected.r = (int)lround(255 * fmin(1.0, cube_colour[0] * k));
            expected.g = (int)lround(255 * fmin(1.0, cube_colour[1] * k));
            expected.b = (int)lround(255 * fmin(1.0, cube_colour[2] * k));
            Rgb seen = frame.at((int)sx, (int)sy);
            CHECK_MSG(near_colour(seen, expected, 2),
                      "%s: the face with normal (%.2f, %.2f, %.2f) shows %d %d %d at (%d, %d), lit it is %d %d %d",
                      name, n[0], n[1], n[2], seen.r, seen.g, seen.b, (int)sx, (int)sy, expected.r, expected.g,
                      expected.b);
        }
    }
}

// The frame as the scene must draw it: the cube of edge 30 at (0, 0, -100)
// tumbling, in (0.2, 0.4, 0.6), then the white sphere of radius 30 50 units
// further, turned about y, under the frame's depth function.
static Frame reference_frame(float angle, bool less)
{
    reference_begin_depth_scene();
    glDepthFunc(less ? GL_LESS : GL_ALWAYS);
    glPushMatrix();
    reference_tumble(angle);
    reference_material(cube_colour[0], cube_colour[1], cube_colour[2]);
    reference_cube(30);
    glPopMatrix();
    glTranslated(0, 0, -50);
    glRotatef(angle, 0, 1, 0);
    reference_material(1, 1, 1);
    reference_sphere(30);
    Frame frame = read_back_buffer();
    reference_end();
    return frame;
}

static void on_frame(int pass)
{
    if (pass > 7 && !compared(pass) && pass <= last_counted_pass)
        return;
    const char* name = frame_name(pass);
    Frame frame = read_back_buffer();
    keep_looked_at_frame(frame, pass);
    CHECK(frame.width == 800 && frame.height == 600);
    Rgb centre = frame.at(400, 300);
    GLint depth_function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth_function);

    if (pass == 1) {
        CHECK_MSG(spin_angle == 0.3f, "first frame at %.9g degrees", spin_angle);
        // The sphere's disc shows around the cube's image, to the right of it.
        Rgb rim = frame.at(400 + 111, 300);
        CHECK_MSG(rim.r > 60 && rim.r == rim.g && rim.g == rim.b, "sphere rim %d %d %d", rim.r, rim.g, rim.b);
        // The projection: 54 degrees, 800 / 600, near 1 and far 1000.
        GLdouble projection[16], expected[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        reference_projection_matrix(800, 600, expected);
        for (int i = 0; i < 16; ++i)
            CHECK_MSG(fabs(projection[i] - expected[i]) < 1e-6 * fmax(1.0, fabs(expected[i])),
                      "projection matrix entry %d is %.9g, expected %.9g", i, projection[i], expected[i]);
    }
    if (pass <= 7) {
        bool less = less_at(pass);
        CHECK_MSG(depth_function == (less ? GL_LESS : GL_ALWAYS), "frame %d depth function 0x%x", pass,
                  depth_function);
        bool ok = near_colour(centre, less ? cube_front : sphere_front, 12);
        CHECK_MSG(ok, "frame %d centre %d %d %d", pass, centre.r, centre.g, centre.b);
        if (!ok)
            save_failed_frame(name);
    }
    if (compared(pass)) {
        float angle = reference_spin(pass, 0.3);
        check_cube_faces(frame, angle, less_at(pass), name);
        // The cube's quads may be split into triangles along the other
        // diagonal than the reference's, which can move a pixel on its
        // silhouette; nothing else may differ (none did when written).
        check_frame_matches(name, frame, reference_frame(angle, less_at(pass)), 1, 4);
    }
    if (pass == last_counted_pass + 1) {
        CHECK_MSG(spin_angle > 399.9f && spin_angle < 400.1f, "angle %.9g kept past 360", spin_angle);
        frame_at_400 = frame.rgb; // compared below with the frame at 40
    }
    if (pass == last_counted_pass + 2) {
        // The cube's rotations by half and 1.2 times the angle make 400 and
        // 40 degrees different images, unless the angle was reduced.
        CHECK_MSG(frame_at_400 != frame.rgb, "the frames at 400 and 40 degrees are the same");
        if (frame_at_400 == frame.rgb)
            save_failed_frame(name);
    }
}

int main()
{
    scene_script = SceneScript{scene_init, scene_poll, scene_render, frames, before_poll, on_frame, "depth_compare"};
    CHECK(run_scene() == 27);
    return check_finish();
}
