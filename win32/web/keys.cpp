// DOM key codes (KeyboardEvent.code, the key's place on the keyboard) to
// Windows virtual-key codes and PC scan codes, the same keys and codes as the
// Linux side's table. Left and right modifier keys give the generic
// VK_SHIFT, VK_CONTROL and VK_MENU, as WM_KEYDOWN does on Windows. A key
// event's virtual key then follows the layout for letters and digits, as
// Windows' does (layer_key_for_event).
#include "dom_keys.h"

#include <string.h>

#include "layer_common.h"

const LayerDomKey layer_dom_keys[] = {
    {"KeyA", 'A', 0x1E, false}, {"KeyB", 'B', 0x30, false}, {"KeyC", 'C', 0x2E, false},
    {"KeyD", 'D', 0x20, false}, {"KeyE", 'E', 0x12, false}, {"KeyF", 'F', 0x21, false},
    {"KeyG", 'G', 0x22, false}, {"KeyH", 'H', 0x23, false}, {"KeyI", 'I', 0x17, false},
    {"KeyJ", 'J', 0x24, false}, {"KeyK", 'K', 0x25, false}, {"KeyL", 'L', 0x26, false},
    {"KeyM", 'M', 0x32, false}, {"KeyN", 'N', 0x31, false}, {"KeyO", 'O', 0x18, false},
    {"KeyP", 'P', 0x19, false}, {"KeyQ", 'Q', 0x10, false}, {"KeyR", 'R', 0x13, false},
    {"KeyS", 'S', 0x1F, false}, {"KeyT", 'T', 0x14, false}, {"KeyU", 'U', 0x16, false},
    {"KeyV", 'V', 0x2F, false}, {"KeyW", 'W', 0x11, false}, {"KeyX", 'X', 0x2D, false},
    {"KeyY", 'Y', 0x15, false}, {"KeyZ", 'Z', 0x2C, false},
    {"Digit1", '1', 0x02, false}, {"Digit2", '2', 0x03, false}, {"Digit3", '3', 0x04, false},
    {"Digit4", '4', 0x05, false}, {"Digit5", '5', 0x06, false}, {"Digit6", '6', 0x07, false},
    {"Digit7", '7', 0x08, false}, {"Digit8", '8', 0x09, false}, {"Digit9", '9', 0x0A, false},
    {"Digit0", '0', 0x0B, false},
    {"Enter", VK_RETURN, 0x1C, false}, {"Escape", VK_ESCAPE, 0x01, false},
    {"Backspace", VK_BACK, 0x0E, false}, {"Tab", VK_TAB, 0x0F, false},
    {"Space", VK_SPACE, 0x39, false},
    {"Minus", VK_OEM_MINUS, 0x0C, false}, {"Equal", VK_OEM_PLUS, 0x0D, false},
    {"BracketLeft", VK_OEM_4, 0x1A, false}, {"BracketRight", VK_OEM_6, 0x1B, false},
    {"Backslash", VK_OEM_5, 0x2B, false},
    {"Semicolon", VK_OEM_1, 0x27, false}, {"Quote", VK_OEM_7, 0x28, false},
    {"Backquote", VK_OEM_3, 0x29, false}, {"Comma", VK_OEM_COMMA, 0x33, false},
    {"Period", VK_OEM_PERIOD, 0x34, false}, {"Slash", VK_OEM_2, 0x35, false},
    {"IntlBackslash", VK_OEM_102, 0x56, false},
    {"CapsLock", VK_CAPITAL, 0x3A, false},
    {"F1", VK_F1, 0x3B, false}, {"F2", VK_F2, 0x3C, false}, {"F3", VK_F3, 0x3D, false},
    {"F4", VK_F4, 0x3E, false}, {"F5", VK_F5, 0x3F, false}, {"F6", VK_F6, 0x40, false},
    {"F7", VK_F7, 0x41, false}, {"F8", VK_F8, 0x42, false}, {"F9", VK_F9, 0x43, false},
    {"F10", VK_F10, 0x44, false}, {"F11", VK_F11, 0x57, false}, {"F12", VK_F12, 0x58, false},
    {"PrintScreen", VK_SNAPSHOT, 0x37, true}, {"ScrollLock", VK_SCROLL, 0x46, false},
    {"Pause", VK_PAUSE, 0x45, false},
    {"Insert", VK_INSERT, 0x52, true}, {"Home", VK_HOME, 0x47, true},
    {"PageUp", VK_PRIOR, 0x49, true}, {"Delete", VK_DELETE, 0x53, true},
    {"End", VK_END, 0x4F, true}, {"PageDown", VK_NEXT, 0x51, true},
    {"ArrowRight", VK_RIGHT, 0x4D, true}, {"ArrowLeft", VK_LEFT, 0x4B, true},
    {"ArrowDown", VK_DOWN, 0x50, true}, {"ArrowUp", VK_UP, 0x48, true},
    {"NumLock", VK_NUMLOCK, 0x45, true},
    {"NumpadDivide", VK_DIVIDE, 0x35, true}, {"NumpadMultiply", VK_MULTIPLY, 0x37, false},
    {"NumpadSubtract", VK_SUBTRACT, 0x4A, false}, {"NumpadAdd", VK_ADD, 0x4E, false},
    {"NumpadEnter", VK_RETURN, 0x1C, true},
    {"Numpad1", VK_NUMPAD1, 0x4F, false}, {"Numpad2", VK_NUMPAD2, 0x50, false},
    {"Numpad3", VK_NUMPAD3, 0x51, false}, {"Numpad4", VK_NUMPAD4, 0x4B, false},
    {"Numpad5", VK_NUMPAD5, 0x4C, false}, {"Numpad6", VK_NUMPAD6, 0x4D, false},
    {"Numpad7", VK_NUMPAD7, 0x47, false}, {"Numpad8", VK_NUMPAD8, 0x48, false},
    {"Numpad9", VK_NUMPAD9, 0x49, false}, {"Numpad0", VK_NUMPAD0, 0x52, false},
    {"NumpadDecimal", VK_DECIMAL, 0x53, false},
    {"ContextMenu", VK_APPS, 0x5D, true},
    {"ControlLeft", VK_CONTROL, 0x1D, false}, {"ShiftLeft", VK_SHIFT, 0x2A, false},
    {"AltLeft", VK_MENU, 0x38, false}, {"MetaLeft", VK_LWIN, 0x5B, true},
    {"ControlRight", VK_CONTROL, 0x1D, true}, {"ShiftRight", VK_SHIFT, 0x36, false},
    {"AltRight", VK_MENU, 0x38, true}, {"MetaRight", VK_RWIN, 0x5C, true},
};

