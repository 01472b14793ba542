// The cursor and display modes.
//
// Differences from Windows: a display mode is checked against the modes the display (its first
// RandR output in use) offers, and is put in force when a full-screen (WS_POPUP) window is shown. The
// desktop's mode comes back when the program leaves its mode or ends, whichever way, through a
// watcher process (display_watcher.cpp).
#include "layer.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include "display_watcher.h"

// An empty cursor, for a cursor hidden by ShowCursor.
static Cursor blank_cursor()
{
    static Cursor cursor = None;
    if (cursor == None) {
        char bits[1] = {0};
        Pixmap pixmap = XCreateBitmapFromData(layer.display, layer.root, bits, 1, 1);
        XColor black = {};
        cursor = XCreatePixmapCursor(layer.display, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(layer.display, pixmap);
    }
    return cursor;
}

int WINAPI ShowCursor(BOOL show)
{
    layer.cursor_count += show ? 1 : -1;
    if (layer.video_ready) {
        for (LayerWindow& window : layer.windows) {
            if (!window.used || window.xid == 0)
                continue;
            if (layer.cursor_count >= 0)
                XUndefineCursor(layer.display, window.xid);
            else
                XDefineCursor(layer.display, window.xid, blank_cursor());
        }
        XFlush(layer.display);
    }
    return layer.cursor_count;
}

// Each of the display's modes is offered at 32, 16 and 8 bits per pixel, in
// that order, as Windows' drivers (and Wine) list them; the GL visuals stay
// those of the X screen whatever depth is asked for.
static const DWORD mode_depths[] = {32, 16, 8};
static const int depth_count = 3;

// The depth of the mode in force, as the program asked for it.
static DWORD switched_bits = 32;

// The display's modes, largest first (then the fastest), each once; and the
// desktop's, as it was when the modes were first read.
static std::vector<LayerMode> modes;
static LayerMode desktop_mode;
static bool modes_read;
// The CRTC that shows the display, and its output.
static RRCrtc display_crtc;
static RROutput display_output;

static int refresh_of(const XRRModeInfo& info)
{
    if (info.hTotal == 0 || info.vTotal == 0)
        return 0;
    return (int)lround((double)info.dotClock / ((double)info.hTotal * (double)info.vTotal));
}

static bool larger_first(const LayerMode& a, const LayerMode& b)
{
    if (a.width != b.width)
        return a.width > b.width;
    if (a.height != b.height)
        return a.height > b.height;
    return a.refresh > b.refresh;
}

static bool same_mode(const LayerMode& a, const LayerMode& b)
{
    return a.width == b.width && a.height == b.height && a.refresh == b.refresh;
}

// Reads the modes of the first output that a CRTC shows; without RandR, the
// screen's size is the one mode.
static void read_modes()
{
    if (modes_read)
        return;
    modes_read = true;
    desktop_mode = {DisplayWidth(layer.display, layer.screen), DisplayHeight(layer.display, layer.screen), 0, 0};
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    XRRScreenResources* resources = NULL;
    if (XRRQueryExtension(layer.display, &event_base, &error_base) &&
        XRRQueryVersion(layer.display, &major, &minor) && major * 100 + minor >= 102)
        resources = XRRGetScreenResourcesCurrent(layer.display, layer.root);
    for (int i = 0; resources != NULL && i < resources->ncrtc && display_crtc == 0; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(layer.display, resources, resources->crtcs[i]);
        if (crtc != NULL && crtc->mode != None && crtc->noutput > 0) {
            display_crtc = resources->crtcs[i];
            display_output = crtc->outputs[0];
            XRROutputInfo* output = XRRGetOutputInfo(layer.display, resources, display_output);
            for (int m = 0; output != NULL && m < output->nmode; ++m)
                for (int k = 0; k < resources->nmode; ++k) {
                    const XRRModeInfo& info = resources->modes[k];
                    if (info.id != output->modes[m])
                        continue;
                    LayerMode mode = {(int)info.width, (int)info.height, refresh_of(info), info.id};
                    modes.push_back(mode);
                    if (info.id == crtc->mode)
                        desktop_mode = mode;
                }
            if (output != NULL)
                XRRFreeOutputInfo(output);
        }
        if (crtc != NULL)
            XRRFreeCrtcInfo(crtc);
    }
    if (resources != NULL)
        XRRFreeScreenResources(resources);
    if (modes.empty())
        modes.push_back(desktop_mode);
    std::stable_sort(modes.begin(), modes.end(), larger_first);
    modes.erase(std::unique(modes.begin(), modes.end(), same_mode), modes.end());
}

// Puts a mode in force on the display's CRTC, the screen sized to it.
static void set_display_mode(const LayerMode& mode)
{
    if (display_crtc == 0 || mode.id == 0)
        return;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(layer.display, layer.root);
    if (resources == NULL)
        return;
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(layer.display, resources, display_crtc);
    if (crtc != NULL && crtc->mode != mode.id) {
        XGrabServer(layer.display);
        XRRSetCrtcConfig(layer.display, resources, display_crtc, CurrentTime, 0, 0, None, RR_Rotate_0, NULL, 0);
        int width_mm = DisplayWidthMM(layer.display, layer.screen), height_mm = DisplayHeightMM(layer.display, layer.screen);
        int screen_width = DisplayWidth(layer.display, layer.screen), screen_height = DisplayHeight(layer.display, layer.screen);
        if (screen_width > 0 && screen_height > 0) {
            width_mm = width_mm * mode.width / screen_width;
            height_mm = height_mm * mode.height / screen_height;
        }
        XRRSetScreenSize(layer.display, layer.root, mode.width, mode.height, width_mm, height_mm);
        XRRSetCrtcConfig(layer.display, resources, display_crtc, CurrentTime, 0, 0, mode.id, crtc->rotation,
                         &display_output, 1);
        XUngrabServer(layer.display);
        XSync(layer.display, False);
    }
    if (crtc != NULL)
        XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(resources);
}

void layer_enter_full_screen(LayerWindow* window)
{
    set_display_mode(layer.full_screen_mode);
    window->full_screen = true;
    window->outer_x = window->outer_y = 0;
    XMoveResizeWindow(layer.display, window->xid, 0, 0, (unsigned)layer.full_screen_mode.width,
                      (unsigned)layer.full_screen_mode.height);
    window->client_width = layer.full_screen_mode.width;
    window->client_height = layer.full_screen_mode.height;
    layer_change_wm_state(window, 1, layer.atoms.net_wm_state_fullscreen, 0);
}

static bool mode_matches(const LayerMode& mode, DWORD fields, const DEVMODEA& wanted)
{
    if ((fields & DM_PELSWIDTH) && mode.width != (int)wanted.dmPelsWidth)
        return false;
    if ((fields & DM_PELSHEIGHT) && mode.height != (int)wanted.dmPelsHeight)
        return false;
    if ((fields & DM_DISPLAYFREQUENCY) && wanted.dmDisplayFrequency > 1 && mode.refresh != 0 &&
        mode.refresh != (int)wanted.dmDisplayFrequency)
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

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (mode == NULL) {
        // Back to the stored mode: full-screen windows leave full screen.
        if (layer.display_switched) {
            layer.display_switched = false;
            for (LayerWindow& window : layer.windows)
                if (window.used && window.xid != 0 && window.full_screen) {
                    window.full_screen = false;
                    layer_change_wm_state(&window, 0, layer.atoms.net_wm_state_fullscreen, 0);
                }
            set_display_mode(desktop_mode);
            XSync(layer.display, False);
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
    read_modes();
    for (const LayerMode& candidate : modes) {
        if (!mode_matches(candidate, mode->dmFields, *mode))
            continue;
        // CDS_TEST only asks; CDS_RESET puts a mode in force even when it is
        // the one in force already, which changes nothing here.
        if (flags & CDS_TEST)
            return DISP_CHANGE_SUCCESSFUL;
        // The watcher notes the desktop's mode before it changes.
        layer_watch_display();
        layer.display_switched = true;
        layer.full_screen_mode = candidate;
        switched_bits = (mode->dmFields & DM_BITSPERPEL) ? mode->dmBitsPerPel : 32;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}

static void describe_mode(const LayerMode& mode, DWORD bits, bool current, DEVMODEA* record)
{
    WORD size = record->dmSize;
    memset(record, 0, sizeof *record);
    record->dmSize = size;
    record->dmSpecVersion = 0x0401;
    snprintf((char*)record->dmDeviceName, sizeof record->dmDeviceName, "%s", "x11");
    record->dmPelsWidth = (DWORD)mode.width;
    record->dmPelsHeight = (DWORD)mode.height;
    record->dmBitsPerPel = bits;
    record->dmDisplayFrequency = (DWORD)mode.refresh;
    const DWORD dm_position = 0x00000020, dm_displayorientation = 0x00000080;
    record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | dm_displayorientation;
    if (current)
        record->dmFields |= dm_position | DM_DISPLAYFREQUENCY;
    else if (mode.refresh != 0)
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
    read_modes();
    if (mode_number == ENUM_CURRENT_SETTINGS || mode_number == ENUM_REGISTRY_SETTINGS) {
        bool switched = mode_number == ENUM_CURRENT_SETTINGS && layer.display_switched;
        describe_mode(switched ? layer.full_screen_mode : desktop_mode, switched ? switched_bits : 32, true, mode);
        return TRUE;
    }
    if (mode_number >= (DWORD)modes.size() * depth_count) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    describe_mode(modes[mode_number / depth_count], mode_depths[mode_number % depth_count], false, mode);
    return TRUE;
}
