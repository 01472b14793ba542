// Key messages through the layer's queue: every key of a standard keyboard
// with its virtual-key code, set-1 scan code and extended flag, and which
// message each modifier combination gives, with the Alt context bit.
//
// The expected codes are written here from the published Windows values
// (virtual-key codes as numbers, not the layer's names for them), so a wrong
// row in the layer's table shows. A key is a system key (WM_SYSKEYDOWN and
// WM_SYSKEYUP) when Alt is held without Ctrl, or for F10; Ctrl+Alt+key
// (AltGr) comes as WM_KEYDOWN with bit 29 set.
#include "check.h"
#include "sdl_input.h"

static LRESULT CALLBACK default_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

struct Key {
    SDL_Scancode scancode;
    int vk;
    int scan; // set 1, make code without the E0 prefix
    bool extended; // E0-prefixed
};

static const Key keys[] = {
    // Letters: VK = the capital's code; scan codes along the rows.
    {SDL_SCANCODE_Q, 0x51, 0x10, false}, {SDL_SCANCODE_W, 0x57, 0x11, false}, {SDL_SCANCODE_E, 0x45, 0x12, false},
    {SDL_SCANCODE_R, 0x52, 0x13, false}, {SDL_SCANCODE_T, 0x54, 0x14, false}, {SDL_SCANCODE_Y, 0x59, 0x15, false},
    {SDL_SCANCODE_U, 0x55, 0x16, false}, {SDL_SCANCODE_I, 0x49, 0x17, false}, {SDL_SCANCODE_O, 0x4F, 0x18, false},
    {SDL_SCANCODE_P, 0x50, 0x19, false}, {SDL_SCANCODE_A, 0x41, 0x1E, false}, {SDL_SCANCODE_S, 0x53, 0x1F, false},
    {SDL_SCANCODE_D, 0x44, 0x20, false}, {SDL_SCANCODE_F, 0x46, 0x21, false}, {SDL_SCANCODE_G, 0x47, 0x22, false},
    {SDL_SCANCODE_H, 0x48, 0x23, false}, {SDL_SCANCODE_J, 0x4A, 0x24, false}, {SDL_SCANCODE_K, 0x4B, 0x25, false},
    {SDL_SCANCODE_L, 0x4C, 0x26, false}, {SDL_SCANCODE_Z, 0x5A, 0x2C, false}, {SDL_SCANCODE_X, 0x58, 0x2D, false},
    {SDL_SCANCODE_C, 0x43, 0x2E, false}, {SDL_SCANCODE_V, 0x56, 0x2F, false}, {SDL_SCANCODE_B, 0x42, 0x30, false},
    {SDL_SCANCODE_N, 0x4E, 0x31, false}, {SDL_SCANCODE_M, 0x4D, 0x32, false},
    // The digit row.
    {SDL_SCANCODE_1, 0x31, 0x02, false}, {SDL_SCANCODE_2, 0x32, 0x03, false}, {SDL_SCANCODE_3, 0x33, 0x04, false},
    {SDL_SCANCODE_4, 0x34, 0x05, false}, {SDL_SCANCODE_5, 0x35, 0x06, false}, {SDL_SCANCODE_6, 0x36, 0x07, false},
    {SDL_SCANCODE_7, 0x37, 0x08, false}, {SDL_SCANCODE_8, 0x38, 0x09, false}, {SDL_SCANCODE_9, 0x39, 0x0A, false},
    {SDL_SCANCODE_0, 0x30, 0x0B, false},
    // Editing and punctuation (US layout: OEM_1 ;  OEM_PLUS =  OEM_COMMA ,
    // OEM_MINUS -  OEM_PERIOD .  OEM_2 /  OEM_3 `  OEM_4 [  OEM_5 \  OEM_6 ]
    // OEM_7 '  OEM_102 the extra key of ISO keyboards).
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false}, {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false}, {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false}, {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false}, {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false}, {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0x2B, false}, {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false}, {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false}, {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    // Function keys: VK_F1 0x70 on; F11 and F12 came later than F1-F10.
    {SDL_SCANCODE_F1, 0x70, 0x3B, false}, {SDL_SCANCODE_F2, 0x71, 0x3C, false}, {SDL_SCANCODE_F3, 0x72, 0x3D, false},
    {SDL_SCANCODE_F4, 0x73, 0x3E, false}, {SDL_SCANCODE_F5, 0x74, 0x3F, false}, {SDL_SCANCODE_F6, 0x75, 0x40, false},
    {SDL_SCANCODE_F7, 0x76, 0x41, false}, {SDL_SCANCODE_F8, 0x77, 0x42, false}, {SDL_SCANCODE_F9, 0x78, 0x43, false},
    {SDL_SCANCODE_F10, 0x79, 0x44, false}, {SDL_SCANCODE_F11, 0x7A, 0x57, false},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false},
    // Print Screen (E0 37), Scroll Lock, and Pause, whose E1 sequence Windows
    // reports as 45 without the extended flag; Num Lock is 45 with it.
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true}, {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true},
    // The navigation block, E0-prefixed: VK_PRIOR 21, NEXT 22, END 23, HOME 24,
    // LEFT 25, UP 26, RIGHT 27, DOWN 28, INSERT 2D, DELETE 2E.
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true}, {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true}, {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true}, {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true}, {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true}, {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
    // The keypad: VK_NUMPAD0 0x60 on, MULTIPLY 6A, ADD 6B, SUBTRACT 6D,
    // DECIMAL 6E, DIVIDE 6F (E0 35); its Enter is Return with E0.
    {SDL_SCANCODE_KP_7, 0x67, 0x47, false}, {SDL_SCANCODE_KP_8, 0x68, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x69, 0x49, false}, {SDL_SCANCODE_KP_4, 0x64, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x65, 0x4C, false}, {SDL_SCANCODE_KP_6, 0x66, 0x4D, false},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F, false}, {SDL_SCANCODE_KP_2, 0x62, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x63, 0x51, false}, {SDL_SCANCODE_KP_0, 0x60, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53, false}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false}, {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true}, {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    // Modifiers give the generic VK_SHIFT 10, VK_CONTROL 11, VK_MENU 12; the
    // right Ctrl and Alt are E0-prefixed, the right Shift has a code of its
    // own. The Windows keys VK_LWIN 5B, VK_RWIN 5C and VK_APPS 5D are E0 5B-5D.
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false}, {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false}, {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},
    {SDL_SCANCODE_LALT, 0x12, 0x38, false}, {SDL_SCANCODE_RALT, 0x12, 0x38, true},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true}, {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true},
};

