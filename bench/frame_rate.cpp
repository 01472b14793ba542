// Frame rate of one scene in the real shell: renders a fixed number of
// frames and reports frames per second and milliseconds per frame. The scene
// is chosen at build time (one binary per program).
//   frame_rate_<program> [FRAMES]
#include <stdio.h>
#include <stdlib.h>

#include "scene_driver.h"
#include "opengl_pixel_format.h"
#include SCENE_HEADER

const char window_title[] = "frame rate";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(COLOUR_BITS, 16, STENCIL_BITS);
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, NULL};

static LARGE_INTEGER started;
static LARGE_INTEGER ended;

static void on_frame(int pass)
{
    if (pass == 1)
        QueryPerformanceCounter(&started);
    if (pass == scene_script.frames)
        QueryPerformanceCounter(&ended);
}

static void init_scene()
{
    scene_init();
}

// For a scene without a poll hook.
[[maybe_unused]] static void no_poll()
{
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 600;
    if (frames < 2) {
        fprintf(stderr, "usage: %s [FRAMES >= 2]\n", argv[0]);
        return 2;
    }
    scene_script = SceneScript{init_scene, SCENE_POLL, scene_render, frames, NULL, on_frame};
    run_scene();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double seconds = (double)(ended.QuadPart - started.QuadPart) / (double)frequency.QuadPart;
    int timed = frames - 1;
    printf("%s: %d frames in %.3f s: %.1f frames/s, %.3f ms a frame\n", PROGRAM, timed, seconds, timed / seconds,
           1000.0 * seconds / timed);
    return 0;
}
