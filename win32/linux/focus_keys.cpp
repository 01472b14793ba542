// Telling SDL's made-up key-ups from real ones.
//
// When a window loses the focus, SDL makes up a key-up for every key still
// held, just before the window's FOCUS_LOST event. Windows sends no such
// key-up: a key released in another window stays down for this one, so the
// layer drops them. A real release can arrive in the same pump, straight
// before the focus loss, and must be kept: on X11 each real one comes right
// after the SYSWM event of its X KeyRelease, which the made-up ones lack.
#include "layer.h"

#include <SDL_syswm.h>

bool layer_is_x_key_release(const SDL_Event& event)
{
    const SDL_SysWMmsg* msg = event.type == SDL_SYSWMEVENT ? event.syswm.msg : NULL;
    return msg != NULL && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == KeyRelease;
}

bool layer_key_up_made_up(const std::vector<SDL_Event>& events, const std::vector<bool>& from_x_release, size_t i)
{
    if (from_x_release[i])
        return false;
    Uint32 window = events[i].key.windowID;
    for (size_t j = i + 1; j < events.size(); ++j) {
        const SDL_Event& next = events[j];
        if (next.type == SDL_KEYUP && next.key.windowID == window && !from_x_release[j])
            continue;
        return next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
               next.window.windowID == window;
    }
    return false;
}
