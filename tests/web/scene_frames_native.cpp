// The native side of the scene frames harness: a double-buffered GLX
// pbuffer with exactly the frame buffer's bits asked for, on the display of
// the run.
#include <stdio.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include "scene_frames.h"

static Display* display;
static GLXPbuffer pbuffer;

bool frames_context_open(int width, int height, int depth_bits, int stencil_bits)
{
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "scene_frames: cannot open the display\n");
        return false;
    }
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                          GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE,
                          depth_bits, GLX_STENCIL_SIZE, stencil_bits, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    GLXFBConfig config = NULL;
    for (int i = 0; i < count && config == NULL; ++i) {
        int depth = 0, stencil = 0, samples = 0, alpha = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        glXGetFBConfigAttrib(display, configs[i], GLX_STENCIL_SIZE, &stencil);
        glXGetFBConfigAttrib(display, configs[i], GLX_SAMPLE_BUFFERS, &samples);
        glXGetFBConfigAttrib(display, configs[i], GLX_ALPHA_SIZE, &alpha);
        if (depth == depth_bits && stencil == stencil_bits && samples == 0 && alpha == 8)
            config = configs[i];
    }
    if (configs != NULL)
        XFree(configs);
    if (config == NULL) {
        fprintf(stderr, "scene_frames: no pbuffer of RGBA 8, depth %d, stencil %d bits\n", depth_bits, stencil_bits);
        return false;
    }
    const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    pbuffer = glXCreatePbuffer(display, config, size);
    GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, NULL, True);
    if (context == NULL || !glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
        fprintf(stderr, "scene_frames: cannot make a context current\n");
        return false;
    }
    return true;
}

// No swap: a software pbuffer's swap is a copy to a window it has not (an X
// error); each frame is read before it, and the scenes clear every frame.
void frames_context_swap()
{
    glFlush();
}

const char* frames_output_folder(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return "";
    }
    return argv[1];
}

void frames_finished(int) {}
