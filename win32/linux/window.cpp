// Window classes and windows over SDL2.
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

LayerState layer;

// The records keep Windows' sizes on a 64-bit build.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
static_assert(sizeof(DEVMODEA) == 148, "DEVMODEA is 148 bytes");
static_assert(sizeof(void*) != 8 || sizeof(WNDCLASSEXA) == 80, "WNDCLASSEXA is 80 bytes");
static_assert(sizeof(void*) != 8 || sizeof(MSG) == 48, "MSG is 48 bytes");

struct LayerClass {
    bool used;
    char name[128];
    WNDPROC proc;
    UINT style;
};

static const int max_classes = 16;
static LayerClass classes[max_classes];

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

HMODULE WINAPI GetModuleHandleA(LPCSTR module_name)
{
    static char instance_marker;
    return module_name == NULL ? (HMODULE)&instance_marker : NULL;
}

// Stock icons and cursors are identified by their resource numbers.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name)
{
    return (HICON)name;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name)
{
    return (HCURSOR)name;
}

static LayerClass* find_class(LPCSTR name)
{
    for (LayerClass& entry : classes)
        if (entry.used && strcasecmp(entry.name, name) == 0)
            return &entry;
    return NULL;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class)
{
    if (window_class == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXA extended = {sizeof(WNDCLASSEXA), window_class->style, window_class->lpfnWndProc,
                            window_class->cbClsExtra, window_class->cbWndExtra, window_class->hInstance,
                            window_class->hIcon, window_class->hCursor, window_class->hbrBackground,
                            window_class->lpszMenuName, window_class->lpszClassName, NULL};
    return RegisterClassExA(&extended);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE)
{
    LayerClass* window_class = class_name ? find_class(class_name) : NULL;
    if (window_class == NULL) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (LayerWindow& window : layer.windows)
        if (window.used && window.window_class == window_class) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    memset(window_class, 0, sizeof *window_class);
    return TRUE;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class)
{
    if (window_class == NULL || window_class->cbSize != sizeof(WNDCLASSEXA) || window_class->lpszClassName == NULL ||
        window_class->lpfnWndProc == NULL || strlen(window_class->lpszClassName) >= sizeof classes[0].name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (find_class(window_class->lpszClassName) != NULL) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    for (int i = 0; i < max_classes; ++i) {
        LayerClass& entry = classes[i];
        if (entry.used)
            continue;
        if (!layer_init_video(window_class->lpszClassName))
            return 0;
        entry.used = true;
        strcpy(entry.name, window_class->lpszClassName);
        entry.proc = window_class->lpfnWndProc;
        entry.style = window_class->style;
        return (ATOM)(0xC000 + i);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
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

LayerWindow* layer_window_from_handle(HWND handle)
{
    for (LayerWindow& window : layer.windows)
        if (window.used && (HWND)&window == handle)
            return &window;
    return NULL;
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

HWND layer_handle(LayerWindow* window)
{
    return (HWND)window;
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
        layer_set_error(opengl ? ERROR_INVALID_PIXEL_FORMAT : ERROR_NOT_ENOUGH_MEMORY, "cannot create the window: %s",
                        SDL_GetError());
        return false;
    }
    if (layer.display_switched && (window->style & WS_POPUP))
        SDL_SetWindowDisplayMode(window->sdl, &layer.full_screen_mode);
    layer_limit_window_size(window);
    return true;
}

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                            int width, int height, HWND, HMENU menu, HINSTANCE, LPVOID)
{
    LayerClass* window_class = class_name ? find_class(class_name) : NULL;
    if (window_class == NULL) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return NULL;
    }
    LayerWindow* window = NULL;
    for (LayerWindow& candidate : layer.windows)
        if (!candidate.used) {
            window = &candidate;
            break;
        }
    if (window == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    memset(window, 0, sizeof *window);
    window->used = true;
    window->window_class = window_class;
    window->proc = window_class->proc;
    window->style = style;
    window->ex_style = ex_style;
    snprintf(window->title, sizeof window->title, "%s", window_name ? window_name : "");
    RECT frame = frame_of(style, menu != NULL);
    const int use_default = (int)0x80000000;
    window->outer_x = x == use_default ? 0 : x;
    window->outer_y = y == use_default ? 0 : y;
    window->client_width = SDL_max(width - frame.left - frame.right, 1);
    window->client_height = SDL_max(height - frame.top - frame.bottom, 1);
    window->sent_size_kind = -1;
    window->dc.window = window;

    HWND handle = layer_handle(window);
    if (!window->proc(handle, WM_NCCREATE, 0, 0) || window->proc(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return NULL;
    }
    // A popup window has its size and place from creation on; an overlapped
    // one hears of them when it is shown.
    if (style & WS_POPUP) {
        layer_send_size(window, SIZE_RESTORED, window->client_width, window->client_height);
        window->proc(handle, WM_MOVE, 0, MAKELPARAM(window->outer_x, window->outer_y));
    }
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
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

void layer_send_size(LayerWindow* window, int kind, int width, int height)
{
    if (kind == SIZE_MINIMIZED)
        width = height = 0;
    if (kind == window->sent_size_kind && width == window->sent_width && height == window->sent_height)
        return;
    window->sent_size_kind = kind;
    window->sent_width = width;
    window->sent_height = height;
    window->proc(layer_handle(window), WM_SIZE, (WPARAM)kind, MAKELPARAM(width, height));
}

BOOL WINAPI UpdateWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    if (window->needs_paint)
        window->proc(handle, WM_PAINT, 0, 0);
    return TRUE;
}

// The window is hidden and loses the activation before it is destroyed;
// afterwards a window of the same class can be made again.
BOOL WINAPI DestroyWindow(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (window->sdl != NULL)
        SDL_HideWindow(window->sdl);
    window->visible = false;
    layer_deactivate(window);
    window->proc(handle, WM_DESTROY, 0, 0);
    window->proc(handle, WM_NCDESTROY, 0, 0);
    if (layer.current_context != NULL && layer.current_context->window == window)
        wglMakeCurrent(NULL, NULL);
    layer_forget_window(window);
    if (window->sdl != NULL)
        SDL_DestroyWindow(window->sdl);
    // Messages still queued for the window go with it.
    for (std::deque<MSG>* queue : {&layer.posted, &layer.input})
        for (auto it = queue->begin(); it != queue->end();)
            it = it->hwnd == handle ? queue->erase(it) : it + 1;
    memset(window, 0, sizeof *window);
    return TRUE;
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

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return FALSE;
    snprintf(window->title, sizeof window->title, "%s", text ? text : "");
    if (window->sdl != NULL)
        SDL_SetWindowTitle(window->sdl, window->title);
    return TRUE;
}

HDC WINAPI GetDC(HWND handle)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? (HDC)&window->dc : NULL;
}

// One device context per window that lasts as long as the window, as with
// CS_OWNDC: releasing it changes nothing.
int WINAPI ReleaseDC(HWND handle, HDC dc)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (dc == NULL || layer_dc_from_handle(dc) == NULL || (window != NULL && (HDC)&window->dc != dc))
        return 0;
    return 1;
}

LayerDc* layer_dc_from_handle(HDC dc)
{
    for (LayerWindow& window : layer.windows)
        if (window.used && (HDC)&window.dc == dc)
            return &window.dc;
    return NULL;
}

HWND WINAPI WindowFromDC(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    return layer_dc ? layer_handle(layer_dc->window) : NULL;
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    LayerWindow* window = layer_window_from_handle(handle);
    return window ? window->proc(handle, message, wparam, lparam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT:
        window->needs_paint = false;
        return 0;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks to close; the other system keys would open the window
        // menu, which these windows do not have.
        if (wparam == VK_F4 && (lparam & (1 << 29)))
            layer_post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            return SendMessageA(handle, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(handle, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(handle, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(handle, SW_RESTORE);
            return 0;
        }
        return 0;
    }
    return 0;
}
