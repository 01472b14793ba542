// Key messages through the layer's queue: every key of a standard keyboard
// with its virtual-key code, set-1 scan code and extended flag, and which
// message each modifier combination gives, with the Alt context bit.
//
// The expected codes are written here from the published Windows values
// (virtual-key codes as numbers, not the layer's names for them), so a wrong
// row in the layer's table shows. A key is a system key (WM_SYSKEYDOWN and
// WM_SYSKEYUP) when Alt is held without Ctrl, or for F10; Ctrl+Alt+key
// (AltGr) comes as WM_KEYDOWN with bit 29 set. Keys are named by their
// places (XKB key names) and sent as the X server sends them, each with the
// modifier state bits held before it.
#include <unistd.h>

#include "check.h"
#include "x_input.h"

static LRESULT CALLBACK default_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

struct Key {
    const char* name; // XKB
    int vk;
    int scan; // set 1, make code without the E0 prefix
    bool extended; // E0-prefixed
};

static const Key keys[] = {
    // Letters: VK = the capital's code; scan codes along the rows.
    {"AD01", 0x51, 0x10, false}, {"AD02", 0x57, 0x11, false}, {"AD03", 0x45, 0x12, false}, {"AD04", 0x52, 0x13, false},
    {"AD05", 0x54, 0x14, false}, {"AD06", 0x59, 0x15, false}, {"AD07", 0x55, 0x16, false}, {"AD08", 0x49, 0x17, false},
    {"AD09", 0x4F, 0x18, false}, {"AD10", 0x50, 0x19, false}, {"AC01", 0x41, 0x1E, false}, {"AC02", 0x53, 0x1F, false},
    {"AC03", 0x44, 0x20, false}, {"AC04", 0x46, 0x21, false}, {"AC05", 0x47, 0x22, false}, {"AC06", 0x48, 0x23, false},
    {"AC07", 0x4A, 0x24, false}, {"AC08", 0x4B, 0x25, false}, {"AC09", 0x4C, 0x26, false}, {"AB01", 0x5A, 0x2C, false},
    {"AB02", 0x58, 0x2D, false}, {"AB03", 0x43, 0x2E, false}, {"AB04", 0x56, 0x2F, false}, {"AB05", 0x42, 0x30, false},
    {"AB06", 0x4E, 0x31, false}, {"AB07", 0x4D, 0x32, false},
    // The digit row.
    {"AE01", 0x31, 0x02, false}, {"AE02", 0x32, 0x03, false}, {"AE03", 0x33, 0x04, false}, {"AE04", 0x34, 0x05, false},
    {"AE05", 0x35, 0x06, false}, {"AE06", 0x36, 0x07, false}, {"AE07", 0x37, 0x08, false}, {"AE08", 0x38, 0x09, false},
    {"AE09", 0x39, 0x0A, false}, {"AE10", 0x30, 0x0B, false},
    // Editing and punctuation (US layout: OEM_1 ;  OEM_PLUS =  OEM_COMMA ,
    // OEM_MINUS -  OEM_PERIOD .  OEM_2 /  OEM_3 `  OEM_4 [  OEM_5 \  OEM_6 ]
    // OEM_7 '  OEM_102 the extra key of ISO keyboards).
    {"ESC", 0x1B, 0x01, false}, {"AE11", 0xBD, 0x0C, false}, {"AE12", 0xBB, 0x0D, false}, {"BKSP", 0x08, 0x0E, false},
    {"TAB", 0x09, 0x0F, false}, {"AD11", 0xDB, 0x1A, false}, {"AD12", 0xDD, 0x1B, false}, {"RTRN", 0x0D, 0x1C, false},
    {"AC10", 0xBA, 0x27, false}, {"AC11", 0xDE, 0x28, false}, {"TLDE", 0xC0, 0x29, false}, {"BKSL", 0xDC, 0x2B, false},
    {"AC12", 0xDC, 0x2B, false}, {"AB08", 0xBC, 0x33, false}, {"AB09", 0xBE, 0x34, false}, {"AB10", 0xBF, 0x35, false},
    {"SPCE", 0x20, 0x39, false}, {"CAPS", 0x14, 0x3A, false}, {"LSGT", 0xE2, 0x56, false},
    // Function keys: VK_F1 0x70 on; F11 and F12 came later than F1-F10.
    {"FK01", 0x70, 0x3B, false}, {"FK02", 0x71, 0x3C, false}, {"FK03", 0x72, 0x3D, false}, {"FK04", 0x73, 0x3E, false},
    {"FK05", 0x74, 0x3F, false}, {"FK06", 0x75, 0x40, false}, {"FK07", 0x76, 0x41, false}, {"FK08", 0x77, 0x42, false},
    {"FK09", 0x78, 0x43, false}, {"FK10", 0x79, 0x44, false}, {"FK11", 0x7A, 0x57, false}, {"FK12", 0x7B, 0x58, false},
    // Print Screen (E0 37), Scroll Lock, and Pause, whose E1 sequence Windows
    // reports as 45 without the extended flag; Num Lock is 45 with it.
    {"PRSC", 0x2C, 0x37, true}, {"SCLK", 0x91, 0x46, false}, {"PAUS", 0x13, 0x45, false}, {"NMLK", 0x90, 0x45, true},
    // The navigation block, E0-prefixed: VK_PRIOR 21, NEXT 22, END 23, HOME 24,
    // LEFT 25, UP 26, RIGHT 27, DOWN 28, INSERT 2D, DELETE 2E.
    {"INS", 0x2D, 0x52, true}, {"DELE", 0x2E, 0x53, true}, {"HOME", 0x24, 0x47, true}, {"END", 0x23, 0x4F, true},
    {"PGUP", 0x21, 0x49, true}, {"PGDN", 0x22, 0x51, true}, {"LEFT", 0x25, 0x4B, true}, {"UP", 0x26, 0x48, true},
    {"RGHT", 0x27, 0x4D, true}, {"DOWN", 0x28, 0x50, true},
    // The keypad: VK_NUMPAD0 0x60 on, MULTIPLY 6A, ADD 6B, SUBTRACT 6D,
    // DECIMAL 6E, DIVIDE 6F (E0 35); its Enter is Return with E0.
    {"KP7", 0x67, 0x47, false}, {"KP8", 0x68, 0x48, false}, {"KP9", 0x69, 0x49, false}, {"KP4", 0x64, 0x4B, false},
    {"KP5", 0x65, 0x4C, false}, {"KP6", 0x66, 0x4D, false}, {"KP1", 0x61, 0x4F, false}, {"KP2", 0x62, 0x50, false},
    {"KP3", 0x63, 0x51, false}, {"KP0", 0x60, 0x52, false}, {"KPDL", 0x6E, 0x53, false}, {"KPMU", 0x6A, 0x37, false},
    {"KPSU", 0x6D, 0x4A, false}, {"KPAD", 0x6B, 0x4E, false}, {"KPDV", 0x6F, 0x35, true}, {"KPEN", 0x0D, 0x1C, true},
    // Modifiers give the generic VK_SHIFT 10, VK_CONTROL 11, VK_MENU 12; the
    // right Ctrl and Alt are E0-prefixed, the right Shift has a code of its
    // own. The Windows keys VK_LWIN 5B, VK_RWIN 5C and VK_APPS 5D are E0 5B-5D.
    {"LFSH", 0x10, 0x2A, false}, {"RTSH", 0x10, 0x36, false}, {"LCTL", 0x11, 0x1D, false}, {"RCTL", 0x11, 0x1D, true},
    {"LALT", 0x12, 0x38, false}, {"RALT", 0x12, 0x38, true}, {"LWIN", 0x5B, 0x5B, true}, {"RWIN", 0x5C, 0x5C, true},
    {"COMP", 0x5D, 0x5D, true},
};

