// The browser side of the scene frames harness: the browser GL on the
// page's canvas; the frames go to /frames in the page's memory file system,
// and window.frames_result says when the run is over (the count of frames
// that failed, or -1 when there is no context).
#include <emscripten.h>
#include <stdio.h>
#include <sys/stat.h>

#include "scene_frames.h"
#include "web_gl.h"

bool frames_context_open(int width, int height, int depth_bits, int stencil_bits)
{
    int context = web_gl_create_context("#canvas", width, height, depth_bits, stencil_bits, true);
    if (context == 0 || !web_gl_make_current(context)) {
        fprintf(stderr, "scene_frames: no context: %s\n", web_gl_error());
        EM_ASM(window.frames_result = -1);
        return false;
    }
    return true;
}

void frames_context_swap()
{
    web_gl_swap_buffers();
}

const char* frames_output_folder(int, char**)
{
    mkdir("/frames", 0755);
    return "/frames";
}

void frames_finished(int failures)
{
    EM_ASM({ window.frames_result = $0; }, failures);
}
