// Linux-only hooks and parts of the layer's message box (message_box.cpp)
// and of its loading of SDL2 (sdl_library.cpp), for the project's tests.
// Programs never include it.
#pragma once

#include <SDL.h>

#include <string>

#include "win32.h"

// Shows MessageBoxA's boxes in place of SDL_ShowMessageBox, which is then
// not loaded; NULL puts SDL's back.
void layer_set_box_shower(int (*show)(const SDL_MessageBoxData* box, int* pressed));

// The library loaded as SDL2 in place of libSDL2-2.0.so.0; only before the
// first box or sound loads it (a name that does not exist: SDL2 missing).
void layer_set_sdl_library_name(const char* name);

// The buttons of a box type, left to right, each with the key that presses
// it; their number, 0 for a type beyond MB_CANCELTRYCONTINUE.
int layer_message_box_buttons(UINT type, SDL_MessageBoxButtonData buttons[3]);

// `text` with its lines wrapped at `columns` characters, as Windows wraps a
// box's text; its own line breaks are kept.
std::string layer_wrap_box_text(const std::string& text, int columns);

// The characters of a box's line on a screen `screen_width` pixels wide (0:
// not known).
int layer_box_text_columns(int screen_width);
