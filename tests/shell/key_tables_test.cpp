// The two sides' key tables agree: each physical key, named by its XKB key
// name on Linux and its KeyboardEvent.code in the browser, gives the same
// virtual-key code, scan code and extended bit on both; and neither table
// knows a key that the other lacks. Then the browser's key events under other
// layouts: letters and digits by what the key says (KeyboardEvent.key), as
// Windows' virtual keys go, with the scan code of the key's place
// (KeyboardEvent.code), and one press's events alike. Natively, with no
// window.
#include <string.h>

#include "check.h"
#include "layer.h"
#include "../../win32/web/dom_keys.h"

struct PhysicalKey {
    const char* name; // XKB
    const char* code;
};

// The same place on the keyboard in both namings (the UI Events code table
// gives each code's XKB name).
static const PhysicalKey physical_keys[] = {
    {"AC01", "KeyA"}, {"AB05", "KeyB"}, {"AB03", "KeyC"}, {"AC03", "KeyD"}, {"AD03", "KeyE"}, {"AC04", "KeyF"},
    {"AC05", "KeyG"}, {"AC06", "KeyH"}, {"AD08", "KeyI"}, {"AC07", "KeyJ"}, {"AC08", "KeyK"}, {"AC09", "KeyL"},
    {"AB07", "KeyM"}, {"AB06", "KeyN"}, {"AD09", "KeyO"}, {"AD10", "KeyP"}, {"AD01", "KeyQ"}, {"AD04", "KeyR"},
    {"AC02", "KeyS"}, {"AD05", "KeyT"}, {"AD07", "KeyU"}, {"AB04", "KeyV"}, {"AD02", "KeyW"}, {"AB02", "KeyX"},
    {"AD06", "KeyY"}, {"AB01", "KeyZ"},
    {"AE01", "Digit1"}, {"AE02", "Digit2"}, {"AE03", "Digit3"}, {"AE04", "Digit4"}, {"AE05", "Digit5"},
    {"AE06", "Digit6"}, {"AE07", "Digit7"}, {"AE08", "Digit8"}, {"AE09", "Digit9"}, {"AE10", "Digit0"},
    {"RTRN", "Enter"}, {"ESC", "Escape"}, {"BKSP", "Backspace"}, {"TAB", "Tab"}, {"SPCE", "Space"}, {"AE11", "Minus"},
    {"AE12", "Equal"}, {"AD11", "BracketLeft"}, {"AD12", "BracketRight"}, {"BKSL", "Backslash"},
    // The ISO key beside Enter: the DOM names it Backslash too.
    {"AC12", "Backslash"}, {"AC10", "Semicolon"}, {"AC11", "Quote"}, {"TLDE", "Backquote"}, {"AB08", "Comma"},
    {"AB09", "Period"}, {"AB10", "Slash"}, {"LSGT", "IntlBackslash"}, {"CAPS", "CapsLock"}, {"FK01", "F1"},
    {"FK02", "F2"}, {"FK03", "F3"}, {"FK04", "F4"}, {"FK05", "F5"}, {"FK06", "F6"}, {"FK07", "F7"}, {"FK08", "F8"},
    {"FK09", "F9"}, {"FK10", "F10"}, {"FK11", "F11"}, {"FK12", "F12"}, {"PRSC", "PrintScreen"},
    {"SCLK", "ScrollLock"}, {"PAUS", "Pause"}, {"INS", "Insert"}, {"HOME", "Home"}, {"PGUP", "PageUp"},
    {"DELE", "Delete"}, {"END", "End"}, {"PGDN", "PageDown"}, {"RGHT", "ArrowRight"}, {"LEFT", "ArrowLeft"},
    {"DOWN", "ArrowDown"}, {"UP", "ArrowUp"}, {"NMLK", "NumLock"}, {"KPDV", "NumpadDivide"},
    {"KPMU", "NumpadMultiply"}, {"KPSU", "NumpadSubtract"}, {"KPAD", "NumpadAdd"}, {"KPEN", "NumpadEnter"},
    {"KP1", "Numpad1"}, {"KP2", "Numpad2"}, {"KP3", "Numpad3"}, {"KP4", "Numpad4"}, {"KP5", "Numpad5"},
    {"KP6", "Numpad6"}, {"KP7", "Numpad7"}, {"KP8", "Numpad8"}, {"KP9", "Numpad9"}, {"KP0", "Numpad0"},
    {"KPDL", "NumpadDecimal"}, {"COMP", "ContextMenu"}, {"LCTL", "ControlLeft"}, {"LFSH", "ShiftLeft"},
    {"LALT", "AltLeft"}, {"LWIN", "MetaLeft"}, {"RCTL", "ControlRight"}, {"RTSH", "ShiftRight"}, {"RALT", "AltRight"},
    {"RWIN", "MetaRight"},
};