static const Key* find_key(const char* name)
{
    for (const Key& key : keys)
        if (strcmp(key.name, name) == 0)
            return &key;
    return NULL;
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

// Every X key code of the server's keyboard, pressed and released alone
// (the release with the key's own modifier bits, as the server sends it):
// the keys of the table give their code, scan code and extended flag; no
// other key gives a message. Each key of the table is met, by its name or
// by an alias of it on this keyboard (AC12 is BKSL's place on many), whose
// key gives the same codes.
static void check_every_key(HWND window)
{
    const Key* met_at[256] = {};
    for (unsigned code = 8; code < 256; ++code) {
        char name[XkbKeyNameLength + 1];
        x_key_name(code, name);
        const Key* key = find_key(name);
        met_at[code] = key;
        char what[64];
        snprintf(what, sizeof what, "key code %u (%s)", code, name);
        push_keycode(window, code, true);
        push_keycode(window, code, false, x_modifier_bits(code));
        if (key == NULL) {
            CHECK_MSG(next_is(window, what, WM_NULL, 0, 0), "%s is no key of the table", what);
            continue;
        }
        DWORD lparam = 1 | (DWORD)key->scan << 16 | (key->extended ? 1u << 24 : 0);
        bool alt = key->vk == 0x12;
        bool system = alt || key->vk == 0x79; // Alt itself and F10
        // Alt's own key-down has the context bit; by its key-up it is no longer held.
        CHECK_MSG(next_is(window, what, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key->vk, lparam | (alt ? 1u << 29 : 0)),
                  "%s: key-down", what);
        CHECK_MSG(next_is(window, what, system ? WM_SYSKEYUP : WM_KEYUP, key->vk, lparam | 0xC0000000u),
                  "%s: key-up", what);
    }
    int keys_met = 0;
    for (const Key& key : keys) {
        unsigned code = x_keycode(key.name);
        const Key* met = met_at[code];
        bool same = met != NULL && met->vk == key.vk && met->scan == key.scan && met->extended == key.extended;
        CHECK_MSG(same, "%s: %s", key.name, code == 0 ? "not on the keyboard" : "its key code gives other codes");
        keys_met += same;
    }
    CHECK_MSG(keys_met == (int)(sizeof keys / sizeof keys[0]), "%d keys of the table met", keys_met);
}

// A key pressed (and released) while modifiers are held: by the X state
// bits of both events, and by a modifier key pressed before and released
// after, as AltGr's Level 3 shift (Mod5) says nothing of Alt.
struct ModifierCase {
    const char* name;
    const char* key;
    unsigned state;         // ShiftMask, ControlMask, Mod1Mask ... for both the key-down and the key-up
    const char* held;       // a modifier key down meanwhile, or NULL
    bool repeat;            // the key-down checked is an auto-repeat, after a first one
    UINT down;
    DWORD down_lparam;
    UINT up;
    DWORD up_lparam;
};

static const ModifierCase modifier_cases[] = {
    {"X alone", "AB02", 0, NULL, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Shift+X", "AB02", ShiftMask, NULL, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Ctrl+X", "AB02", ControlMask, NULL, false, WM_KEYDOWN, 0x002D0001, WM_KEYUP, 0xC02D0001},
    {"Alt+X", "AB02", Mod1Mask, NULL, false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP, 0xE02D0001},
    {"Alt+X held", "AB02", Mod1Mask, NULL, true, WM_SYSKEYDOWN, 0x602D0001, WM_SYSKEYUP, 0xE02D0001},
    {"right Alt+X", "AB02", Mod1Mask, "RALT", false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP, 0xE02D0001},
    {"Shift+Alt+X", "AB02", ShiftMask | Mod1Mask, NULL, false, WM_SYSKEYDOWN, 0x202D0001, WM_SYSKEYUP, 0xE02D0001},
    {"Ctrl+Alt+X", "AB02", ControlMask | Mod1Mask, NULL, false, WM_KEYDOWN, 0x202D0001, WM_KEYUP, 0xE02D0001},
    {"AltGr+X (Ctrl+right Alt)", "AB02", ControlMask | Mod5Mask, "RALT", false, WM_KEYDOWN, 0x202D0001, WM_KEYUP,
     0xE02D0001},
    {"Ctrl+Alt+Left", "LEFT", ControlMask | Mod1Mask, NULL, false, WM_KEYDOWN, 0x214B0001, WM_KEYUP, 0xE14B0001},
    {"Alt+Left", "LEFT", Mod1Mask, NULL, false, WM_SYSKEYDOWN, 0x214B0001, WM_SYSKEYUP, 0xE14B0001},
    {"F10 alone", "FK10", 0, NULL, false, WM_SYSKEYDOWN, 0x00440001, WM_SYSKEYUP, 0xC0440001},
    {"Alt+F10", "FK10", Mod1Mask, NULL, false, WM_SYSKEYDOWN, 0x20440001, WM_SYSKEYUP, 0xE0440001},
    {"Shift+F10", "FK10", ShiftMask, NULL, false, WM_SYSKEYDOWN, 0x00440001, WM_SYSKEYUP, 0xC0440001},
    {"Alt+F4", "FK04", Mod1Mask, NULL, false, WM_SYSKEYDOWN, 0x203E0001, WM_SYSKEYUP, 0xE03E0001},
    {"F4 alone", "FK04", 0, NULL, false, WM_KEYDOWN, 0x003E0001, WM_KEYUP, 0xC03E0001},
};

// The modifier keys themselves, in sequences: each event with the state bits
// the X server sends with it (those held before it: a key's own bit is not
// yet set at its key-down, and still set at its key-up).
struct ModifierStep {
    const char* key;
    bool down;
    unsigned state;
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
     {{"LALT", true, 0, WM_SYSKEYDOWN, 0x12, 0x20380001}, {"LALT", false, Mod1Mask, WM_SYSKEYUP, 0x12, 0xC0380001}}},
    {"right Alt pressed and released alone",
     {{"RALT", true, 0, WM_SYSKEYDOWN, 0x12, 0x21380001}, {"RALT", false, Mod1Mask, WM_SYSKEYUP, 0x12, 0xC1380001}}},
    {"Ctrl, then Alt, released in turn",
     {{"LCTL", true, 0, WM_KEYDOWN, 0x11, 0x001D0001},
      {"LALT", true, ControlMask, WM_KEYDOWN, 0x12, 0x20380001},
      {"LALT", false, ControlMask | Mod1Mask, WM_KEYUP, 0x12, 0xC0380001},
      {"LCTL", false, ControlMask, WM_KEYUP, 0x11, 0xC01D0001}}},
    {"Alt, then Ctrl, released in turn",
     {{"LALT", true, 0, WM_SYSKEYDOWN, 0x12, 0x20380001},
      {"LCTL", true, Mod1Mask, WM_KEYDOWN, 0x11, 0x201D0001},
      {"LCTL", false, Mod1Mask | ControlMask, WM_SYSKEYUP, 0x11, 0xE01D0001},
      {"LALT", false, Mod1Mask, WM_SYSKEYUP, 0x12, 0xC0380001}}},
    {"Shift with Alt held",
     {{"LALT", true, 0, WM_SYSKEYDOWN, 0x12, 0x20380001},
      {"RTSH", true, Mod1Mask, WM_SYSKEYDOWN, 0x10, 0x20360001},
      {"RTSH", false, Mod1Mask | ShiftMask, WM_SYSKEYUP, 0x10, 0xE0360001},
      {"LALT", false, Mod1Mask, WM_SYSKEYUP, 0x12, 0xC0380001}}},
};

