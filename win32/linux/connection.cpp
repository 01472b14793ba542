// The layer's connection to the X server, opened when the first window
// class is registered (or a display mode is first asked about): the display
// that DISPLAY names and its screen, the atoms of the window manager's
// conventions (ICCCM, EWMH), and the keyboard's key names (XKB).
#include "layer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/XKBlib.h>

static void intern_atoms(Display* display, LayerAtoms* atoms)
{
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_NAME", "UTF8_STRING",
                           "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN", "_NET_ACTIVE_WINDOW",
                           "_NET_FRAME_EXTENTS", "_NET_WM_PID", "_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK"};
    Atom* slots[] = {&atoms->wm_protocols, &atoms->wm_delete_window, &atoms->wm_state, &atoms->net_wm_name,
                     &atoms->utf8_string, &atoms->net_wm_state, &atoms->net_wm_state_hidden,
                     &atoms->net_wm_state_maximized_vert, &atoms->net_wm_state_maximized_horz,
                     &atoms->net_wm_state_fullscreen, &atoms->net_active_window, &atoms->net_frame_extents,
                     &atoms->net_wm_pid, &atoms->motif_wm_hints, &atoms->net_supporting_wm_check};
    const int count = sizeof names / sizeof names[0];
    Atom found[count];
    // One round trip for them all.
    XInternAtoms(display, (char**)names, count, False, found);
    for (int i = 0; i < count; ++i)
        *slots[i] = found[i];
}

bool layer_init_video(const char* class_name)
{
    if (layer.video_ready)
        return true;
    if (class_name != NULL)
        snprintf(layer.class_name, sizeof layer.class_name, "%s", class_name);
    const char* name = getenv("DISPLAY");
    if (name == NULL || name[0] == '\0') {
        layer_set_error(ERROR_DEVICE_NOT_AVAILABLE,
                        "DISPLAY is not set; run the program in a desktop session, or set DISPLAY to the X display "
                        "to use (e.g. DISPLAY=:0)");
        return false;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        layer_set_error(ERROR_DEVICE_NOT_AVAILABLE,
                        "cannot open the X display \"%s\"; check that its X server is running and that DISPLAY "
                        "names it",
                        name);
        return false;
    }
    layer.display = display;
    layer.screen = DefaultScreen(display);
    layer.root = RootWindow(display, layer.screen);
    intern_atoms(display, &layer.atoms);
    // A key held down repeats as presses alone, with no release between
    // them, so that a release is always a real one.
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbLibraryVersion(&major, &minor) && XkbQueryExtension(display, NULL, NULL, NULL, &major, &minor))
        XkbSetDetectableAutoRepeat(display, True, NULL);
    layer_read_key_names(display);
    layer.video_ready = true;
    return true;
}

bool layer_side_start_for_class(const char* class_name)
{
    return layer_init_video(class_name);
}

LayerWindow* layer_window_from_xid(Window xid)
{
    if (xid == 0)
        return NULL;
    for (LayerWindow& window : layer.windows)
        if (window.used && window.xid == xid)
            return &window;
    return NULL;
}
