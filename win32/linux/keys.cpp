// The keyboard's keys, named by their places (XKB key names, which say the
// same place whatever the layout and whatever key codes the X server uses),
// to Windows virtual-key codes and PC scan codes, for the whole of a
// standard keyboard (the characters that key presses make are in
// win32/common/key_messages.cpp). Left and right modifier keys give the
// generic VK_SHIFT, VK_CONTROL and VK_MENU, as WM_KEYDOWN does on Windows.
#include "layer.h"

#include <string.h>

#include <X11/XKBlib.h>

// Looks up Windows key codes by XKB place name or by X key code. A name passes through the alias
// table and is then searched for in this table. layer_read_key_names does that once for each key
// code the display's keyboard names and stores the rows found, so layer_key_for_keycode is a plain
// array read that gives NULL until the names have been read. Every row handed out lives in this
// static table, so callers never free one. A scan code needs its extended flag to tell keys apart:
// 0x47 is Home with it and numpad 7 without.
static const LayerKey key_table[] = {
    {"AC01", 'A', 0x1E, false}, {"AB05", 'B', 0x30, false}, {"AB03", 'C', 0x2E, false},
    {"AC03", 'D', 0x20, false}, {"AD03", 'E', 0x12, false}, {"AC04", 'F', 0x21, false},
    {"AC05", 'G', 0x22, false}, {"AC06", 'H', 0x23, false}, {"AD08", 'I', 0x17, false},
    {"AC07", 'J', 0x24, false}, {"AC08", 'K', 0x25, false}, {"AC09", 'L', 0x26, false},
    {"AB07", 'M', 0x32, false}, {"AB06", 'N', 0x31, false}, {"AD09", 'O', 0x18, false},
    {"AD10", 'P', 0x19, false}, {"AD01", 'Q', 0x10, false}, {"AD04", 'R', 0x13, false},
    {"AC02", 'S', 0x1F, false}, {"AD05", 'T', 0x14, false}, {"AD07", 'U', 0x16, false},
    {"AB04", 'V', 0x2F, false}, {"AD02", 'W', 0x11, false}, {"AB02", 'X', 0x2D, false},
    {"AD06", 'Y', 0x15, false}, {"AB01", 'Z', 0x2C, false},
    {"AE01", '1', 0x02, false}, {"AE02", '2', 0x03, false}, {"AE03", '3', 0x04, false},
    {"AE04", '4', 0x05, false}, {"AE05", '5', 0x06, false}, {"AE06", '6', 0x07, false},
    {"AE07", '7', 0x08, false}, {"AE08", '8', 0x09, false}, {"AE09", '9', 0x0A, false},
    {"AE10", '0', 0x0B, false},
    {"RTRN", VK_RETURN, 0x1C, false}, {"ESC", VK_ESCAPE, 0x01, false},
    {"BKSP", VK_BACK, 0x0E, false}, {"TAB", VK_TAB, 0x0F, false},
    {"SPCE", VK_SPACE, 0x39, false},
    {"AE11", VK_OEM_MINUS, 0x0C, false}, {"AE12", VK_OEM_PLUS, 0x0D, false},
    {"AD11", VK_OEM_4, 0x1A, false}, {"AD12", VK_OEM_6, 0x1B, false},
    {"BKSL", VK_OEM_5, 0x2B, false}, {"AC12", VK_OEM_5, 0x2B, false},
    {"AC10", VK_OEM_1, 0x27, false}, {"AC11", VK_OEM_7, 0x28, false},
    {"TLDE", VK_OEM_3, 0x29, false}, {"AB08", VK_OEM_COMMA, 0x33, false},
    {"AB09", VK_OEM_PERIOD, 0x34, false}, {"AB10", VK_OEM_2, 0x35, false},
    {"LSGT", VK_OEM_102, 0x56, false},
    {"CAPS", VK_CAPITAL, 0x3A, false},
    {"FK01", VK_F1, 0x3B, false}, {"FK02", VK_F2, 0x3C, false}, {"FK03", VK_F3, 0x3D, false},
    {"FK04", VK_F4, 0x3E, false}, {"FK05", VK_F5, 0x3F, false}, {"FK06", VK_F6, 0x40, false},
    {"FK07", VK_F7, 0x41, false}, {"FK08", VK_F8, 0x42, false}, {"FK09", VK_F9, 0x43, false},
    {"FK10", VK_F10, 0x44, false}, {"FK11", VK_F11, 0x57, false},
    {"FK12", VK_F12, 0x58, false},
    {"PRSC", VK_SNAPSHOT, 0x37, true}, {"SCLK", VK_SCROLL, 0x46, false},
    {"PAUS", VK_PAUSE, 0x45, false},
    {"INS", VK_INSERT, 0x52, true}, {"HOME", VK_HOME, 0x47, true},
    {"PGUP", VK_PRIOR, 0x49, true}, {"DELE", VK_DELETE, 0x53, true},
    {"END", VK_END, 0x4F, true}, {"PGDN", VK_NEXT, 0x51, true},
    {"RGHT", VK_RIGHT, 0x4D, true}, {"LEFT", VK_LEFT, 0x4B, true},
    {"DOWN", VK_DOWN, 0x50, true}, {"UP", VK_UP, 0x48, true},
    {"NMLK", VK_NUMLOCK, 0x45, true},
    {"KPDV", VK_DIVIDE, 0x35, true}, {"KPMU", VK_MULTIPLY, 0x37, false},
    {"KPSU", VK_SUBTRACT, 0x4A, false}, {"KPAD", VK_ADD, 0x4E, false},
    {"KPEN", VK_RETURN, 0x1C, true},
    {"KP1", VK_NUMPAD1, 0x4F, false}, {"KP2", VK_NUMPAD2, 0x50, false},
    {"KP3", VK_NUMPAD3, 0x51, false}, {"KP4", VK_NUMPAD4, 0x4B, false},
    {"KP5", VK_NUMPAD5, 0x4C, false}, {"KP6", VK_NUMPAD6, 0x4D, false},
    {"KP7", VK_NUMPAD7, 0x47, false}, {"KP8", VK_NUMPAD8, 0x48, false},
    {"KP9", VK_NUMPAD9, 0x49, false}, {"KP0", VK_NUMPAD0, 0x52, false},
    {"KPDL", VK_DECIMAL, 0x53, false},
    {"COMP", VK_APPS, 0x5D, true},
    {"LCTL", VK_CONTROL, 0x1D, false}, {"LFSH", VK_SHIFT, 0x2A, false},
    {"LALT", VK_MENU, 0x38, false}, {"LWIN", VK_LWIN, 0x5B, true},
    {"RCTL", VK_CONTROL, 0x1D, true}, {"RTSH", VK_SHIFT, 0x36, false},
    {"RALT", VK_MENU, 0x38, true}, {"RWIN", VK_RWIN, 0x5C, true},
};

