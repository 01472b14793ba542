// The buttons of a message box, by its MB_ type.
#include "layer_common.h"

// Turns a box's MB_ type into its buttons: the low bits pick a row of a fixed table, which is
// copied into the caller's array with the default and cancelling buttons marked.
struct ButtonSet {
    int count;
    int ids[3];
    const char* texts[3];
    int cancel_id; // pressed by Escape and the close box; 0: none
};

// Indexed by the type's value, MB_OK (0) to MB_CANCELTRYCONTINUE (6), so the rows must stay in
// that order.
static const ButtonSet button_sets[] = {
    {1, {IDOK}, {"OK"}, IDOK},                                                              // MB_OK
    {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}, IDCANCEL},                                      // MB_OKCANCEL
    {3, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, 0},                     // MB_ABORTRETRYIGNORE
    {3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, IDCANCEL},                        // MB_YESNOCANCEL
    {2, {IDYES, IDNO}, {"Yes", "No"}, 0},                                                   // MB_YESNO
    {2, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, IDCANCEL},                                // MB_RETRYCANCEL
    {3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"Cancel", "Try Again", "Continue"}, IDCANCEL}, // MB_CANCELTRYCONTINUE
};

int layer_box_buttons(UINT type, LayerBoxButton buttons[3])
{
    if ((type & MB_TYPEMASK) >= sizeof button_sets / sizeof button_sets[0])
        return 0;
    const ButtonSet& set = button_sets[type & MB_TYPEMASK];
    // MB_DEFBUTTON2 is 0x100, which gives index 1; MB_DEFBUTTON3 on a two-button MB_YESNO gives 2,
    // past the end, and falls back to the first.
    int default_index = (int)((type & MB_DEFMASK) >> 8);
    if (default_index >= set.count)
        default_index = 0;
    for (int i = 0; i < set.count; ++i) {
        buttons[i].id = set.ids[i];
        buttons[i].text = set.texts[i];
        buttons[i].is_default = i == default_index;
        // No button id is 0, so a cancel_id of 0 marks none.
        buttons[i].cancels = set.ids[i] == set.cancel_id;
    }
    return set.count;
}
