// Windows over SDL2: what each window is on the screen (classes, handles and
// the messages of creation and destruction are in win32/common).
//
// Differences from Windows: one SDL window per top-level window and no child
// windows; the frame is drawn by the window manager, so AdjustWindowRectEx
// uses fixed nominal frame sizes and the layer places the real frame's outer
// corner where the program asked for the outer corner.
#include "layer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL_syswm.h>

// The records keep Windows' sizes on a 64-bit build.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
static_assert(sizeof(DEVMODEA) == 148, "DEVMODEA is 148 bytes");
static_assert(sizeof(void*) != 8 || sizeof(WNDCLASSEXA) == 80, "WNDCLASSEXA is 80 bytes");
static_assert(sizeof(void*) != 8 || sizeof(MSG) == 48, "MSG is 48 bytes");

// The screen that DISPLAY names: "[host]:display[.screen]".
static int display_screen()
{
    const char* name = getenv("DISPLAY");
    const char* colon = name != NULL ? strrchr(name, ':') : NULL;
    const char* dot = colon != NULL ? strchr(colon, '.') : NULL;
    return dot != NULL ? atoi(dot + 1) : 0;
}

// SDL starts its video with no session bus. SDL's uses of the bus here are
// the input method (IBus, fcitx), which the layer does not use since it makes
// its own characters from keys and takes no text input, and holding off the
// screen saver, which the layer does not ask for. Connecting costs every
// start a few milliseconds, and where no bus is named libdbus would try to
// start one (dbus-launch). SDL looks for the bus once, in SDL_Init, so the
// process's environment is put back as it was right after.
static bool init_sdl_without_session_bus()
{
    const char bus_variable[] = "DBUS_SESSION_BUS_ADDRESS";
    const char* bus = getenv(bus_variable);
    char* saved = bus != NULL ? strdup(bus) : NULL;
    setenv(bus_variable, "disabled:", 1);
    bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (saved != NULL)
        setenv(bus_variable, saved, 1);
    else
        unsetenv(bus_variable);
    free(saved);
    return started;
}

bool layer_init_video(const char* class_name)
{
    if (layer.video_ready)
        return true;
    // The window system sees the class name as WM_CLASS.
    if (class_name != NULL && getenv("SDL_VIDEO_X11_WMCLASS") == NULL)
        setenv("SDL_VIDEO_X11_WMCLASS", class_name, 1);
    // The layer makes its own characters from keys and takes no text input,
    // so the X input method that SDL opens needs no compose table: parsing
    // the locale's table would only delay the start.
    if (getenv("XCOMPOSEFILE") == NULL)
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Ctrl+C and kill keep their usual meaning instead of becoming SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Windows captures the mouse only when asked to: moves outside the client
    // area give no message, buttons held or not.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // X11 unless SDL_VIDEODRIVER asks for another driver: SDL would otherwise
    // fall back to drivers that show nothing, and run unseen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SDL lists the displays of every X screen through XRandR, screen 0's
    // first, and puts a window on the first display that holds its position,
    // so on a server of several screens the windows would go to screen 0
    // whatever DISPLAY says. Without XRandR it lists the screen that DISPLAY
    // names alone.
    if (display_screen() != 0)
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    // Windows lets the screen saver start over an ordinary window; SDL would
    // hold it off, over D-Bus and the X screen-saver extension.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!init_sdl_without_session_bus()) {
        const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const char* display = getenv("DISPLAY");
        if (strcmp(driver, "x11") == 0 && (display == NULL || display[0] == '\0'))
            layer_set_error(ERROR_DEVICE_NOT_AVAILABLE,
                            "DISPLAY is not set; run the program in a desktop session, or set DISPLAY to the X "
                            "display to use (e.g. DISPLAY=:0)");
        else if (strcmp(driver, "x11") == 0)
            layer_set_error(ERROR_DEVICE_NOT_AVAILABLE,
                            "cannot open the X display \"%s\"; check that its X server is running and that "
                            "DISPLAY names it",
                            display);
        else
            layer_set_error(ERROR_DEVICE_NOT_AVAILABLE, "cannot start the video driver '%s' (SDL_VIDEODRIVER): %s",
                            driver, SDL_GetError());
        return false;
    }
    SDL_StopTextInput();
    // The X events behind SDL's, to tell real key-ups from made-up ones.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    layer.video_ready = true;
    return true;
}

bool layer_side_start_for_class(const char* class_name)
{
    return layer_init_video(class_name);
}

