#include "mirror_images.h"

#include <GL/glu.h>
#include <math.h>

#include "fixture_images.h"

// Off saturation: gradients along both axes and a mark in a corner of the
// floor, squares over a gradient for the torus.
const int floor_side = 16, environment_side = 32;
static Rgb floor_colour(int x, int y)
{
    return Rgb{40 + 10 * x, 200 - 9 * y, x < 4 && y < 3 ? 230 : 60};
}
static Rgb environment_colour(int x, int y)
{
    return Rgb{30 + 5 * y, 25 + 6 * x, (x / 4 + y / 4) % 2 != 0 ? 200 : 70};
}

bool write_mirror_images()
{
    return write_test_bmp("chess.bmp", floor_side, floor_side, floor_colour) &&
           write_test_bmp("waterenv.bmp", environment_side, environment_side, environment_colour);
}

static GLuint own_texture(int side, Rgb (*colour)(int, int))
{
    std::vector<unsigned char> texels((size_t)side * side * 3);
    size_t i = 0;
    for (int row = 0; row < side; ++row) {
        // The first row is the picture's bottom one, at t = 0.
        for (int x = 0; x < side; ++x) {
            Rgb c = colour(x, side - 1 - row);
            texels[i++] = (unsigned char)c.r;
            texels[i++] = (unsigned char)c.g;
            texels[i++] = (unsigned char)c.b;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLenum parameters[4][2] = {{GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                     {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                                     {GL_TEXTURE_WRAP_S, GL_REPEAT},
                                     {GL_TEXTURE_WRAP_T, GL_REPEAT}};
    for (const auto& p : parameters)
        glTexParameteri(GL_TEXTURE_2D, p[0], (GLint)p[1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

Buffers mirror_reference(int last, float spin, int radius, float heading, const MirrorDrawing& drawing)
{
    reference_begin();
    GLuint floor_texture_name = own_texture(floor_side, floor_colour);
    GLuint environment_texture_name = own_texture(environment_side, environment_colour);
    GLuint torus_list = 0;
    reference_projection(800, 600);
    // The orbit: heading less 90 degrees, with the camera's factor of
    // 3.14195 / 180 per degree; the eye at half the radius above the target.
    float theta = (float)(((double)heading - 90.0) * (3.14195 / 180.0));
    gluLookAt((float)(radius * sin((double)theta)), (float)(2.0 + radius * 0.5), (float)(radius * cos((double)theta)),
              0, 2, 0, 0, 1, 0);
    reference_mirror_stages(last, floor_texture_name, environment_texture_name, spin, &torus_list, drawing);
    return end_reference();
}
