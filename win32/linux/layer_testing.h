// Linux-only hooks of the Win32 layer for the project's tests. Nothing here
// exists on Windows; programs never include it.
#pragma once

#include "win32.h"

// Called by SwapBuffers just before it presents, with the back buffer still
// holding the frame (and the context current). NULL removes the hook.
void layer_set_before_swap(void (*hook)(HDC dc));

// The number of SwapBuffers calls so far, presented or not.
int layer_swap_count();

// The X window behind a window handle (0 before it is made), and the
// layer's X connection (NULL before the first window class), for tests that
// send X events at the program's windows.
unsigned long layer_x_window(HWND window);
struct _XDisplay* layer_x_display();
