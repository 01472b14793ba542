// The message box, over SDL's.
//
// The buttons are those the MB_ type asks for, left to right in Windows'
// order; Return presses the default button (MB_DEFBUTTONn, the first when
// there is no nth), Escape and the close box press Cancel where there is one,
// OK in an MB_OK box, and nothing in the boxes that cannot be cancelled
// (MB_YESNO, MB_ABORTRETRYIGNORE). The result is the ID of the button pressed.
//
// SDL shows the box from a child process on X11. That process holds the
// program's display connection too, so were it to outlive the program, the
// box and the program's window would stay on the screen: it is made to end
// with the program.
#include "layer.h"

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <unistd.h>

struct ButtonSet {
    int count;
    int ids[3];
    const char* texts[3];
    int cancel_id; // pressed by Escape and the close box; 0: none
};

static const ButtonSet button_sets[] = {
    {1, {IDOK}, {"OK"}, IDOK},                                                              // MB_OK
    {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}, IDCANCEL},                                      // MB_OKCANCEL
    {3, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, 0},                     // MB_ABORTRETRYIGNORE
    {3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, IDCANCEL},                        // MB_YESNOCANCEL
    {2, {IDYES, IDNO}, {"Yes", "No"}, 0},                                                   // MB_YESNO
    {2, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, IDCANCEL},                                // MB_RETRYCANCEL
    {3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"Cancel", "Try Again", "Continue"}, IDCANCEL}, // MB_CANCELTRYCONTINUE
};

static volatile bool showing_box;
static pid_t box_parent;

// In the child that SDL forks for the box: die with the program.
static void end_with_parent()
{
    if (!showing_box)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != box_parent)
        _exit(1); // the program ended before the line above
}

static Uint32 icon_flags(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
        return SDL_MESSAGEBOX_INFORMATION;
    }
    return 0;
}

// The buttons of a box type, left to right, each with the key that presses
// it: Return the default button, Escape the one that cancels. Returns their
// number; 0 for a type beyond MB_CANCELTRYCONTINUE. (Tests check the table.)
int layer_message_box_buttons(UINT type, SDL_MessageBoxButtonData buttons[3])
{
    if ((type & MB_TYPEMASK) >= sizeof button_sets / sizeof button_sets[0])
        return 0;
    const ButtonSet& set = button_sets[type & MB_TYPEMASK];
    int default_index = (int)((type & MB_DEFMASK) >> 8);
    if (default_index >= set.count)
        default_index = 0;
    for (int i = 0; i < set.count; ++i) {
        buttons[i] = SDL_MessageBoxButtonData();
        buttons[i].buttonid = set.ids[i];
        buttons[i].text = set.texts[i];
        if (i == default_index)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (set.ids[i] == set.cancel_id)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    return set.count;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    SDL_MessageBoxButtonData buttons[3];
    int count = layer_message_box_buttons(type, buttons);
    if (count == 0) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    int cancel_id = 0; // the close box's answer, as Escape's; 0: the box stays
    for (int i = 0; i < count; ++i)
        if (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)
            cancel_id = buttons[i].buttonid;
    SDL_MessageBoxData box = {};
    box.flags = icon_flags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    LayerWindow* window = layer_window_from_handle(owner);
    box.window = window ? window->sdl : NULL;
    box.title = caption != NULL ? caption : "Error";
    box.message = text != NULL ? text : "";
    box.numbuttons = count;
    box.buttons = buttons;

    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(NULL, NULL, end_with_parent); });
    for (;;) {
        int pressed = -1;
        box_parent = getpid();
        showing_box = true;
        int status = SDL_ShowMessageBox(&box, &pressed);
        showing_box = false;
        if (status != 0) {
            fprintf(stderr, "%s: %s\n", box.title, box.message);
            return 0;
        }
        if (pressed >= 0)
            return pressed;
        // Closed by the window manager: as Escape, and a box that cannot be
        // cancelled stays.
        if (cancel_id != 0)
            return cancel_id;
    }
}