static const Key* find_key(int scancode)
{
    for (const Key& key : keys)
        if (key.scancode == scancode)
            return &key;
    return NULL;
}

// The modifier bit that SDL reports with a modifier key's own key-down.
static Uint16 own_modifier(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    case SDL_SCANCODE_RALT:
        return KMOD_RALT;
    default:
        return 0;
    }
}

static const char* message_name(UINT message)
{
    switch (message) {
    case WM_NULL:
        return "nothing";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    }
    return "another message";
}

// Takes the next message and compares it; says what came otherwise.
static bool next_is(HWND window, const char* what, UINT message, WPARAM wparam, DWORD lparam)
{
    MSG msg = next_message(window);
    if (msg.message == message && msg.wParam == wparam && (DWORD)msg.lParam == lparam)
        return true;
    fprintf(stderr, "    %s: got %s (0x%x) wParam 0x%lx lParam 0x%08lx, expected %s wParam 0x%lx lParam 0x%08lx\n",
            what, message_name(msg.message), msg.message, (unsigned long)msg.wParam, (unsigned long)(DWORD)msg.lParam,
            message_name(message), (unsigned long)wparam, (unsigned long)lparam);
    return false;
}

// Every scancode SDL knows, pressed and released alone: the keys of the
// table give their code, scan code and extended flag; no other key gives a
// message.
static void check_every_key(HWND window)
{
    int keys_seen = 0;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        SDL_Scancode scancode = (SDL_Scancode)code;
        const Key* key = find_key(code);
        char what[64];
        snprintf(what, sizeof what, "scancode %d (%s)", code, SDL_GetScancodeName(scancode));
        push_key(window, scancode, true, own_modifier(scancode));
        push_key(window, scancode, false);
        if (key == NULL) {
            CHECK_MSG(next_is(window, what, WM_NULL, 0, 0), "%s is no key of the table", what);
            continue;
        }
        ++keys_seen;
        DWORD lparam = 1 | (DWORD)key->scan << 16 | (key->extended ? 1u << 24 : 0);
        bool alt = key->vk == 0x12;
        bool system = alt || key->vk == 0x79; // Alt itself and F10
        // Alt's own key-down has the context bit; by its key-up it is no longer held.
        CHECK_MSG(next_is(window, what, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key->vk, lparam | (alt ? 1u << 29 : 0)),
                  "%s: key-down", what);
        CHECK_MSG(next_is(window, what, system ? WM_SYSKEYUP : WM_KEYUP, key->vk, lparam | 0xC0000000u),
                  "%s: key-up", what);
    }
    CHECK_MSG(keys_seen == (int)(sizeof keys / sizeof keys[0]), "%d keys of the table met", keys_seen);
}

