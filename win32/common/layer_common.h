// What the Win32 layer's sides (Linux over SDL2, the browser) share: the
// parts of Win32's behaviour that depend on no platform. Declared in the
// layer's lower-case `layer_` naming; win32.h stays the programs' header.
#pragma once

#include "win32.h"

// The character that a key-down makes (0 for none), US layout.
int layer_char_for_key(BYTE vk, bool shift, bool ctrl, bool caps_lock);

// The key message for a key going down or up: WM_KEYDOWN/UP, or
// WM_SYSKEYDOWN/UP for F10 and keys with Alt (but not Ctrl+Alt), and its
// lParam (repeat count 1, scan code, extended bit, context bit, previous
// state and transition bits) as Windows sets them.
struct LayerKeyMessage {
    UINT message;
    LPARAM lparam;
};
LayerKeyMessage layer_key_message(BYTE vk, BYTE scan, bool extended, bool down, bool repeat, bool alt_held,
                                  bool ctrl_held);

// One button of a message box.
struct LayerBoxButton {
    int id;           // IDOK, IDCANCEL, ...
    const char* text; // "OK", "Cancel", ...
    bool is_default;  // pressed by Return
    bool cancels;     // pressed by Escape and the close box
};
// The buttons of a box type, left to right in Windows' order: Return presses
// the default one (MB_DEFBUTTONn, the first when there is no nth), Escape the
// one that cancels (Cancel where there is one, OK in an MB_OK box, none in
// MB_YESNO and MB_ABORTRETRYIGNORE). Returns their number; 0 for a type
// beyond MB_CANCELTRYCONTINUE.
int layer_box_buttons(UINT type, LayerBoxButton buttons[3]);

// Appends `argument` to a command line, quoted as Windows' rules read it
// back (blanks, quotes and empty arguments kept).
void layer_append_quoted(char* line, size_t size, const char* argument);

// message_order.cpp: the queue in Windows' retrieval order.
void layer_post(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Queues a key or mouse message, merged into a mouse move just before it.
void layer_queue_input(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// PeekMessageA once the side has pumped its events.
bool layer_take_message(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove);
// GetMessageA's checks: false, with the last error set, for a window that
// does not exist or no record to fill.
bool layer_get_message_arguments_valid(LPMSG msg, HWND window);
// A message stamped with the tick counter's time and the cursor's position.
MSG layer_make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Each side's: the cursor's screen position, and the modifier keys held (for
// TranslateMessage).
POINT layer_cursor_position();
void layer_modifier_keys(bool* shift, bool* ctrl, bool* caps_lock);