// Names that some keyboards' descriptions give the same places.
static const char* const aliases[][2] = {
    {"LMTA", "LWIN"}, {"RMTA", "RWIN"}, {"MENU", "COMP"}, {"ALGR", "RALT"}, {"KPDC", "KPDL"},
};

const LayerKey* layer_keys(int* count)
{
    *count = (int)(sizeof key_table / sizeof key_table[0]);
    return key_table;
}

// The match is exact and case-sensitive, and `name` must not be NULL. "MENU", for example, becomes
// "COMP" and gives the VK_APPS row, scan code 0x5D, extended.
const LayerKey* layer_key_for_name(const char* name)
{
    // One pass is enough because no replacement name is itself listed as an alias; a new row
    // should keep it so, since a chain would be followed only in table order.
    for (const auto& alias : aliases)
        if (strcmp(alias[0], name) == 0)
            name = alias[1];
    // Iterating by reference matters: the address returned must be that of the table's row, not of
    // a loop copy that dies on return.
    for (const LayerKey& key : key_table)
        if (strcmp(key.name, name) == 0)
            return &key;
    return NULL;
}

// The key at each X key code, from the keyboard's description.
static const LayerKey* keys_by_code[256];

void layer_read_key_names(Display* display)
{
    // Clearing first means that a failure below leaves every code without a key, rather than with
    // rows from an earlier keyboard.
    memset(keys_by_code, 0, sizeof keys_by_code);
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keyboard == NULL)
        return;
    // XkbGetMap was asked for no map parts, so the names have to be fetched into the description
    // separately.
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != NULL &&
        keyboard->names->keys != NULL) {
        // XKB pads short names with NULs but leaves four-letter ones unterminated, hence the extra
        // byte in `name`. A code named "AC01" gets the 'A' row; an unnamed code, or a name outside
        // the table, stays NULL.
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && code < 256; ++code) {
            char name[XkbKeyNameLength + 1] = "";
            memcpy(name, keyboard->names->keys[code].name, XkbKeyNameLength);
            if (name[0] != '\0')
                keys_by_code[code] = layer_key_for_name(name);
        }
    }
    // The stored rows point into key_table, not into this description, so they outlive it.
    XkbFreeKeyboard(keyboard, 0, True);
}

const LayerKey* layer_key_for_keycode(unsigned keycode)
{
    // The bound keeps a code beyond the 256 slots from reading past the array.
    return keycode < 256 ? keys_by_code[keycode] : NULL;
}
