// Start-up, the frame loop and shutdown.
#include <string.h>

#include "frame_stepper.h"
#include "shell.h"
#include "start_up_failure.h"

// The command line sets this before shell_main runs. A failed mode switch clears it, so from then
// on true means the display was switched and the cursor hidden, and both must be undone on the way
// out.
bool full_screen = false;

static const int client_width = 800;
static const int client_height = 600;

// Asks for 800 x 600 at 32 bits per pixel; false when the display can't.
static bool switch_to_full_screen()
{
    DEVMODEA mode;
    memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = client_width;
    mode.dmPelsHeight = client_height;
    mode.dmBitsPerPel = 32;
    // Only the members flagged here are taken as requested; the refresh rate is left to the
    // driver.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// A NULL mode brings back the display settings stored in the registry. ShowCursor keeps a counter,
// so this call must pair with exactly one ShowCursor(FALSE).
static void restore_display()
{
    ChangeDisplaySettingsA(NULL, 0);
    ShowCursor(TRUE);
}

int shell_main(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSEXA window_class;
    window_class.cbSize = sizeof(WNDCLASSEXA);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = shell_window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    window_class.hbrBackground = NULL;
    window_class.lpszMenuName = NULL;
    window_class.lpszClassName = "MyClass";
    window_class.hIconSm = LoadIconA(NULL, IDI_WINLOGO);
    if (!RegisterClassExA(&window_class)) {
        report_start_up_failure("registering the window class (RegisterClassExA)");
        return exit_code_start_up_failed;
    }

    RECT window_rect;
    window_rect.left = 0;
    window_rect.top = 0;
    window_rect.right = client_width;
    window_rect.bottom = client_height;
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD ex_style = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

    if (full_screen) {
        if (!switch_to_full_screen()) {
            report_display_mode_failure(client_width, client_height, 32);
            MessageBoxA(NULL, "Display mode failed", NULL, MB_OK);
            full_screen = false;
        } else {
            ShowCursor(FALSE);
            style = WS_POPUP;
            ex_style = WS_EX_APPWINDOW;
        }
    }

    // Grows the rectangle by the borders and title bar so that the client area stays 800 x 600.
    // Left and top can turn negative, hence the differences passed as width and height; the
    // frameless popup style adds nothing.
    AdjustWindowRectEx(&window_rect, style, FALSE, ex_style);

    // WM_CREATE is handled inside this call and sets up the OpenGL context, so scene_init can
    // already use OpenGL. If that set-up fails the window comes back NULL with the failure already
    // reported, and the flag tested below prevents a second report.
    HWND window = CreateWindowExA(ex_style, "MyClass", window_title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  0, 0, window_rect.right - window_rect.left, window_rect.bottom - window_rect.top,
                                  NULL, NULL, instance, NULL);
    if (window == NULL) {
        if (!start_up_failure_reported)
            report_start_up_failure("creating the window (CreateWindowExA)");
        if (full_screen)
            restore_display();
        return exit_code_start_up_failed;
    }

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    if (scene_hooks.scene_init)
        scene_hooks.scene_init();

    // One frame per pass; at most one message per pass, dispatched after the
    // frame, so its effect shows from the next pass on.
    MSG msg;
    memset(&msg, 0, sizeof msg);
    for (;;) {
        bool removed = PeekMessageA(&msg, window, 0, 0, PM_REMOVE) != 0;
        if (removed && msg.message == WM_QUIT)
            break;
        // The window procedure fills key_state during dispatch, so Escape ends the loop on the
        // pass after its key-down, before another frame is drawn.
        if (key_state[VK_ESCAPE])
            break;
        if (scene_hooks.scene_poll)
            scene_hooks.scene_poll();
        // These two calls must bracket the render: the first may set window_dc to NULL so the
        // scene's own swap presents nothing, and the second presents the chosen stage. Dispatching
        // after both keeps a P key from changing the pause state in mid-frame.
        frame_stepper_begin_frame();
        scene_hooks.scene_render();
        frame_stepper_end_frame();
        if (removed) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    if (scene_hooks.scene_shutdown)
        scene_hooks.scene_shutdown();
    if (full_screen)
        restore_display();
    return (int)msg.wParam;
}
