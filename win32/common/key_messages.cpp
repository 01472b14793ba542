// Key messages and the characters that keys make, as Windows gives them for
// a US layout; each side of the layer maps its own key events to virtual-key
// and scan codes first.
#include "layer_common.h"

LayerKeyMessage layer_key_message(BYTE vk, BYTE scan, bool extended, bool down, bool repeat, bool alt_held,
                                  bool ctrl_held)
{
    bool alt = alt_held || vk == VK_MENU;
    // F10, and keys pressed with Alt (but not Ctrl+Alt), are system keys.
    bool system = vk == VK_F10 || (alt && !ctrl_held);
    if (vk == VK_MENU && !down)
        system = !ctrl_held;
    LPARAM lparam = 1 | ((LPARAM)scan << 16);
    if (extended)
        lparam |= 1 << 24;
    if (alt && !(vk == VK_MENU && !down))
        lparam |= 1 << 29;
    if (!down)
        lparam |= (LPARAM)0xC0000000u;
    else if (repeat)
        lparam |= 1 << 30;
    LayerKeyMessage result;
    result.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    result.lparam = lparam;
    return result;
}

// Unshifted and shifted characters of the punctuation keys.
struct PunctuationKey {
    BYTE vk;
    char plain;
    char shifted;
};

static const PunctuationKey punctuation[] = {
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'},  {VK_OEM_4, '[', '{'},     {VK_OEM_6, ']', '}'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_1, ';', ':'},     {VK_OEM_7, '\'', '"'},    {VK_OEM_3, '`', '~'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_102, '\\', '|'},
};

int layer_char_for_key(BYTE vk, bool shift, bool ctrl, bool caps_lock)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return vk - 'A' + 1; // Ctrl+A is 1, as on Windows
        return shift != caps_lock ? vk : vk - 'A' + 'a';
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted_digits[] = ")!@#$%^&*(";
        return shift ? shifted_digits[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_ESCAPE:
        return 27;
    case VK_RETURN:
        return 13;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    for (const PunctuationKey& key : punctuation)
        if (key.vk == vk)
            return shift ? key.shifted : key.plain;
    return 0;
}
