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
