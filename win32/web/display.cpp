// The cursor and display modes. A full-screen mode is the page's full-screen
// request for the canvas, which the browser scales to the screen; where the
// browser refuses it (no user gesture, a headless browser, a frame that does
// not allow it), the switch fails with DISP_CHANGE_FAILED.
#include "layer.h"

#include <emscripten.h>
#include <stdio.h>
#include <string.h>

// 1 when the canvas went full screen within five seconds, 0 when refused.
EM_ASYNC_JS(int, page_full_screen, (), {
    var canvas = Module.canvas || document.getElementById("canvas");
    if (!canvas.requestFullscreen)
        return 0;
    var refused = new Promise(function(done) { setTimeout(function() { done(0); }, 5000); });
    try {
        return await Promise.race([canvas.requestFullscreen().then(function() { return 1; }), refused]);
    } catch (e) {
        return 0;
    }
});

EM_JS(void, page_leave_full_screen, (), {
    if (document.fullscreenElement)
        document.exitFullscreen().catch(function() {});
});

EM_JS(int, page_screen_size, (int height), { return height ? screen.height : screen.width; });

EM_JS(void, page_show_cursor, (int shown), {
    var canvas = Module.canvas || document.getElementById("canvas");
    canvas.style.cursor = shown ? "" : "none";
});

int WINAPI ShowCursor(BOOL show)
{
    layer.cursor_count += show ? 1 : -1;
    page_show_cursor(layer.cursor_count >= 0);
    return layer.cursor_count;
}

static DWORD switched_width, switched_height, switched_bits = 32;

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (mode == NULL) {
        if (layer.display_switched) {
            layer.display_switched = false;
            page_leave_full_screen();
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The record must reach at least dmDisplayFrequency.
    if (mode->dmSize < 124)
        return DISP_CHANGE_BADMODE;
    DWORD bits = (mode->dmFields & DM_BITSPERPEL) ? mode->dmBitsPerPel : 32;
    if (bits != 32 && bits != 16 && bits != 8)
        return DISP_CHANGE_BADMODE;
    if (flags & CDS_TEST)
        return DISP_CHANGE_SUCCESSFUL;
    if (!page_full_screen())
        return DISP_CHANGE_FAILED;
    layer.display_switched = true;
    switched_width = (mode->dmFields & DM_PELSWIDTH) ? mode->dmPelsWidth : (DWORD)page_screen_size(0);
    switched_height = (mode->dmFields & DM_PELSHEIGHT) ? mode->dmPelsHeight : (DWORD)page_screen_size(1);
    switched_bits = bits;
    return DISP_CHANGE_SUCCESSFUL;
}

// One mode: the screen's, at 32, 16 and 8 bits per pixel.
BOOL WINAPI EnumDisplaySettingsA(LPCSTR device_name, DWORD mode_number, DEVMODEA* mode)
{
    static const DWORD depths[] = {32, 16, 8};
    if (mode == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (device_name != NULL && strcmp(device_name, "\\\\.\\DISPLAY1") != 0)
        return FALSE;
    bool current = mode_number == ENUM_CURRENT_SETTINGS || mode_number == ENUM_REGISTRY_SETTINGS;
    if (!current && mode_number >= 3) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    bool switched = mode_number == ENUM_CURRENT_SETTINGS && layer.display_switched;
    WORD size = mode->dmSize;
    memset(mode, 0, sizeof *mode);
    mode->dmSize = size;
    mode->dmSpecVersion = 0x0401;
    snprintf((char*)mode->dmDeviceName, sizeof mode->dmDeviceName, "%s", "browser");
    mode->dmPelsWidth = switched ? switched_width : (DWORD)page_screen_size(0);
    mode->dmPelsHeight = switched ? switched_height : (DWORD)page_screen_size(1);
    mode->dmBitsPerPel = switched ? switched_bits : current ? 32 : depths[mode_number];
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return TRUE;
}
