// The message box, the cursor and display modes.
//
// Differences from Windows: the message box always has the one OK button;
// a display mode is checked against the modes the display offers and is put
// in force by SDL when a full-screen (WS_POPUP) window is shown.
#include "layer.h"

#include <stdio.h>

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT)
{
    SDL_MessageBoxButtonData ok = {};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";
    SDL_MessageBoxData box = {};
    LayerWindow* window = layer_window_from_handle(owner);
    box.window = window ? window->sdl : NULL;
    box.title = caption != NULL ? caption : "Error";
    box.message = text != NULL ? text : "";
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        fprintf(stderr, "%s: %s\n", box.title, box.message);
        return 0;
    }
    return IDOK;
}

int WINAPI ShowCursor(BOOL show)
{
    layer.cursor_count += show ? 1 : -1;
    if (layer.video_ready)
        SDL_ShowCursor(layer.cursor_count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return layer.cursor_count;
}

static bool mode_matches(const SDL_DisplayMode& mode, DWORD fields, const DEVMODEA& wanted)
{
    if ((fields & DM_PELSWIDTH) && mode.w != (int)wanted.dmPelsWidth)
        return false;
    if ((fields & DM_PELSHEIGHT) && mode.h != (int)wanted.dmPelsHeight)
        return false;
    if (fields & DM_BITSPERPEL) {
        // 32 bits per pixel is 8-bit red, green and blue in 4 bytes.
        int bits = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : (int)SDL_BITSPERPIXEL(mode.format);
        if (bits != (int)wanted.dmBitsPerPel)
            return false;
    }
    return true;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    const LONG disp_change_badparam = -5;
    const DWORD cds_test = 0x00000002;
    if (mode == NULL) {
        // Back to the stored mode: full-screen windows leave full screen.
        if (layer.display_switched) {
            layer.display_switched = false;
            for (LayerWindow& window : layer.windows)
                if (window.used && window.sdl != NULL && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN))
                    SDL_SetWindowFullscreen(window.sdl, 0);
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The record must reach at least dmDisplayFrequency.
    if (mode->dmSize < 124)
        return disp_change_badparam;
    if (!layer_init_video(NULL))
        return DISP_CHANGE_FAILED;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode candidate;
        if (SDL_GetDisplayMode(0, i, &candidate) != 0 || !mode_matches(candidate, mode->dmFields, *mode))
            continue;
        if (flags & cds_test)
            return DISP_CHANGE_SUCCESSFUL;
        layer.display_switched = true;
        layer.full_screen_mode = candidate;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}
