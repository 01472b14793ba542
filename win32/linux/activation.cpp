// Bringing a window to the front, for SetForegroundWindow and SetFocus
// (win32/common/activation.cpp): raised, and the window manager asked to
// make it the active window (_NET_ACTIVE_WINDOW).
#include "layer.h"

void layer_raise_window(LayerWindow* window)
{
    if (window->xid == 0 || !window->visible)
        return;
    XRaiseWindow(layer.display, window->xid);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->xid;
    event.xclient.message_type = layer.atoms.net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // from an ordinary program
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(layer.display, layer.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(layer.display);
}
