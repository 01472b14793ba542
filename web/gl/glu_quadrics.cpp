// GLU quadrics: the sphere, as quad strips from the +z pole to the -z pole,
// `slices` around the z axis and `stacks` along it.
#include <GL/glu.h>
#include <math.h>
#include <stdlib.h>

struct GLUquadric {
    GLenum draw_style, normals, orientation;
    GLboolean texture;
};

GLUquadric* gluNewQuadric()
{
    GLUquadric* q = (GLUquadric*)malloc(sizeof(GLUquadric));
    if (q != NULL)
        *q = GLUquadric{GLU_FILL, GLU_SMOOTH, GLU_OUTSIDE, GL_FALSE};
    return q;
}

void gluDeleteQuadric(GLUquadric* quadric)
{
    free(quadric);
}

void gluQuadricDrawStyle(GLUquadric* quadric, GLenum style)
{
    quadric->draw_style = style;
}

void gluQuadricNormals(GLUquadric* quadric, GLenum normals)
{
    quadric->normals = normals;
}

void gluQuadricOrientation(GLUquadric* quadric, GLenum orientation)
{
    quadric->orientation = orientation;
}

void gluQuadricTexture(GLUquadric* quadric, GLboolean texture)
{
    quadric->texture = texture;
}

// Only GLU_FILL draws; texture coordinates run s around from 0 and t from 1 at
// the +z pole to 0 at the -z pole. Inside orientation flips the normals and
// the winding.
void gluSphere(GLUquadric* q, GLdouble radius, GLint slices, GLint stacks)
{
    if (q == NULL || slices < 2 || stacks < 1 || radius < 0.0 || q->draw_style != GLU_FILL)
        return;
    double sign = q->orientation == GLU_INSIDE ? -1.0 : 1.0;
    for (int i = 0; i < stacks; ++i) {
        double phi[2] = {M_PI * i / stacks, M_PI * (i + 1) / stacks};
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j) {
            double theta = 2.0 * M_PI * (j == slices ? 0 : j) / slices;
            for (int k = 0; k < 2; ++k) {
                int row = q->orientation == GLU_INSIDE ? 1 - k : k;
                double x = sin(phi[row]) * cos(theta), y = sin(phi[row]) * sin(theta), z = cos(phi[row]);
                if (q->normals != GLU_NONE)
                    glNormal3f((float)(sign * x), (float)(sign * y), (float)(sign * z));
                if (q->texture)
                    glTexCoord2f((float)j / slices, (float)(1.0 - (double)(i + row) / stacks));
                glVertex3f((float)(x * radius), (float)(y * radius), (float)(z * radius));
            }
        }
        glEnd();
    }
}
