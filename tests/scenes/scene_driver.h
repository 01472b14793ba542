// Runs a program's real scene in the real shell for a fixed number of
// frames, with a script that can hold keys before each pass and look at each
// frame in the back buffer just before it is presented.
#pragma once

#include "shell.h"

struct SceneScript {
    // The scene under test.
    void (*scene_init)();
    void (*scene_poll)();
    void (*scene_render)();
    int frames;                      // then a posted Escape ends the run
    void (*before_poll)(int pass);   // optional; passes count from 1
    void (*on_frame)(int pass);      // optional; the frame is in the back buffer
};

extern SceneScript scene_script;

// The hooks to put in the test's SceneHooks table.
void driver_init();
void driver_poll();
void driver_render();

// Runs the shell; returns its exit code.
int run_scene();

// Saves the current back buffer as NAME.ppm in the working directory, for a
// person to look at when a probe fails.
void save_failed_frame(const char* name);
