/*
 * Steps a scene through the shell: driver_poll raises the pass counter and runs the script's hook
 * and the scene's poll, and the swap hook then gives on_frame the same pass number. scene_script
 * must be filled before run_scene, since driver_init calls through it. The counter is not reset,
 * so a second counted run needs a process of its own, as run_scene_in_child provides.
 */
#include "scene_driver.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame.h"
#include "frame_compare.h"
#include "layer_testing.h"

SceneScript scene_script;

static int pass;
// Kept from the start: window_dc is NULL while a buffer view is shown.
static HWND window;

static void before_swap(HDC)
{
    // Frames are still swapped while the Escape takes effect; the script does not see them.
    if (pass > scene_script.frames)
        return;
    if (scene_script.on_frame)
        scene_script.on_frame(pass);
}

void driver_init()
{
    layer_set_before_swap(before_swap);
    window = WindowFromDC(window_dc);
    scene_script.scene_init();
}

void driver_poll()
{
    ++pass;
    if (pass <= scene_script.frames && scene_script.before_poll)
        scene_script.before_poll(pass);
    // The key-down is removed in the next pass; the loop ends in the one after.
    if (pass == scene_script.frames)
        PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    scene_script.scene_poll();
}

void driver_render()
{
    scene_script.scene_render();
}

int run_scene()
{
    return shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
}

void save_failed_frame(const char* name)
{
    char path[256];
    snprintf(path, sizeof path, "%s.ppm", name);
    if (save_frame(read_back_buffer(), path))
        fprintf(stderr, "    frame saved as %s\n", path);
    else
        fprintf(stderr, "    cannot write %s\n", path);
}

const char* frame_name(int pass)
{
    // The next call overwrites this buffer, so a caller that needs the name for longer must copy
    // it.
    static char name[128];
    snprintf(name, sizeof name, "%s_frame_%d", scene_script.name, pass);
    return name;
}

void keep_looked_at_frame(const Frame& frame, int pass)
{
    keep_frame(frame, frame_name(pass));
}

bool run_scene_in_child(const SceneScript& script, const char* path, bool (*save)(const char*),
                        bool (*load)(const char*))
{
    pid_t child = fork();
    if (child == 0) {
        scene_script = script;
        run_scene();
        // _exit skips the exit handlers and buffered output inherited from the parent. Results
        // travel through the file because the child's memory is its own.
        _exit(save(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && load(path);
    remove(path);
    return ok;
}

// X11's headers define macros such as None and Bool: keep them last.
#include <X11/Xlib.h>

void park_pointer_out_of_the_way()
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL)
        return;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 1270, 1010);
    // Closing also sends the queued pointer move to the server.
    XCloseDisplay(display);
}
