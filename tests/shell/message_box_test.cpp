// Which button of each MessageBoxA type answers Return and Escape, as on
// Windows: Return presses the default button (MB_DEFBUTTONn, the first where
// there is no nth), Escape presses Cancel where the box has one, OK in an
// MB_OK box, and nothing in a box that cannot be cancelled. The box is SDL's,
// which presses the button flagged for the key (and nothing when no button
// is), so the table is read from the buttons the layer hands SDL. No box is
// shown: the test needs no display.
//
// With the argument "owner", in a display of its own: a box over a window
// of the layer's is made transient for that window, as SDL makes its box
// transient for an SDL window. The box is a stand-in (layer_set_box_shower):
// an X window with the box's title, which waits for the property.
#include <poll.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "box_testing.h"
#include "check.h"
#include "layer.h"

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

// What the stand-in box saw: the window it was made transient for within
// 10 s (0 for none), and its title.
static Window transient_for;
static std::string shown_title;

static double seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static int stand_in_box(const SDL_MessageBoxData* box, int* pressed)
{
    shown_title = box->title;
    transient_for = 0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL)
        return -1;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(display, window, box->title);
    XMapWindow(display, window);
    XFlush(display);
    double deadline = seconds() + 10;
    while (transient_for == 0 && seconds() < deadline) {
        Window owner = 0;
        if (XGetTransientForHint(display, window, &owner))
            transient_for = owner;
        else
            poll(NULL, 0, 20);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    *pressed = box->buttons[0].buttonid;
    return 0;
}

static int check_owner()
{
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = "MessageBoxOwner";
    CHECK(RegisterClassExA(&window_class) != 0);
    HWND window = CreateWindowExA(0, "MessageBoxOwner", "box owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL,
                                  NULL, NULL, NULL);
    CHECK(window != NULL);
    ShowWindow(window, SW_SHOW);
    unsigned long owner = layer_x_window_of(window);
    CHECK_MSG(owner != 0, "the window has no X window");
    layer_set_box_shower(stand_in_box);
    CHECK(MessageBoxA(window, "text", "owned box", MB_OK) == IDOK);
    CHECK_MSG(shown_title == "owned box" && transient_for == owner,
              "the box \"%s\" is transient for 0x%lx, expected the owner 0x%lx", shown_title.c_str(),
              (unsigned long)transient_for, owner);
    DestroyWindow(window);
    return check_finish();
}

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "owner") == 0)
        return check_owner();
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
