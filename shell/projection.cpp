/*
 * Resets both matrices on each call, so nothing accumulates; the casts keep 800 / 600 at 1.33.
 */
#include "projection.h"

#include "win32.h"

#include <GL/gl.h>
#include <GL/glu.h>

void set_projection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(54.0, (double)width / (double)height, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
