// The matrix stacks and the calls that load, multiply, push and pop them.
#include <math.h>
#include <string.h>

#include "gl_state.h"

// The depths Mesa gives.
static const size_t max_modelview_depth = 32, max_projection_depth = 32, max_texture_depth = 10;

// Any mode other than modelview or projection gets the texture depth; glMatrixMode lets only the
// three valid modes become current.
size_t max_stack_depth(GLenum mode)
{
    return mode == GL_MODELVIEW ? max_modelview_depth : mode == GL_PROJECTION ? max_projection_depth : max_texture_depth;
}

static std::vector<Matrix>& stack_of(GLenum mode)
{
    if (mode == GL_PROJECTION)
        return gl->projection;
    if (mode == GL_TEXTURE)
        return gl->texture_matrix;
    return gl->modelview;
}

// The reference points into a vector, so it must not be kept across a push or pop of the same
// stack. The stack must not be empty; glPopMatrix keeps that true by refusing to remove the last
// entry.
Matrix& gl_matrix_top(GLenum mode)
{
    return stack_of(mode).back();
}

// Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 array.
static void identity(Matrix& m)
{
    memset(m.m, 0, sizeof m.m);
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

// Computes out = a * b. Matrices are stored by columns, so the element at (row, column) is
// m[column * 4 + row] and a translation sits in elements 12 to 14.
void matrix_multiply(const Matrix& a, const Matrix& b, Matrix& out)
{
    // The product is built apart and copied at the end, because gl_multiply_current passes the
    // same matrix as a and out; writing directly would overwrite elements still to be read.
    Matrix r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    out = r;
}

// Multiplies the matrix by a column vector. The temporary result lets in and out be the same
// array.
void matrix_transform(const Matrix& m, const float in[4], float out[4])
{
    float r[4];
    for (int row = 0; row < 4; ++row)
        r[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
    memcpy(out, r, sizeof r);
}

// The general inverse by cofactors; false for a singular matrix.
bool matrix_inverse(const Matrix& matrix, Matrix& out)
{
    const float* m = matrix.m;
    float inv[16];
    // Each entry of inv is a signed 3 by 3 determinant, already in transposed position, so
    // dividing by the determinant finishes the inverse. The terms pair up by sign, and a slip in
    // one index shows only for matrices that use that element.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first row of the matrix is expanded using the cofactors just found. Scaling by 2 on x, y
    // and z gives inv[0] = 4 and det = 2 * 4 = 8, so out.m[0] becomes 0.5.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // The test is for exactly zero, so a nearly singular matrix still yields an inverse, with very
    // large elements. On failure out is untouched.
    if (det == 0.0f)
        return false;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return true;
}

// The new matrix goes on the right of the current one, so the transformation given last acts on
// vertices first: after a translate and then a rotate, points are rotated and then moved.
void gl_multiply_current(const Matrix& m)
{
    Matrix& top = gl_matrix_top(gl->transform.matrix_mode);
    matrix_multiply(top, m, top);
}

// Selects the stack that the later load, multiply, push and pop calls work on. The mode stays in
// force until it is changed again.
void glMatrixMode(GLenum mode)
{
    if (list_record(op_matrix_mode, mode) || gl_inside_begin_end())
        return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE)
        return gl_set_error(GL_INVALID_ENUM);
    gl->transform.matrix_mode = mode;
}

void glLoadIdentity()
{
    if (list_record(op_load_identity) || gl_inside_begin_end())
        return;
    identity(gl_matrix_top(gl->transform.matrix_mode));
}

void glLoadMatrixf(const GLfloat* m)
{
    if (list_record(op_load_matrix, 0, 0, 0, m, 16) || gl_inside_begin_end())
        return;
    memcpy(gl_matrix_top(gl->transform.matrix_mode).m, m, sizeof(float) * 16);
}

// Narrows to float and hands over to glLoadMatrixf, which does the recording and the begin/end
// check; doing them here as well would record the call twice.
void glLoadMatrixd(const GLdouble* m)
{
    float f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = (float)m[i];
    glLoadMatrixf(f);
}

void glMultMatrixf(const GLfloat* m)
{
    if (list_record(op_mult_matrix, 0, 0, 0, m, 16) || gl_inside_begin_end())
        return;
    Matrix factor;
    memcpy(factor.m, m, sizeof factor.m);
    gl_multiply_current(factor);
}

void glMultMatrixd(const GLdouble* m)
{
    float f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = (float)m[i];
    glMultMatrixf(f);
}

void glPushMatrix()
{
    if (list_record(op_push_matrix) || gl_inside_begin_end())
        return;
    std::vector<Matrix>& stack = stack_of(gl->transform.matrix_mode);
    // The size counts the current matrix, so a modelview stack of depth 32 allows 31 pushes from a
    // single entry and reports overflow on the next.
    if (stack.size() >= max_stack_depth(gl->transform.matrix_mode))
        return gl_set_error(GL_STACK_OVERFLOW);
    // The copy leaves the current matrix unchanged in value, so later calls alter the duplicate
    // and glPopMatrix brings the old one back.
    stack.push_back(stack.back());
}

void glPopMatrix()
{
    if (list_record(op_pop_matrix) || gl_inside_begin_end())
        return;
    std::vector<Matrix>& stack = stack_of(gl->transform.matrix_mode);
    // The bottom matrix always stays, since gl_matrix_top needs an entry to refer to.
    if (stack.size() <= 1)
        return gl_set_error(GL_STACK_UNDERFLOW);
    stack.pop_back();
}

// The rotation of GL 1.1: by `angle` degrees about the axis (x, y, z) made unit.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    float length = sqrtf(x * x + y * y + z * z);
    Matrix r;
    identity(r);
    // An axis of zero length has no direction, so r stays the identity and the multiplication
    // below changes nothing.
    if (length > 0.0f) {
        x /= length;
        y /= length;
        z /= length;
        float radians = angle * (float)(M_PI / 180.0);
        float c = cosf(radians), s = sinf(radians), t = 1.0f - c;
        // Elements 0 to 2 are the image of the x axis, 4 to 6 of y, and 8 to 10 of z. For 90
        // degrees about z, c is about 0 and s is 1, so element 1 is 1 and element 4 is -1: the x
        // axis turns onto y, counter-clockwise seen from positive z.
        r.m[0] = x * x * t + c;
        r.m[1] = y * x * t + z * s;
        r.m[2] = x * z * t - y * s;
        r.m[4] = x * y * t - z * s;
        r.m[5] = y * y * t + c;
        r.m[6] = y * z * t + x * s;
        r.m[8] = x * z * t + y * s;
        r.m[9] = y * z * t - x * s;
        r.m[10] = z * z * t + c;
    }
    // The finished matrix goes through glMultMatrixf, so a display list receives a matrix
    // multiplication rather than the angle and axis.
    glMultMatrixf(r.m);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    glRotatef((float)angle, (float)x, (float)y, (float)z);
}

