// Which button of each MessageBoxA type answers Return and Escape, as on
// Windows: Return presses the default button (MB_DEFBUTTONn, the first where
// there is no nth), Escape presses Cancel where the box has one, OK in an
// MB_OK box, and nothing in a box that cannot be cancelled. The box is SDL's,
// which presses the button flagged for the key (and nothing when no button
// is), so the table is read from the buttons the layer hands SDL. No box is
// shown: the test needs no display.
#include <string.h>

#include "check.h"
#include "layer.h"

// win32/linux/message_box.cpp
int layer_message_box_buttons(UINT type, SDL_MessageBoxButtonData buttons[3]);

static const char* button_text(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    }
    return "?";
}

// The button SDL presses for a key: the one flagged for it; 0 for none.
// More than one flagged is a fault of its own.
static int pressed_by(const SDL_MessageBoxButtonData* buttons, int count, Uint32 flag, bool* single)
{
    int id = 0, flagged = 0;
    for (int i = 0; i < count; ++i)
        if (buttons[i].flags & flag) {
            if (flagged++ == 0)
                id = buttons[i].buttonid;
        }
    *single = flagged <= 1;
    return id;
}

int main()
{
    struct Row {
        UINT type;
        const char* name;
        int ids[3];       // left to right; 0 past the last
        int on_return[4]; // MB_DEFBUTTON1..4
        int on_escape;    // 0: the box stays
    };
    static const Row rows[] = {
        {MB_OK, "MB_OK", {IDOK}, {IDOK, IDOK, IDOK, IDOK}, IDOK},
        {MB_OKCANCEL, "MB_OKCANCEL", {IDOK, IDCANCEL}, {IDOK, IDCANCEL, IDOK, IDOK}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, "MB_ABORTRETRYIGNORE", {IDABORT, IDRETRY, IDIGNORE},
         {IDABORT, IDRETRY, IDIGNORE, IDABORT}, 0},
        {MB_YESNOCANCEL, "MB_YESNOCANCEL", {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDCANCEL, IDYES}, IDCANCEL},
        {MB_YESNO, "MB_YESNO", {IDYES, IDNO}, {IDYES, IDNO, IDYES, IDYES}, 0},
        {MB_RETRYCANCEL, "MB_RETRYCANCEL", {IDRETRY, IDCANCEL}, {IDRETRY, IDCANCEL, IDRETRY, IDRETRY}, IDCANCEL},
        {MB_CANCELTRYCONTINUE, "MB_CANCELTRYCONTINUE", {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
         {IDCANCEL, IDTRYAGAIN, IDCONTINUE, IDCANCEL}, IDCANCEL},
    };
    static const UINT default_flags[4] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
    // An icon changes no button.
    for (UINT icon : {0u, (UINT)MB_ICONQUESTION}) {
        for (const Row& row : rows) {
            int expected_count = row.ids[2] ? 3 : row.ids[1] ? 2 : 1;
            for (int d = 0; d < 4; ++d) {
                SDL_MessageBoxButtonData buttons[3];
                memset(buttons, 0, sizeof buttons);
                int count = layer_message_box_buttons(row.type | default_flags[d] | icon, buttons);
                bool order = count == expected_count;
                for (int i = 0; order && i < count; ++i)
                    order = buttons[i].buttonid == row.ids[i] && buttons[i].text != NULL &&
                            strcmp(buttons[i].text, button_text(row.ids[i])) == 0;
                CHECK_MSG(order, "%s: %d buttons, first %d \"%s\"", row.name, count, count > 0 ? buttons[0].buttonid : 0,
                          count > 0 && buttons[0].text ? buttons[0].text : "");
                bool single_return = false, single_escape = false;
                int on_return = pressed_by(buttons, count, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, &single_return);
                int on_escape = pressed_by(buttons, count, SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, &single_escape);
                CHECK_MSG(single_return && on_return == row.on_return[d], "%s | MB_DEFBUTTON%d: Return gives %d, expected %d",
                          row.name, d + 1, on_return, row.on_return[d]);
                CHECK_MSG(single_escape && on_escape == row.on_escape, "%s | MB_DEFBUTTON%d: Escape gives %d, expected %d",
                          row.name, d + 1, on_escape, row.on_escape);
            }
        }
    }

    // A type beyond the last fails at once, with no box (the layer's
    // documented difference from Wine, which shows one).
    for (UINT type : {7u, 15u}) {
        SetLastError(0);
        CHECK_MSG(MessageBoxA(NULL, "text", "caption", type) == 0 && GetLastError() == ERROR_INVALID_MSGBOX_STYLE,
                  "type %u: last error %lu", type, (unsigned long)GetLastError());
    }
    return check_finish();
}
