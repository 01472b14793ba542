// What the Win32 layer's sides (Linux over SDL2, the browser) share: the
// parts of Win32's behaviour that depend on no platform. Declared in the
// layer's lower-case `layer_` naming; win32.h stays the programs' header.
#pragma once

#include <deque>

#include "win32.h"

struct LayerWindow;

// A window class as RegisterClassA keeps it.
struct LayerClass {
    bool used;
    char name[128];
    WNDPROC proc;
    UINT style;
};

// A device context: one per window, as with CS_OWNDC.
struct LayerDc {
    LayerWindow* window;
    int pixel_format; // 0 until SetPixelFormat
};

// What a window is on every side; each side's LayerWindow adds its own
// parts to these.
struct LayerWindowCommon {
    bool used;
    LayerClass* window_class;
    WNDPROC proc;
    LONG_PTR user_data; // GWLP_USERDATA
    DWORD style;
    DWORD ex_style;
    char title[256];
    bool visible;
    bool needs_paint;
    // The last size message sent, so that a side's echoes of it are not sent twice.
    int sent_size_kind; // SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED; -1 before the first
    int sent_width, sent_height;
    LayerDc dc;
};

struct LayerContext;

// The layer's state on every side; each side's LayerState adds its own.
struct LayerStateCommon {
    std::deque<MSG> posted; // PostMessageA, WM_CHAR from TranslateMessage, WM_SYSCOMMAND
    std::deque<MSG> input;  // keys and mouse, in arrival order
    bool quit_posted;
    int quit_code;
    LayerContext* current_context;
    DWORD last_error;
    char error_text[512]; // what went wrong, in the layer's words, for last_error; empty for none
    int cursor_count;      // ShowCursor's display counter
    bool display_switched; // a full-screen mode is in force at the program's request
    LayerWindow* active;   // the active window, which also has the focus unless it is NULL below
    LayerWindow* focus;
};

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

// window_classes.cpp: the registered class of a name, or NULL.
LayerClass* layer_find_class(LPCSTR name);

// window_table.cpp
LayerWindow* layer_window_from_handle(HWND window);
HWND layer_handle(LayerWindow* window);
// The device context behind a handle from GetDC, or NULL.
LayerDc* layer_dc_from_handle(HDC dc);
// Sends WM_SIZE when the kind or size differs from the last one sent.
void layer_send_size(LayerWindow* window, int kind, int width, int height);

// context_handles.cpp: keeps a context the side has made; its handle.
HGLRC layer_keep_context(LayerContext* context);

// What each side does for the shared code above.
// The first class registered starts the side's video (false, with the last
// error set, when it cannot).
bool layer_side_start_for_class(const char* class_name);
// CreateWindowExA's error when every window is taken.
extern const DWORD layer_side_no_window_error;
// A new window's place from CreateWindowExA's outer rectangle: notes it and
// gives the outer corner and the client area's size.
struct LayerPlace {
    int x, y, width, height;
};
LayerPlace layer_side_new_window(LayerWindow* window, int x, int y, int width, int height, bool menu);
// DestroyWindow: hides the window first; frees what the side made for it last.
void layer_side_hide_for_destroy(LayerWindow* window);
void layer_side_destroy(LayerWindow* window);
// The window's title has changed.
void layer_side_show_title(LayerWindow* window);
// DefWindowProcA's SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, ... (SC_CLOSE aside).
void layer_side_system_command(HWND window, UINT command);
// Makes the context current on dc's window (both NULL: none); false, with
// the last error set, when it cannot.
bool layer_side_make_current(LayerDc* dc, LayerContext* context);
// After a context has become current on `window`.
void layer_side_made_current(LayerWindow* window);
void layer_side_delete_context(LayerContext* context);
// The performance counter's count now, and its counts a second.
LONGLONG layer_side_performance_count();
extern const LONGLONG layer_side_performance_frequency;