// Takes the messages of a modifier key's own press or release (held keys
// around a case), which the sequences check.
static void take_held_key(HWND window, const char* what, const char* held, bool down, unsigned state)
{
    push_key(window, held, down, state);
    MSG msg = next_message(window);
    CHECK_MSG(msg.wParam == (WPARAM)find_key(held)->vk, "%s: %s %s gave message 0x%x wParam 0x%lx", what, held,
              down ? "down" : "up", msg.message, (unsigned long)msg.wParam);
}

static void check_modifiers(HWND window)
{
    for (const ModifierCase& c : modifier_cases) {
        const Key* key = find_key(c.key);
        if (c.held != NULL)
            take_held_key(window, c.name, c.held, true, c.state & ~x_modifier_bits(x_keycode(c.held)));
        if (c.repeat) {
            push_key(window, c.key, true, c.state);
            CHECK_MSG(next_is(window, c.name, c.down, key->vk, c.down_lparam & ~0x40000000u), "%s: first key-down",
                      c.name);
        }
        push_key(window, c.key, true, c.state);
        push_key(window, c.key, false, c.state);
        CHECK_MSG(next_is(window, c.name, c.down, key->vk, c.down_lparam), "%s: key-down", c.name);
        CHECK_MSG(next_is(window, c.name, c.up, key->vk, c.up_lparam), "%s: key-up", c.name);
        if (c.held != NULL)
            take_held_key(window, c.name, c.held, false, c.state);
        CHECK_MSG(next_is(window, c.name, WM_NULL, 0, 0), "%s: nothing more", c.name);
    }
    for (const ModifierSequence& sequence : modifier_sequences) {
        for (const ModifierStep& step : sequence.steps)
            if (step.message != 0)
                push_key(window, step.key, step.down, step.state);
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
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = default_proc;
    window_class.lpszClassName = "KeyMessagesTest";
    CHECK(RegisterClassExA(&window_class) != 0);
    // Keep the pointer off the window: the test takes every message in turn.
    CHECK_MSG(x_park_pointer(), "the pointer is not at 1270,1010");
    HWND window = CreateWindowExA(0, "KeyMessagesTest", "key messages test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                  NULL, NULL, NULL, NULL);
    CHECK(window != NULL);
    if (window == NULL)
        return check_finish();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Whatever showing brought (the window manager's answers) is handled
    // first; keys are all that the checks count.
    for (unsigned long started = monotonic_ms(), quiet_since = started;
         monotonic_ms() - quiet_since < 300 && monotonic_ms() - started < 10000;) {
        MSG msg;
        if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            quiet_since = monotonic_ms();
        } else {
            usleep(5000);
        }
    }

    check_every_key(window);
    check_modifiers(window);

    DestroyWindow(window);
    return check_finish();
}
