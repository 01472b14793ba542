// The orbit camera: the eye circles the point (0, 2, 0). Each mouse move turns
// it 4 degrees by the sign of the horizontal movement; the cursor's height in
// the window sets the distance, and with it the eye's height.
#include "stencil_mirror_scene.h"

#include <math.h>

int last_mouse_x = 0;
// Started inside the range a mouse move sets, so that the first frames have a
// view; with 0 the eye would sit on the target.
int camera_radius = initial_camera_radius;
float camera_heading = 0.0f;
float camera_eye[3];
float camera_target[3] = {0.0f, 2.0f, 0.0f};

// 3.14195 / 180: the factor this camera has always used, slightly above
// pi / 180, so a step of 4 turns the eye by a little more than 4 degrees.
static const double degrees_to_radians = 3.14195 / 180.0;

void update_camera()
{
    float theta = (float)(((double)camera_heading - 90.0) * degrees_to_radians);
    double r = camera_radius;
    camera_eye[0] = (float)(camera_target[0] + r * sin((double)theta));
    camera_eye[2] = (float)(camera_target[2] + r * cos((double)theta));
    camera_eye[1] = (float)(camera_target[1] + r * 0.5f);
}

void scene_mouse_move(int x, int y)
{
    int dx = x - last_mouse_x;
    last_mouse_x = x;
    if (y < 10)
        camera_radius = 10;
    else if (y > 100)
        camera_radius = 100;
    else
        camera_radius = y;
    if (dx > 0)
        camera_heading += 4.0f;
    else if (dx < 0)
        camera_heading -= 4.0f;
}
