// Runs a program's real scene in the real shell for a fixed number of
// frames, with a script that can hold keys before each pass and look at each
// frame in the back buffer just before it is presented.
#pragma once

#include "frame.h"
#include "shell.h"

struct SceneScript {
    // The scene under test.
    void (*scene_init)();
    void (*scene_poll)();
    void (*scene_render)();
    int frames;                      // then a posted Escape ends the run
    void (*before_poll)(int pass);   // optional; passes count from 1
    void (*on_frame)(int pass);      // optional; the frame is in the back buffer
    const char* name = "scene";      // names the frames kept with SAVE_FRAMES=1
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

// The name of a frame that the test looks at, "<test>_frame_<pass>", and
// that frame kept under it when SAVE_FRAMES is set.
const char* frame_name(int pass);
void keep_looked_at_frame(const Frame& frame, int pass);

// Puts the display's pointer out of the way of the test's windows, where the
// other tests put it, so that no mouse move reaches a scene but the test's own.
void park_pointer_out_of_the_way();

// Runs `script` in a child process of its own (a first run of the shell),
// which saves what it found with `save(path)`; true when the child succeeded
// and `load(path)` then read it back. The file is removed after.
bool run_scene_in_child(const SceneScript& script, const char* path, bool (*save)(const char*),
                        bool (*load)(const char*));
