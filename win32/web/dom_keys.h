// The browser side's key table: DOM key codes (KeyboardEvent.code) to
// Windows' codes. Apart from layer.h so that it compiles natively too.
#pragma once

#include "win32.h"

struct LayerDomKey {
    const char* code; // KeyboardEvent.code
    BYTE vk;          // virtual-key code
    BYTE scan;        // PC (set 1) scan code
    bool extended;
};
extern const LayerDomKey layer_dom_keys[];
extern const int layer_dom_key_count;
// The key for a DOM key code, or NULL for keys outside the table.
const LayerDomKey* layer_key_for_code(const char* code);
// The key of a key event, from its KeyboardEvent.code and .key: letters and
// digits by what the key says, other keys by their place; false for keys
// that have no virtual-key code.
bool layer_key_for_event(const char* code, const char* key, LayerDomKey* made);
// The same for the events of one press: a key's repeats and its release keep
// the virtual key it went down with, as on Windows, whatever Shift or AltGr
// make it say meanwhile.
bool layer_key_for_press(const char* code, const char* key, bool down, bool repeat, LayerDomKey* made);
