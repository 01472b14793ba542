// The cursor and display modes.
//
// Differences from Windows: a display mode is checked against the modes the display offers and is put
// in force by SDL when a full-screen (WS_POPUP) window is shown. The desktop's mode comes back when the
// program leaves its mode or ends, whichever way, through a watcher process (display_watcher.cpp).
#include "layer.h"

#include <stdio.h>
#include <string.h>

#include <SDL_syswm.h>

#include "display_watcher.h"

int WINAPI ShowCursor(BOOL show)
{
    layer.cursor_count += show ? 1 : -1;
    if (layer.video_ready)
        SDL_ShowCursor(layer.cursor_count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return layer.cursor_count;
}

// Each of the display's modes is offered at 32, 16 and 8 bits per pixel, in
// that order, as Windows' drivers (and Wine) list them; the GL visuals stay
// those of the X screen whatever depth is asked for.
static const DWORD mode_depths[] = {32, 16, 8};
static const int depth_count = 3;

// The depth of the mode in force, as the program asked for it.
static DWORD switched_bits = 32;

static bool mode_matches(const SDL_DisplayMode& mode, DWORD fields, const DEVMODEA& wanted)
{
    if ((fields & DM_PELSWIDTH) && mode.w != (int)wanted.dmPelsWidth)
        return false;
    if ((fields & DM_PELSHEIGHT) && mode.h != (int)wanted.dmPelsHeight)
        return false;
    if ((fields & DM_DISPLAYFREQUENCY) && wanted.dmDisplayFrequency > 1 && mode.refresh_rate != 0 &&
        mode.refresh_rate != (int)wanted.dmDisplayFrequency)
        return false;
    return true;
}

static bool depth_offered(DWORD bits)
{
    for (DWORD depth : mode_depths)
        if (depth == bits)
            return true;
    return false;
}

// SDL's mode requests reach the X server before the watcher's.
static void flush_x_requests(SDL_Window* sdl)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (mode == NULL) {
        // Back to the stored mode: full-screen windows leave full screen.
        if (layer.display_switched) {
            layer.display_switched = false;
            for (LayerWindow& window : layer.windows)
                if (window.used && window.sdl != NULL && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN)) {
                    SDL_SetWindowFullscreen(window.sdl, 0);
                    flush_x_requests(window.sdl);
                }
            layer_unwatch_display();
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The record must reach at least dmDisplayFrequency.
    if (mode->dmSize < 124)
        return DISP_CHANGE_BADMODE;
    if (!layer_init_video(NULL))
        return DISP_CHANGE_FAILED;
    if ((mode->dmFields & DM_BITSPERPEL) && !depth_offered(mode->dmBitsPerPel))
        return DISP_CHANGE_BADMODE;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode candidate;
        if (SDL_GetDisplayMode(0, i, &candidate) != 0 || !mode_matches(candidate, mode->dmFields, *mode))
            continue;
        // CDS_TEST only asks; CDS_RESET puts a mode in force even when it is
        // the one in force already, which changes nothing here.
        if (flags & CDS_TEST)
            return DISP_CHANGE_SUCCESSFUL;
        // The watcher notes the desktop's mode before SDL changes it.
        layer_watch_display();
        layer.display_switched = true;
        layer.full_screen_mode = candidate;
        switched_bits = (mode->dmFields & DM_BITSPERPEL) ? mode->dmBitsPerPel : 32;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}

static void describe_mode(const SDL_DisplayMode& mode, DWORD bits, bool current, DEVMODEA* record)
{
    WORD size = record->dmSize;
    memset(record, 0, sizeof *record);
    record->dmSize = size;
    record->dmSpecVersion = 0x0401;
    snprintf((char*)record->dmDeviceName, sizeof record->dmDeviceName, "%s", SDL_GetCurrentVideoDriver());
    record->dmPelsWidth = (DWORD)mode.w;
    record->dmPelsHeight = (DWORD)mode.h;
    record->dmBitsPerPel = bits;
    record->dmDisplayFrequency = (DWORD)mode.refresh_rate;
    const DWORD dm_position = 0x00000020, dm_displayorientation = 0x00000080;
    record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | dm_displayorientation;
    if (current)
        record->dmFields |= dm_position | DM_DISPLAYFREQUENCY;
    else if (mode.refresh_rate != 0)
        record->dmFields |= DM_DISPLAYFREQUENCY;
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR device_name, DWORD mode_number, DEVMODEA* mode)
{
    if (mode == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (device_name != NULL && strcmp(device_name, "\\\\.\\DISPLAY1") != 0)
        return FALSE;
    if (!layer_init_video(NULL))
        return FALSE;
    SDL_DisplayMode found;
    if (mode_number == ENUM_CURRENT_SETTINGS || mode_number == ENUM_REGISTRY_SETTINGS) {
        bool switched = mode_number == ENUM_CURRENT_SETTINGS && layer.display_switched;
        if (switched)
            found = layer.full_screen_mode;
        else if (SDL_GetDesktopDisplayMode(0, &found) != 0)
            return FALSE;
        describe_mode(found, switched ? switched_bits : 32, true, mode);
        return TRUE;
    }
    int count = SDL_GetNumDisplayModes(0);
    if (mode_number >= (DWORD)count * depth_count ||
        SDL_GetDisplayMode(0, (int)(mode_number / depth_count), &found) != 0) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    describe_mode(found, mode_depths[mode_number % depth_count], false, mode);
    return TRUE;
}
