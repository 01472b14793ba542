// The references' own GL context: a fresh GLX context for each reference,
// made on a display connection of the test's own and current on an
// off-screen pbuffer with the frame buffer format of the scene's context.
// Nothing the scene set reaches it, and the scene's own buffers are left as
// they were. GLX is used directly, not through the Win32 layer, so that the
// references share no code with what they test.
#include "reference_gl.h"

#include <stdio.h>
#include <stdlib.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include "check.h"

// The scene's frame buffer as the references must copy it.
struct BufferFormat {
    int red, green, blue, alpha, depth, stencil;
    int width, height;
    bool double_buffered;
};

static Display* own_display;
static GLXFBConfig own_config;
static GLXPbuffer own_pbuffer;
static BufferFormat own_format;
static GLXContext own_context;

// The scene's context, made current again by reference_end.
static Display* scene_display;
static GLXDrawable scene_draw, scene_read;
static GLXContext scene_context;

static void give_up(const char* why)
{
    fprintf(stderr, "reference context: %s\n", why);
    exit(1);
}

static bool same_format(const BufferFormat& a, const BufferFormat& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha && a.depth == b.depth &&
           a.stencil == b.stencil && a.width == b.width && a.height == b.height &&
           a.double_buffered == b.double_buffered;
}

static BufferFormat scene_format()
{
    BufferFormat f;
    GLint viewport[4] = {0, 0, 0, 0}, value = 0;
    glGetIntegerv(GL_RED_BITS, &f.red);
    glGetIntegerv(GL_GREEN_BITS, &f.green);
    glGetIntegerv(GL_BLUE_BITS, &f.blue);
    glGetIntegerv(GL_ALPHA_BITS, &f.alpha);
    glGetIntegerv(GL_DEPTH_BITS, &f.depth);
    glGetIntegerv(GL_STENCIL_BITS, &f.stencil);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DOUBLEBUFFER, &value);
    f.width = viewport[2];
    f.height = viewport[3];
    f.double_buffered = value != 0;
    return f;
}

static int attribute(GLXFBConfig config, int name)
{
    int value = -1;
    glXGetFBConfigAttrib(own_display, config, name, &value);
    return value;
}

// A pbuffer configuration with exactly the scene's bits and no multisampling:
// rounding of colours and depths is then the scene's.
static GLXFBConfig matching_config(const BufferFormat& f)
{
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER,
                          f.double_buffered ? True : False, GLX_RED_SIZE, f.red, GLX_GREEN_SIZE, f.green,
                          GLX_BLUE_SIZE, f.blue, GLX_ALPHA_SIZE, f.alpha, GLX_DEPTH_SIZE, f.depth, GLX_STENCIL_SIZE,
                          f.stencil, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(own_display, DefaultScreen(own_display), wanted, &count);
    GLXFBConfig found = NULL;
    for (int i = 0; i < count && found == NULL; ++i) {
        GLXFBConfig c = configs[i];
        if (attribute(c, GLX_RED_SIZE) == f.red && attribute(c, GLX_GREEN_SIZE) == f.green &&
            attribute(c, GLX_BLUE_SIZE) == f.blue && attribute(c, GLX_ALPHA_SIZE) == f.alpha &&
            attribute(c, GLX_DEPTH_SIZE) == f.depth && attribute(c, GLX_STENCIL_SIZE) == f.stencil &&
            attribute(c, GLX_SAMPLE_BUFFERS) == 0)
            found = c;
    }
    if (configs != NULL)
        XFree(configs);
    return found;
}

void reference_begin()
{
    scene_context = glXGetCurrentContext();
    if (scene_context == NULL)
        give_up("the scene has no current GLX context");
    scene_display = glXGetCurrentDisplay();
    scene_draw = glXGetCurrentDrawable();
    scene_read = glXGetCurrentReadDrawable();
    BufferFormat format = scene_format();
    if (own_display == NULL) {
        own_display = XOpenDisplay(NULL);
        if (own_display == NULL)
            give_up("cannot open the display");
    }
    if (own_pbuffer == 0 || !same_format(format, own_format)) {
        if (own_pbuffer != 0)
            glXDestroyPbuffer(own_display, own_pbuffer);
        own_config = matching_config(format);
        if (own_config == NULL) {
            fprintf(stderr, "reference context: no pbuffer of %d-%d-%d-%d colour, %d depth, %d stencil bits\n",
                    format.red, format.green, format.blue, format.alpha, format.depth, format.stencil);
            exit(1);
        }
        const int size[] = {GLX_PBUFFER_WIDTH, format.width, GLX_PBUFFER_HEIGHT, format.height, None};
        own_pbuffer = glXCreatePbuffer(own_display, own_config, size);
        own_format = format;
    }
    own_context = glXCreateNewContext(own_display, own_config, GLX_RGBA_TYPE, NULL, True);
    if (own_context == NULL || !glXMakeContextCurrent(own_display, own_pbuffer, own_pbuffer, own_context))
        give_up("cannot make a context of its own current");
}

void reference_end()
{
    GLenum error = glGetError();
    CHECK_MSG(error == GL_NO_ERROR, "GL error 0x%x in a reference", error);
    if (!glXMakeContextCurrent(scene_display, scene_draw, scene_read, scene_context))
        give_up("cannot make the scene's context current again");
    glXDestroyContext(own_display, own_context);
    own_context = NULL;
}
