// The browser's GLU subset (web/gl/), with GLU 1.3's types, constants and
// prototypes for what the programs call.
// Implemented: gluPerspective, gluLookAt, gluOrtho2D, gluScaleImage,
//   gluBuild2DMipmaps, gluErrorString, and quadrics: gluNewQuadric,
//   gluDeleteQuadric, gluQuadricDrawStyle (GLU_FILL only draws),
//   gluQuadricNormals, gluQuadricOrientation, gluQuadricTexture and gluSphere.
// Not implemented: the other quadrics, NURBS, tessellation, gluProject and
//   gluUnProject, 1D mipmaps.
#pragma once

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GLU_SMOOTH 100000
#define GLU_FLAT 100001
#define GLU_NONE 100002
#define GLU_POINT 100010
#define GLU_LINE 100011
#define GLU_FILL 100012
#define GLU_SILHOUETTE 100013
#define GLU_OUTSIDE 100020
#define GLU_INSIDE 100021
#define GLU_INVALID_ENUM 100900
#define GLU_INVALID_VALUE 100901
#define GLU_OUT_OF_MEMORY 100902
#define GLU_INVALID_OPERATION 100904

typedef struct GLUquadric GLUquadric;
typedef GLUquadric GLUquadricObj;

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble near_z, GLdouble far_z);
void gluLookAt(GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble centre_x, GLdouble centre_y,
               GLdouble centre_z, GLdouble up_x, GLdouble up_y, GLdouble up_z);
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
GLint gluScaleImage(GLenum format, GLint width_in, GLint height_in, GLenum type_in, const void* data_in,
                    GLint width_out, GLint height_out, GLenum type_out, void* data_out);
GLint gluBuild2DMipmaps(GLenum target, GLint internal_format, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data);
const GLubyte* gluErrorString(GLenum error);

GLUquadric* gluNewQuadric(void);
void gluDeleteQuadric(GLUquadric* quadric);
void gluQuadricDrawStyle(GLUquadric* quadric, GLenum style);
void gluQuadricNormals(GLUquadric* quadric, GLenum normals);
void gluQuadricOrientation(GLUquadric* quadric, GLenum orientation);
void gluQuadricTexture(GLUquadric* quadric, GLboolean texture);
void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);

#ifdef __cplusplus
}
#endif
