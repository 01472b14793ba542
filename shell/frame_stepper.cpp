// The frame stepper. While a stage before the last is chosen, the scene is
// handed no device context (window_dc is NULL), so its own SwapBuffers
// presents nothing; at the chosen stage's mark the buffer on view is read,
// and after the frame the shell draws what was read and presents it, a depth
// picture in the grey scale of the whole frame. The whole frame (the last
// stage) is shown as it is without the stepper.
#include "frame_stepper.h"

#include <stdio.h>
#include <string.h>

#include "buffer_view.h"
#include "experiments.h"
#include "shell.h"

// The stage shown, from 1; 0 for the last, the whole frame, which is where a
// pause starts, whatever the number of stages.
static int chosen_stage = 0;
// The number of stages, and each one's name, as the latest paused frame
// marked them.
static int stage_count = 0;
static const char* stage_names[16];
static int marks_in_frame = 0;
static bool stage_read = false;

static HWND stepper_window;
static HDC stepper_dc;
static char title[512];
static char title_set[sizeof title];

void frame_stage_end(const char* name)
{
    if (!animation_paused)
        return;
    ++marks_in_frame;
    if (marks_in_frame <= (int)(sizeof stage_names / sizeof stage_names[0]))
        stage_names[marks_in_frame - 1] = name;
    if (marks_in_frame == chosen_stage) {
        buffer_view_read();
        stage_read = true;
    }
}

static int shown_stage()
{
    return chosen_stage != 0 ? chosen_stage : stage_count;
}

void frame_stepper_set_title(HWND window)
{
    size_t used = (size_t)snprintf(title, sizeof title, "%s", window_title);
    if (experiment_name() != NULL && used < sizeof title)
        used += (size_t)snprintf(title + used, sizeof title - used, " [try: %s]", experiment_name());
    if (animation_paused && stage_count > 0 && used < sizeof title) {
        int stage = shown_stage();
        const char* name = stage <= (int)(sizeof stage_names / sizeof stage_names[0]) ? stage_names[stage - 1] : "";
        used += (size_t)snprintf(title + used, sizeof title - used, " [stage %d/%d: %s]", stage, stage_count,
                                 name != NULL ? name : "");
    }
    BufferView view = buffer_view_current();
    if (view != view_colour && used < sizeof title)
        snprintf(title + used, sizeof title - used, " [%s]", view == view_depth ? "depth" : "stencil");
    if (strcmp(title_set, title) != 0) {
        SetWindowTextA(window, title);
        memcpy(title_set, title, sizeof title);
    }
}

void frame_stepper_key(HWND window, HDC dc, WPARAM key)
{
    stepper_window = window;
    stepper_dc = dc;
    if (key == 'P') {
        animation_paused = !animation_paused;
        chosen_stage = 0;
        stage_count = 0;
        frame_stepper_set_title(window);
    } else if (!animation_paused || stage_count == 0) {
        return;
    } else if (key == VK_LEFT) {
        int stage = shown_stage();
        chosen_stage = stage > 1 ? stage - 1 : 1;
    } else if (key == VK_RIGHT) {
        if (chosen_stage != 0 && chosen_stage + 1 < stage_count)
            ++chosen_stage;
        else
            chosen_stage = 0;
    }
}

void frame_stepper_begin_frame()
{
    if (!animation_paused)
        return;
    marks_in_frame = 0;
    stage_read = false;
    if (chosen_stage != 0)
        window_dc = NULL;
}

void frame_stepper_end_frame()
{
    if (!animation_paused) {
        if (buffer_view_shown)
            buffer_view_present();
        return;
    }
    stage_count = marks_in_frame;
    if (chosen_stage >= stage_count)
        chosen_stage = 0;
    if (stage_read) {
        buffer_view_scale_to_frame();
        buffer_view_draw(stepper_dc);
    } else if (buffer_view_shown)
        buffer_view_present();
    window_dc = buffer_view_shown ? NULL : stepper_dc;
    frame_stepper_set_title(stepper_window);
}