// The offset fills the fourth column, so it moves points with w = 1 and leaves directions with w =
// 0 alone.
void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix t;
    identity(t);
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    glMultMatrixf(t.m);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    glTranslatef((float)x, (float)y, (float)z);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix s;
    identity(s);
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    glMultMatrixf(s.m);
}

void glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    glScalef((float)x, (float)y, (float)z);
}

// Builds a perspective projection that looks down negative z. Both plane distances must be
// positive, and no pair of bounds may be equal, since their differences are divisors.
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    if (n <= 0 || f <= 0 || l == r || b == t || n == f)
        return gl_set_error(GL_INVALID_VALUE);
    // Written column by column, so each group of four is a column. The -1 puts -z into w, which
    // makes the later divide shrink distant things. With n = 1 and f = 3 the depth terms are -2
    // and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    double m[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b),
                    -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    glMultMatrixd(m);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    // Unlike glFrustum, zero or negative plane distances are accepted here; only equal bounds,
    // which would divide by zero, are refused.
    if (l == r || b == t || n == f)
        return gl_set_error(GL_INVALID_VALUE);
    // Each range is scaled to length 2 and centred on zero, with w left at 1 so there is no
    // perspective. For l = 0 and r = 640, x = 0 maps to -1 and x = 640 to 1; z changes sign
    // because the view looks along negative z.
    double m[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                    -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    glMultMatrixd(m);
}
