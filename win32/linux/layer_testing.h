// Linux-only hooks of the Win32 layer for the project's tests. Nothing here
// exists on Windows; programs never include it.
#pragma once

#include "win32.h"

// Called by SwapBuffers just before it presents, with the back buffer still
// holding the frame (and the context current). NULL removes the hook.
void layer_set_before_swap(void (*hook)(HDC dc));

// The number of SwapBuffers calls so far, presented or not.
int layer_swap_count();

// The SDL window behind a window handle, for tests that push SDL events at it
// (returned as void* so that this header needs no SDL).
void* layer_sdl_window(HWND window);
