// The watcher that gives the display back its desktop mode however the
// program ends (display_watcher.cpp).
#pragma once

// Starts the watcher before the program's first mode switch, unless it runs
// already. The watcher notes the desktop's mode, shared by every program of
// the layer on the display, before anything changes it. False if it could
// not start (no RandR, say); the switch then goes ahead unguarded.
bool layer_watch_display();

// Called once the program has left its mode: the watcher ends, and puts the
// desktop's mode back first if no other program of the layer holds a mode.
// Returns once it is done (or after a few seconds).
void layer_unwatch_display();
