/*
 * Keeps the name last returned by the scene's hook, so later title updates needn't ask the scene
 * again.
 */
#include "experiments.h"

#include "frame_stepper.h"
#include "shell.h"

static const char* chosen_name = NULL;

const char* experiment_name()
{
    return chosen_name;
}

void experiment_key(HWND window, bool back)
{
    if (scene_hooks.scene_experiment == NULL)
        return;
    chosen_name = scene_hooks.scene_experiment(back ? -1 : 1);
    frame_stepper_set_title(window);
}
