// The frame stepper. P pauses the animation and resumes it; while paused the
// frame is still drawn every pass, and Left and Right choose one of its
// stages: the window then shows the buffers as they stood just after that
// stage, the depth in the grey scale of the whole frame. A scene marks the
// end of each stage of its frame with frame_stage_end, the last mark just
// before it presents; the last stage is the whole frame. Unpaused, a mark
// does nothing and the frame is as ever.
#pragma once

#include "win32.h"

// True while paused (advance_spin_angle then leaves the angle as it is).
inline bool animation_paused = false;

// The end of a stage of the frame, named in a few words of the technique.
void frame_stage_end(const char* name);

// Key-down of P, Left or Right (not auto-repeats) in the window procedure;
// other keys are left alone. `dc` presents the stages the shell draws.
void frame_stepper_key(HWND window, HDC dc, WPARAM key);

// Around scene_render in every pass of the frame loop; the end presents the
// chosen stage, or the buffer view of the whole frame.
void frame_stepper_begin_frame();
void frame_stepper_end_frame();

// The window title for the current experiment, stage and buffer view.
void frame_stepper_set_title(HWND window);
