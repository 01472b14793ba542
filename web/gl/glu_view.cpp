// GLU's viewing matrices, multiplied onto the current matrix.
#include <GL/glu.h>
#include <math.h>

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble near_z, GLdouble far_z)
{
    double radians = fovy / 2.0 * M_PI / 180.0;
    double depth = far_z - near_z, sine = sin(radians);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0)
        return;
    double f = cos(radians) / sine;
    double m[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -(far_z + near_z) / depth, -1,
                    0, 0, -2.0 * near_z * far_z / depth, 0};
    glMultMatrixd(m);
}

static void normalise(double v[3])
{
    double length = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

static void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The rows s, u and -f, s made unit so that the matrix stays a rotation
// when `up` is not at right angles to the line of sight.
void gluLookAt(GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble centre_x, GLdouble centre_y,
               GLdouble centre_z, GLdouble up_x, GLdouble up_y, GLdouble up_z)
{
    double f[3] = {centre_x - eye_x, centre_y - eye_y, centre_z - eye_z};
    double up[3] = {up_x, up_y, up_z}, s[3], u[3];
    normalise(f);
    normalise(up);
    cross(f, up, s);
    normalise(s);
    cross(s, f, u);
    double m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    glMultMatrixd(m);
    glTranslated(-eye_x, -eye_y, -eye_z);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1.0, 1.0);
}