// The nominal frame of a style: a sizing border of 4, or a thin border of 1,
// and a caption of 19 (and a menu bar of 19).
static RECT frame_of(DWORD style, BOOL menu)
{
    RECT frame = {0, 0, 0, 0};
    int border = 0;
    if (style & WS_THICKFRAME)
        border = 4;
    else if (style & (WS_BORDER | WS_DLGFRAME))
        border = 1;
    frame.left = frame.top = frame.right = frame.bottom = border;
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame.top += 19;
    if (menu)
        frame.top += 19;
    return frame;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD)
{
    if (rect == NULL)
        return FALSE;
    RECT frame = frame_of(style, menu);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

LayerWindow* layer_window_from_sdl_id(Uint32 id)
{
    SDL_Window* sdl = SDL_GetWindowFromID(id);
    if (sdl == NULL)
        return NULL;
    for (LayerWindow& window : layer.windows)
        if (window.used && window.sdl == sdl)
            return &window;
    return NULL;
}

void* layer_sdl_window(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? window->sdl : NULL;
}

bool layer_create_sdl_window(LayerWindow* window, unsigned long visual_id, bool opengl)
{
    if (window->sdl != NULL)
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (opengl)
        flags |= SDL_WINDOW_OPENGL;
    if (window->style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (window->style & WS_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
        if (layer.display_switched)
            flags |= SDL_WINDOW_FULLSCREEN;
    }
    char visual[32] = "";
    if (visual_id != 0)
        snprintf(visual, sizeof visual, "0x%lx", visual_id);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual);
    // The frame's outer corner is placed later, once the frame's size is known.
    window->sdl = SDL_CreateWindow(window->title, window->outer_x, window->outer_y, window->client_width,
                                   window->client_height, flags);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "");
    if (window->sdl == NULL) {
        // On a driver other than X11 (SDL_VIDEODRIVER) the way out is X11.
        const char* driver = SDL_GetCurrentVideoDriver();
        char hint[128] = "";
        if (driver != NULL && strcmp(driver, "x11") != 0)
            snprintf(hint, sizeof hint, "; SDL_VIDEODRIVER is '%s': unset it, or set it to x11", driver);
        layer_set_error(opengl ? ERROR_INVALID_PIXEL_FORMAT : ERROR_NOT_ENOUGH_MEMORY, "cannot create the window: %s%s",
                        SDL_GetError(), hint);
        return false;
    }
    if (layer.display_switched && (window->style & WS_POPUP))
        SDL_SetWindowDisplayMode(window->sdl, &layer.full_screen_mode);
    layer_limit_window_size(window);
    return true;
}

const DWORD layer_side_no_window_error = ERROR_INVALID_PARAMETER;

LayerPlace layer_side_new_window(LayerWindow* window, int x, int y, int width, int height, bool menu)
{
    RECT frame = frame_of(window->style, menu);
    const int use_default = (int)0x80000000;
    window->outer_x = x == use_default ? 0 : x;
    window->outer_y = y == use_default ? 0 : y;
    window->client_width = SDL_max(width - frame.left - frame.right, 1);
    window->client_height = SDL_max(height - frame.top - frame.bottom, 1);
    return {window->outer_x, window->outer_y, window->client_width, window->client_height};
}

// Moves the window so that the window manager's frame has its outer corner
// where the program put the outer corner. Frame sizes come from the window
// manager once it has framed the window, so this waits a little for them.
// True unless the window is known to have no frame: on X11, once the window
// is mapped, a window manager that frames it has made it the child of its
// frame. With no such window manager there are no frame sizes to wait for.
static bool framed_by_window_manager(SDL_Window* sdl)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Window root = 0, parent = 0, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children, &count))
        return true;
    if (children != NULL)
        XFree(children);
    return parent != root;
}

static void place_outer_corner(LayerWindow* window)
{
    if ((window->style & WS_POPUP) || !framed_by_window_manager(window->sdl))
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int tries = 0; tries < 50; ++tries) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0))
            break;
        SDL_Delay(4);
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    if (x != window->outer_x + left || y != window->outer_y + top)
        SDL_SetWindowPosition(window->sdl, window->outer_x + left, window->outer_y + top);
}

BOOL WINAPI ShowWindow(HWND handle, int show_command)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    BOOL was_visible = window->visible;
    if (window->sdl == NULL && !layer_create_sdl_window(window, 0, false))
        return was_visible;
    switch (show_command) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        window->visible = false;
        window->proc(handle, WM_SHOWWINDOW, FALSE, 0);
        return was_visible;
    case SW_MINIMIZE:
        SDL_MinimizeWindow(window->sdl);
        return was_visible;
    case SW_MAXIMIZE:
        SDL_MaximizeWindow(window->sdl);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(window->sdl);
        break;
    default:
        break;
    }
    if (!window->visible) {
        window->proc(handle, WM_SHOWWINDOW, TRUE, 0);
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        place_outer_corner(window);
        window->visible = true;
        window->needs_paint = true;
        layer_activate(window, WA_ACTIVE);
        int width = 0, height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        layer_send_size(window, SIZE_RESTORED, width, height);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        window->proc(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    return was_visible;
}

void layer_side_hide_for_destroy(LayerWindow* window)
{
    if (window->sdl != NULL)
        SDL_HideWindow(window->sdl);
}

void layer_side_destroy(LayerWindow* window)
{
    if (window->sdl != NULL)
        SDL_DestroyWindow(window->sdl);
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL || rect == NULL)
        return FALSE;
    int width = window->client_width, height = window->client_height;
    if (window->sdl != NULL) {
        SDL_GetWindowSize(window->sdl, &width, &height);
        if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED)
            width = height = 0;
    }
    rect->left = rect->top = 0;
    rect->right = width;
    rect->bottom = height;
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL || rect == NULL)
        return FALSE;
    if (window->sdl == NULL) {
        RECT frame = frame_of(window->style, FALSE);
        rect->left = window->outer_x;
        rect->top = window->outer_y;
        rect->right = window->outer_x + frame.left + window->client_width + frame.right;
        rect->bottom = window->outer_y + frame.top + window->client_height + frame.bottom;
        return TRUE;
    }
    int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right);
    rect->left = x - left;
    rect->top = y - top;
    rect->right = x + width + right;
    rect->bottom = y + height + bottom;
    return TRUE;
}

void layer_side_show_title(LayerWindow* window)
{
    if (window->sdl != NULL)
        SDL_SetWindowTitle(window->sdl, window->title);
}

// The window menu's commands besides Close.
void layer_side_system_command(HWND handle, UINT command)
{
    switch (command) {
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        break;
    }
}
