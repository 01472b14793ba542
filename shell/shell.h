// The application shell: process entry, window, rendering context, key table
// and frame loop, shared by every program. A program supplies its title, its
// pixel format and its table of scene hooks; the shell skips missing hooks.
#pragma once

#include "win32.h"

struct SceneHooks {
    void (*scene_init)();                      // once, before the frame loop
    void (*scene_poll)();                      // every pass, before scene_render
    void (*scene_render)();                    // every pass; draws and presents a frame
    void (*scene_mouse_move)(int x, int y);    // every dispatched mouse move
    void (*scene_shutdown)();                  // once, after the frame loop
    // E (step 1) and Shift+E (-1): moves the scene's choice of experiment
    // and returns the chosen one's name, NULL for none (experiments.h).
    const char* (*scene_experiment)(int step);
};

// Supplied by each program's entry file.
extern const char window_title[];
extern const PIXELFORMATDESCRIPTOR pixel_format_desc;
extern const SceneHooks scene_hooks;

// Owned by the shell, alive for the whole process.
extern unsigned char key_state[256];
extern HDC window_dc;
extern bool full_screen;

int shell_main(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command);
LRESULT CALLBACK shell_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// False (reported) when no format could be chosen or set.
bool setup_pixel_format(HDC device_context);

// The exit code after a failed start-up, which is reported on stderr and in a
// message box: the program's name, the platform's reason, then the failed
// call and its error code.
const int exit_code_start_up_failed = 1;
void report_start_up_failure(const char* step);
extern bool start_up_failure_reported;
