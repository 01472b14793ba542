// The two sides' key tables agree: each physical key, named by its SDL
// scancode on Linux and its KeyboardEvent.code in the browser, gives the same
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
    int scancode;
    const char* code;
};

// The same place on the keyboard in both namings (USB HID usage pages).
static const PhysicalKey physical_keys[] = {
    {SDL_SCANCODE_A, "KeyA"}, {SDL_SCANCODE_B, "KeyB"}, {SDL_SCANCODE_C, "KeyC"}, {SDL_SCANCODE_D, "KeyD"},
    {SDL_SCANCODE_E, "KeyE"}, {SDL_SCANCODE_F, "KeyF"}, {SDL_SCANCODE_G, "KeyG"}, {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_I, "KeyI"}, {SDL_SCANCODE_J, "KeyJ"}, {SDL_SCANCODE_K, "KeyK"}, {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_M, "KeyM"}, {SDL_SCANCODE_N, "KeyN"}, {SDL_SCANCODE_O, "KeyO"}, {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_Q, "KeyQ"}, {SDL_SCANCODE_R, "KeyR"}, {SDL_SCANCODE_S, "KeyS"}, {SDL_SCANCODE_T, "KeyT"},
    {SDL_SCANCODE_U, "KeyU"}, {SDL_SCANCODE_V, "KeyV"}, {SDL_SCANCODE_W, "KeyW"}, {SDL_SCANCODE_X, "KeyX"},
    {SDL_SCANCODE_Y, "KeyY"}, {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_1, "Digit1"}, {SDL_SCANCODE_2, "Digit2"}, {SDL_SCANCODE_3, "Digit3"}, {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"}, {SDL_SCANCODE_6, "Digit6"}, {SDL_SCANCODE_7, "Digit7"}, {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"}, {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"}, {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"}, {SDL_SCANCODE_BACKSLASH, "Backslash"},
    // The ISO key beside Enter: the DOM names it Backslash too.
    {SDL_SCANCODE_NONUSHASH, "Backslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"}, {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_COMMA, "Comma"}, {SDL_SCANCODE_PERIOD, "Period"}, {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"}, {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"}, {SDL_SCANCODE_F3, "F3"}, {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"}, {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"}, {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"}, {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_PAUSE, "Pause"}, {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_PAGEUP, "PageUp"}, {SDL_SCANCODE_DELETE, "Delete"}, {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"}, {SDL_SCANCODE_RIGHT, "ArrowRight"}, {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_DOWN, "ArrowDown"}, {SDL_SCANCODE_UP, "ArrowUp"}, {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"}, {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"}, {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"}, {SDL_SCANCODE_KP_1, "Numpad1"}, {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"}, {SDL_SCANCODE_KP_4, "Numpad4"}, {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"}, {SDL_SCANCODE_KP_7, "Numpad7"}, {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"}, {SDL_SCANCODE_KP_0, "Numpad0"}, {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_APPLICATION, "ContextMenu"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"}, {SDL_SCANCODE_LSHIFT, "ShiftLeft"}, {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_LGUI, "MetaLeft"}, {SDL_SCANCODE_RCTRL, "ControlRight"}, {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_RALT, "AltRight"}, {SDL_SCANCODE_RGUI, "MetaRight"},
};

static const PhysicalKey* by_scancode(int scancode)
{
    for (const PhysicalKey& key : physical_keys)
        if (key.scancode == scancode)
            return &key;
    return NULL;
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
        const LayerKey* linux_key = layer_key_for_scancode(physical.scancode);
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
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (layer_key_for_scancode(scancode) != NULL)
            CHECK_MSG(by_scancode(scancode) != NULL, "Linux's table has scancode %d, which no browser key matches",
                      scancode);
    for (int i = 0; i < layer_dom_key_count; ++i)
        CHECK_MSG(by_code(layer_dom_keys[i].code) != NULL, "the browser's table has %s, which no Linux key matches",
                  layer_dom_keys[i].code);
    layout_keys();
    presses();
    return check_finish();
}