// The physical key whose name Linux's table reads as `linux_key` (the
// table takes some other names of the same places too), or NULL.
static const PhysicalKey* by_linux_key(const LayerKey* linux_key)
{
    for (const PhysicalKey& key : physical_keys)
        if (layer_key_for_name(key.name) == linux_key)
            return &key;
    return NULL;
}

// Every key of Linux's table is one of the physical keys.
static void check_linux_names()
{
    int count = 0;
    const LayerKey* keys = layer_keys(&count);
    for (int i = 0; i < count; ++i)
        CHECK_MSG(by_linux_key(&keys[i]) != NULL, "Linux's table has %s, which no browser key matches", keys[i].name);
}

static const PhysicalKey* by_code(const char* code)
{
    for (const PhysicalKey& key : physical_keys)
        if (strcmp(key.code, code) == 0)
            return &key;
    return NULL;
}

// Key events as browsers send them under several layouts and input methods.
// The expected codes are Windows' for the key's place on a PC keyboard.
static void layout_keys()
{
    struct Case {
        const char* code; // KeyboardEvent.code
        const char* key;  // KeyboardEvent.key
        int vk;           // 0: no message
        int scan;
        bool extended;
    };
    static const Case cases[] = {
        // Letters and digits follow the layout; the scan code the place.
        {"KeyR", "p", 'P', 0x13, false},  // Dvorak's P
        {"KeyR", "P", 'P', 0x13, false},  // with Shift
        {"KeyY", "z", 'Z', 0x15, false},  // German Z
        {"KeyQ", "a", 'A', 0x10, false},  // French A
        {"Semicolon", "m", 'M', 0x27, false}, // French M
        {"Digit1", "1", '1', 0x02, false},
        // Other characters leave the place's key.
        {"Digit1", "&", '1', 0x02, false}, // French top row
        {"Digit2", "\xC3\xA9", '2', 0x03, false}, // French e acute
        {"Digit1", "!", '1', 0x02, false}, // US, Shift+1
        {"KeyR", "\xD0\xBA", 'R', 0x13, false}, // Russian
        {"KeyE", "\xE2\x82\xAC", 'E', 0x12, false}, // AltGr+E, the euro
        {"Quote", "Dead", VK_OEM_7, 0x28, false}, // US International's dead quote
        {"Minus", "-", VK_OEM_MINUS, 0x0C, false},
        {"Space", " ", VK_SPACE, 0x39, false},
        {"KeyA", "", 'A', 0x1E, false},
        // Keys that type no letter keep their place's code whatever they say.
        {"Numpad1", "1", VK_NUMPAD1, 0x4F, false},
        {"Numpad1", "End", VK_NUMPAD1, 0x4F, false},
        {"NumpadEnter", "Enter", VK_RETURN, 0x1C, true},
        {"ArrowLeft", "ArrowLeft", VK_LEFT, 0x4B, true},
        {"F1", "a", VK_F1, 0x3B, false},
        // No place, or one outside the table (an on-screen keyboard, an
        // unknown key): by what the key says, on the US key that says it.
        {"", "p", 'P', 0x19, false},
        {"", "Q", 'Q', 0x10, false},
        {"", "7", '7', 0x08, false},
        {"Unidentified", "k", 'K', 0x25, false},
        {"IntlRo", "m", 'M', 0x32, false},
        {"", "Escape", VK_ESCAPE, 0x01, false},
        {"", "Tab", VK_TAB, 0x0F, false},
        {"", "Enter", VK_RETURN, 0x1C, false},
        {"", " ", VK_SPACE, 0x39, false},
        {"", "Backspace", VK_BACK, 0x0E, false},
        {"", "ArrowLeft", VK_LEFT, 0x4B, true},
        {"", "Delete", VK_DELETE, 0x53, true},
        {"", "F5", VK_F5, 0x3F, false},
        {"", "Shift", VK_SHIFT, 0x2A, false},
        {"", "Control", VK_CONTROL, 0x1D, false},
        {"", "Alt", VK_MENU, 0x38, false},
        {"", ",", VK_OEM_COMMA, 0x33, false},
        {"", "?", VK_OEM_2, 0x35, false},
        {"", "!", '1', 0x02, false},
        // Nothing to map: no message.
        {"", "", 0, 0, false},
        {"", "Dead", 0, 0, false},
        {"", "Unidentified", 0, 0, false},
        {"", "\xC3\xA9", 0, 0, false},
        {"", "pq", 0, 0, false},
        {"Lang1", "HangulMode", 0, 0, false},
        {"AudioVolumeMute", "AudioVolumeMute", 0, 0, false},
        {"F13", "F13", 0, 0, false},
    };
    for (const Case& c : cases) {
        LayerDomKey made = {NULL, 0, 0, false};
        bool found = layer_key_for_event(c.code, c.key, &made);
        if (c.vk == 0) {
            CHECK_MSG(!found, "code \"%s\", key \"%s\": vk 0x%02X, expected no message", c.code, c.key, made.vk);
            continue;
        }
        CHECK_MSG(found && made.vk == c.vk && made.scan == c.scan && made.extended == c.extended,
                  "code \"%s\", key \"%s\": %s vk 0x%02X scan 0x%02X%s, expected vk 0x%02X scan 0x%02X%s", c.code,
                  c.key, found ? "" : "no message,", made.vk, made.scan, made.extended ? " extended" : "", c.vk,
                  c.scan, c.extended ? " extended" : "");
    }
}

