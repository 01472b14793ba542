// The buffer view: Tab shows the depth or the stencil buffer of each frame in
// place of its colour, and back. Colour is the normal view and costs nothing.
#pragma once

#include "win32.h"

enum BufferView { view_colour, view_depth, view_stencil };

// True while the depth or the stencil buffer is shown.
extern bool buffer_view_shown;

BufferView buffer_view_current();

// Tab key-down in the window procedure: the next view, and its title.
void buffer_view_cycle(HWND window, HDC dc);

// After scene_render while buffer_view_shown: draws the view of the frame
// just rendered into the back buffer and presents it.
void buffer_view_present();

// The two halves of that: reads the buffer on view (colour too) as it stands
// in the back buffer, leaving the GL state as it was; then draws what was read
// over the back buffer, as colours, and presents it on `dc`.
void buffer_view_read();
void buffer_view_draw(HDC dc);

// Between the two, for a depth picture read at a stage of the frame: reads
// the depth buffer as the frame left it, and the picture's greys are then
// scaled to that range, so that the stages of a frame share one grey scale.
// Does nothing outside the depth view.
void buffer_view_scale_to_frame();