// A key pressed (and released) while modifiers are held.
struct ModifierCase {
    const char* name;
    SDL_Scancode scancode;
    Uint16 held; // KMOD_ bits, for both the key-down and the key-up
    bool repeat; // the key-down is an auto-repeat
    UINT down;
    DWORD down_lparam;
    UINT up;
    DWORD up_lparam;
};

static const ModifierCase modifier_cases[] = {
    {"X alone", SDL_SCANCODE_X, 0, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Shift+X", SDL_SCANCODE_X, KMOD_LSHIFT, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Ctrl+X", SDL_SCANCODE_X, KMOD_LCTRL, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Alt+X", SDL_SCANCODE_X, KMOD_LALT, false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP, 0xE02D0001},
    {"Alt+X held", SDL_SCANCODE_X, KMOD_LALT, true, WM_SYSKEYDOWN, 0x602D0001, WM_SYSKEYUP, 0xE02D0001},
    {"right Alt+X", SDL_SCANCODE_X, KMOD_RALT, false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP, 0xE02D0001},
    {"Shift+Alt+X", SDL_SCANCODE_X, KMOD_LSHIFT | KMOD_LALT, false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP,
     0xE02D0001},
    {"Ctrl+Alt+X", SDL_SCANCODE_X, KMOD_LCTRL | KMOD_LALT, false, WM_KEYDOWN, 0x202D0001, WM_KEYUP, 0xE02D0001},
    {"AltGr+X (Ctrl+right Alt)", SDL_SCANCODE_X, KMOD_LCTRL | KMOD_RALT, false, WM_KEYDOWN, 0x202D0001, WM_KEYUP,
     0xE02D0001},
    {"Ctrl+Alt+Left", SDL_SCANCODE_LEFT, KMOD_RCTRL | KMOD_LALT, false, WM_KEYDOWN, 0x214B0001, WM_KEYUP, 0xE14B0001},
    {"Alt+Left", SDL_SCANCODE_LEFT, KMOD_LALT, false, WM_SYSKEYDOWN, 0x214B0001, WM_SYSKEYUP, 0xE14B0001},
    {"F10 alone", SDL_SCANCODE_F10, 0, false, WM_SYSKEYDOWN, 0x00440001, WM_SYSKEYUP, 0xC0440001},
    {"Alt+F10", SDL_SCANCODE_F10, KMOD_LALT, false, WM_SYSKEYDOWN, 0x20440001, WM_SYSKEYUP, 0xE0440001},
    {"Shift+F10", SDL_SCANCODE_F10, KMOD_LSHIFT, false, WM_SYSKEYDOWN, 0x00440001, WM_SYSKEYUP, 0xC0440001},
    {"Alt+F4", SDL_SCANCODE_F4, KMOD_LALT, false, WM_SYSKEYDOWN, 0x203E0001, WM_SYSKEYUP, 0xE03E0001},
    {"F4 alone", SDL_SCANCODE_F4, 0, false, WM_KEYDOWN, 0x003E0001, WM_KEYUP, 0xC03E0001},
};

// The modifier keys themselves, in sequences: each event with the modifiers
// SDL reports for it (a key's own bit is held at its key-down and gone at its
// key-up).
struct ModifierStep {
    SDL_Scancode scancode;
    bool down;
    Uint16 mods;
    UINT message;
    int vk;
    DWORD lparam;
};

struct ModifierSequence {
    const char* name;
    ModifierStep steps[4];
};

static const ModifierSequence modifier_sequences[] = {
    {"Alt pressed and released alone",
     {{SDL_SCANCODE_LALT, true, KMOD_LALT, WM_SYSKEYDOWN, 0x12, 0x20380001},
      {SDL_SCANCODE_LALT, false, 0, WM_SYSKEYUP, 0x12, 0xC0380001}}},
    {"right Alt pressed and released alone",
     {{SDL_SCANCODE_RALT, true, KMOD_RALT, WM_SYSKEYDOWN, 0x12, 0x21380001},
      {SDL_SCANCODE_RALT, false, 0, WM_SYSKEYUP, 0x12, 0xC1380001}}},
    {"Ctrl, then Alt, released in turn",
     {{SDL_SCANCODE_LCTRL, true, KMOD_LCTRL, WM_KEYDOWN, 0x11, 0x001D0001},
      {SDL_SCANCODE_LALT, true, KMOD_LCTRL | KMOD_LALT, WM_KEYDOWN, 0x12, 0x20380001},
      {SDL_SCANCODE_LALT, false, KMOD_LCTRL, WM_KEYUP, 0x12, 0xC0380001},
      {SDL_SCANCODE_LCTRL, false, 0, WM_KEYUP, 0x11, 0xC01D0001}}},
    {"Alt, then Ctrl, released in turn",
     {{SDL_SCANCODE_LALT, true, KMOD_LALT, WM_SYSKEYDOWN, 0x12, 0x20380001},
      {SDL_SCANCODE_LCTRL, true, KMOD_LALT | KMOD_LCTRL, WM_KEYDOWN, 0x11, 0x201D0001},
      {SDL_SCANCODE_LCTRL, false, KMOD_LALT, WM_SYSKEYUP, 0x11, 0xE01D0001},
      {SDL_SCANCODE_LALT, false, 0, WM_SYSKEYUP, 0x12, 0xC0380001}}},
    {"Shift with Alt held",
     {{SDL_SCANCODE_LALT, true, KMOD_LALT, WM_SYSKEYDOWN, 0x12, 0x20380001},
      {SDL_SCANCODE_RSHIFT, true, KMOD_LALT | KMOD_RSHIFT, WM_SYSKEYDOWN, 0x10, 0x20360001},
      {SDL_SCANCODE_RSHIFT, false, KMOD_LALT, WM_SYSKEYUP, 0x10, 0xE0360001},
      {SDL_SCANCODE_LALT, false, 0, WM_SYSKEYUP, 0x12, 0xC0380001}}},
};

static void check_modifiers(HWND window)
{
    for (const ModifierCase& c : modifier_cases) {
        const Key* key = find_key(c.scancode);
        push_key(window, c.scancode, true, c.held, c.repeat);
        push_key(window, c.scancode, false, c.held);
        CHECK_MSG(next_is(window, c.name, c.down, key->vk, c.down_lparam), "%s: key-down", c.name);
        CHECK_MSG(next_is(window, c.name, c.up, key->vk, c.up_lparam), "%s: key-up", c.name);
        CHECK_MSG(next_is(window, c.name, WM_NULL, 0, 0), "%s: nothing more", c.name);
    }
    for (const ModifierSequence& sequence : modifier_sequences) {
        for (const ModifierStep& step : sequence.steps)
            if (step.message != 0)
                push_key(window, step.scancode, step.down, step.mods);
        int number = 0;
        for (const ModifierStep& step : sequence.steps) {
            if (step.message == 0)
                continue;
            ++number;
            CHECK_MSG(next_is(window, sequence.name, step.message, step.vk, step.lparam), "%s: event %d",
                      sequence.name, number);
        }
        CHECK_MSG(next_is(window, sequence.name, WM_NULL, 0, 0), "%s: nothing more", sequence.name);
    }
}

int main()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = default_proc;
    window_class.lpszClassName = "KeyMessagesTest";
    CHECK(RegisterClassExA(&window_class) != 0);
    // Keep the pointer off the window: the test takes every message in turn.
    SDL_WarpMouseGlobal(1270, 1010);
    HWND window = CreateWindowExA(0, "KeyMessagesTest", "key messages test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                  NULL, NULL, NULL, NULL);
    CHECK(window != NULL);
    if (window == NULL)
        return check_finish();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Whatever showing brought (the window manager's answers) is handled
    // first; keys are all that the checks count.
    for (Uint32 started = SDL_GetTicks(), quiet_since = started;
         SDL_GetTicks() - quiet_since < 300 && SDL_GetTicks() - started < 10000;) {
        MSG msg;
        if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            quiet_since = SDL_GetTicks();
        } else {
            SDL_Delay(5);
        }
    }

    check_every_key(window);
    check_modifiers(window);

    DestroyWindow(window);
    SDL_Quit();
    return check_finish();
}