// The events of one press keep the virtual key it went down with, though
// what the key says changes with Shift or AltGr meanwhile; a new press is
// read anew. In order: each step's state carries to the next.
static void presses()
{
    struct Step {
        const char* code;
        const char* key;
        bool down;
        bool repeat;
        int vk;
    };
    static const Step steps[] = {
        // Dvorak's P held, AltGr pressed meanwhile.
        {"KeyR", "p", true, false, 'P'},
        {"KeyR", "\xC2\xB6", true, true, 'P'},
        {"KeyR", "\xC2\xB6", false, false, 'P'},
        // The same place under QWERTY, later.
        {"KeyR", "r", true, false, 'R'},
        {"KeyR", "r", false, false, 'R'},
        // A key of Programmer Dvorak's top row, Shift let go first.
        {"Digit2", "7", true, false, '7'},
        {"Digit2", "[", false, false, '7'},
        // A release whose press came before the page had the keys.
        {"KeyS", "o", false, false, 'O'},
        // A press whose release was lost, then a new one.
        {"KeyD", "e", true, false, 'E'},
        {"KeyD", "h", true, false, 'H'},
        {"KeyD", "h", false, false, 'H'},
    };
    for (const Step& step : steps) {
        LayerDomKey made = {NULL, 0, 0, false};
        bool found = layer_key_for_press(step.code, step.key, step.down, step.repeat, &made);
        CHECK_MSG(found && made.vk == step.vk, "code \"%s\", key \"%s\" %s%s: vk 0x%02X, expected 0x%02X", step.code,
                  step.key, step.down ? "down" : "up", step.repeat ? " (repeat)" : "", found ? made.vk : 0, step.vk);
    }
}

int main()
{
    for (const PhysicalKey& physical : physical_keys) {
        const LayerKey* linux_key = layer_key_for_name(physical.name);
        const LayerDomKey* web_key = layer_key_for_code(physical.code);
        if (!CHECK_MSG(linux_key != NULL && web_key != NULL, "%s: Linux's table %s it, the browser's %s it",
                       physical.code, linux_key ? "has" : "lacks", web_key ? "has" : "lacks"))
            continue;
        CHECK_MSG(linux_key->vk == web_key->vk && linux_key->scan == web_key->scan &&
                      linux_key->extended == web_key->extended,
                  "%s: Linux gives vk 0x%02X scan 0x%02X%s, the browser vk 0x%02X scan 0x%02X%s", physical.code,
                  linux_key->vk, linux_key->scan, linux_key->extended ? " extended" : "", web_key->vk, web_key->scan,
                  web_key->extended ? " extended" : "");
    }
    // A key that one table gains without the other would be missed above.
    check_linux_names();
    for (int i = 0; i < layer_dom_key_count; ++i)
        CHECK_MSG(by_code(layer_dom_keys[i].code) != NULL, "the browser's table has %s, which no Linux key matches",
                  layer_dom_keys[i].code);
    layout_keys();
    presses();
    return check_finish();
}
