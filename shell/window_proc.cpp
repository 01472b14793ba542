// The window procedure of "MyClass": context set-up on creation, viewport and
// projection on resize, the key table, mouse moves, and the close step.
#include "shell.h"

#include "buffer_view.h"
#include "experiments.h"
#include "frame_stepper.h"
#include "projection.h"

#include <GL/gl.h>

unsigned char key_state[256];
HDC window_dc;

// The procedure's own copy of the device context, used by the close step.
static HDC device_context;
static HGLRC gl_context;

bool setup_pixel_format(HDC dc)
{
    int format = ChoosePixelFormat(dc, &pixel_format_desc);
    if (format == 0) {
        report_start_up_failure("choosing the pixel format (ChoosePixelFormat)");
        return false;
    }
    if (!SetPixelFormat(dc, format, &pixel_format_desc)) {
        report_start_up_failure("setting the pixel format (SetPixelFormat)");
        return false;
    }
    return true;
}

// Each step of the context set-up is checked; a failure ends the window's
// creation, so that nothing draws without a context.
static bool set_up_context(HWND window)
{
    device_context = GetDC(window);
    window_dc = device_context;
    if (device_context == NULL) {
        report_start_up_failure("getting the window's device context (GetDC)");
        return false;
    }
    if (!setup_pixel_format(device_context))
        return false;
    gl_context = wglCreateContext(device_context);
    if (gl_context == NULL) {
        report_start_up_failure("creating the OpenGL context (wglCreateContext)");
        return false;
    }
    if (!wglMakeCurrent(device_context, gl_context)) {
        report_start_up_failure("making the OpenGL context current (wglMakeCurrent)");
        wglDeleteContext(gl_context);
        gl_context = NULL;
        return false;
    }
    return true;
}

static void resize_viewport(LPARAM lparam)
{
    int width = LOWORD(lparam);
    int height = HIWORD(lparam);
    if (height == 0)
        height = 1;
    set_projection(width, height);
}

LRESULT CALLBACK shell_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        return set_up_context(window) ? 0 : -1;
    case WM_SIZE:
        resize_viewport(lparam);
        return 0;
    case WM_CLOSE:
        // The window is left standing (no default handling): it stays on the
        // screen, showing the last frame, until the process ends.
        wglMakeCurrent(device_context, NULL);
        wglDeleteContext(gl_context);
        PostQuitMessage(0);
        return 0;
    // Codes outside the table (posted by a program, say) are ignored.
    case WM_KEYDOWN:
        if (wparam < sizeof key_state)
            key_state[wparam] = 1;
        // Tab cycles the buffer view, P pauses and resumes, Left and Right
        // step through the frame, E and Shift+E choose an experiment; their
        // auto-repeats (bit 30 set) do nothing.
        if (lparam & (1 << 30))
            return 0;
        if (wparam == VK_TAB)
            buffer_view_cycle(window, device_context);
        else if (wparam == 'P' || wparam == VK_LEFT || wparam == VK_RIGHT)
            frame_stepper_key(window, device_context, wparam);
        else if (wparam == 'E')
            experiment_key(window, key_state[VK_SHIFT] != 0);
        return 0;
    case WM_KEYUP:
        if (wparam < sizeof key_state)
            key_state[wparam] = 0;
        return 0;
    case WM_MOUSEMOVE:
        if (scene_hooks.scene_mouse_move == NULL)
            break;
        scene_hooks.scene_mouse_move(LOWORD(lparam), HIWORD(lparam));
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
