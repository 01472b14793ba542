// Bringing a window to the front, for SetForegroundWindow and SetFocus
// (win32/common/activation.cpp).
#include "layer.h"

void layer_raise_window(LayerWindow* window)
{
    if (window->sdl != NULL && window->visible)
        SDL_RaiseWindow(window->sdl);
}
