// Experiments: E chooses the scene's next experiment, Shift+E the one before,
// through "none" and round again. Each changes one argument or one call of
// the technique; the title names it in GL's words: "<title> [try: ...]".
// With none chosen every frame is as without them.
#pragma once

#include "win32.h"

// The chosen experiment's name, NULL while none is chosen.
const char* experiment_name();

// Key-down of E (not an auto-repeat) in the window procedure: the next
// experiment, or with `back` the one before, and the title. Nothing for a
// scene without experiments.
void experiment_key(HWND window, bool back);

// For the scenes' tables: the index (0 for none, 1 to `count`) `step` away
// from `chosen`, wrapping round at both ends.
inline int next_experiment(int chosen, int step, int count)
{
    int choices = count + 1;
    return ((chosen + step) % choices + choices) % choices;
}