const int layer_dom_key_count = sizeof layer_dom_keys / sizeof layer_dom_keys[0];

const LayerDomKey* layer_key_for_code(const char* code)
{
    for (int i = 0; i < layer_dom_key_count; ++i)
        if (strcmp(layer_dom_keys[i].code, code) == 0)
            return &layer_dom_keys[i];
    return NULL;
}

// A key in the typing area, whose virtual key a layout may move: the
// letters, the digits and the punctuation keys.
static bool is_writing_key(BYTE vk)
{
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
           (vk >= VK_OEM_4 && vk <= VK_OEM_7) || vk == VK_OEM_102;
}

// The virtual key of a KeyboardEvent.key that is one Latin letter or digit;
// 0 for any other.
static BYTE letter_or_digit(const char* key)
{
    char c = key[0];
    if (c == '\0' || key[1] != '\0')
        return 0;
    if (c >= 'a' && c <= 'z')
        return (BYTE)(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return (BYTE)c;
    return 0;
}

static const LayerDomKey* key_for_vk(BYTE vk)
{
    for (int i = 0; i < layer_dom_key_count; ++i)
        if (layer_dom_keys[i].vk == vk)
            return &layer_dom_keys[i];
    return NULL;
}

// The US key that a KeyboardEvent.key names, for an event with no place: a
// key whose value is its code ("Escape", "ArrowLeft", "F5"), one of the
// modifiers' values, or the key that types that one character, unshifted
// first.
static const LayerDomKey* key_for_value(const char* key)
{
    static const struct {
        const char* value;
        const char* code;
    } modifiers[] = {
        {"Shift", "ShiftLeft"}, {"Control", "ControlLeft"}, {"Alt", "AltLeft"},
        {"AltGraph", "AltRight"}, {"Meta", "MetaLeft"},
    };
    for (const auto& modifier : modifiers)
        if (strcmp(modifier.value, key) == 0)
            return layer_key_for_code(modifier.code);
    const LayerDomKey* named = layer_key_for_code(key);
    if (named != NULL)
        return named;
    unsigned char c = (unsigned char)key[0];
    if (c < ' ' || c >= 0x7F || key[1] != '\0')
        return NULL;
    for (int shift = 0; shift < 2; ++shift)
        for (int i = 0; i < layer_dom_key_count; ++i)
            if (layer_char_for_key(layer_dom_keys[i].vk, shift != 0, false, false) == c)
                return &layer_dom_keys[i];
    return NULL;
}

bool layer_key_for_event(const char* code, const char* key, LayerDomKey* made)
{
    const LayerDomKey* place = layer_key_for_code(code);
    BYTE vk = letter_or_digit(key);
    if (place != NULL && (vk == 0 || !is_writing_key(place->vk))) {
        *made = *place;
        return true;
    }
    const LayerDomKey* us_key = vk != 0 ? key_for_vk(vk) : key_for_value(key);
    if (us_key == NULL)
        return false;
    *made = place != NULL ? *place : *us_key;
    made->vk = us_key->vk;
    return true;
}

// The virtual key that each place in the table went down with; 0 for none.
static BYTE pressed_vk[sizeof layer_dom_keys / sizeof layer_dom_keys[0]];

bool layer_key_for_press(const char* code, const char* key, bool down, bool repeat, LayerDomKey* made)
{
    if (!layer_key_for_event(code, key, made))
        return false;
    const LayerDomKey* place = layer_key_for_code(code);
    if (place == NULL)
        return true; // no place to know the press by
    BYTE* pressed = &pressed_vk[place - layer_dom_keys];
    if (*pressed != 0 && (repeat || !down))
        made->vk = *pressed;
    *pressed = down ? made->vk : 0;
    return true;
}
