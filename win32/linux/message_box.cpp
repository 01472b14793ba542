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
//
// SDL's X11 box draws each line in the locale's encoding and stops a line at
// the first character the locale cannot show; the text is made showable
// first (box_text), and its long lines are broken as Windows breaks them
// (layer_wrap_box_text). With no window manager nothing gives the new box the
// input focus, so Return and Escape would go elsewhere: the layer gives it
// the focus itself (focus_box_when_shown).
#include "layer.h"

#include <SDL.h>

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <string>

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
    LayerBoxButton set[3];
    int count = layer_box_buttons(type, set);
    for (int i = 0; i < count; ++i) {
        buttons[i] = SDL_MessageBoxButtonData();
        buttons[i].buttonid = set[i].id;
        buttons[i].text = set[i].text;
        if (set[i].is_default)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (set[i].cancels)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    return count;
}

// True when the locale that SDL's box takes from the environment (LC_ALL,
// LC_CTYPE, LANG) shows UTF-8; false for the C locale, another encoding or a
// locale that is not installed (the box then stays in the C locale).
static bool box_locale_is_utf8()
{
    locale_t locale = newlocale(LC_CTYPE_MASK, "", (locale_t)0);
    if (locale == (locale_t)0)
        return false;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    bool utf8 = codeset != NULL && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
    freelocale(locale);
    return utf8;
}

// The length of the well-formed UTF-8 sequence at `p` (no overlong form, no
// surrogate, nothing beyond U+10FFFF), or 0.
static int utf8_sequence_length(const unsigned char* p)
{
    int length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
    if (p[0] < 0xC2 || p[0] > 0xF4)
        return 0;
    for (int i = 1; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] > 0x9F) || (p[0] == 0xF0 && p[1] < 0x90) ||
        (p[0] == 0xF4 && p[1] > 0x8F))
        return 0;
    return length;
}

// `text` as the box can show it whole: ASCII as it is, UTF-8 as it is where
// the locale shows it, every other byte as \xNN.
static std::string box_text(const char* text, bool utf8)
{
    std::string shown;
    const unsigned char* p = (const unsigned char*)text;
    while (*p != '\0') {
        int length = *p < 0x80 ? 1 : utf8 ? utf8_sequence_length(p) : 0;
        if (length > 0) {
            shown.append((const char*)p, (size_t)length);
            p += length;
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", *p);
            shown += escaped;
            ++p;
        }
    }
    return shown;
}

// Windows wraps a box's text at word boundaries, its lines at most about
// 5/8 of the screen's width wide, and cuts a word only when it alone is
// longer than that. SDL's box wraps nothing and grows as wide as its longest
// line, so the layer breaks the lines itself: at most
// (screen width * 5 / 8) / box_char_width characters, box_char_width being
// the average width of a character in the font of SDL's X11 box (its 12
// point font is 6 to 7 pixels wide on average). Without a display's width,
// 1024 pixels are taken.
static const int box_char_width = 7;
static const int box_default_screen_width = 1024;

int layer_box_text_columns(int screen_width)
{
    if (screen_width <= 0)
        screen_width = box_default_screen_width;
    int columns = screen_width * 5 / 8 / box_char_width;
    return columns < 10 ? 10 : columns;
}

static int screen_width()
{
    return layer.video_ready ? DisplayWidth(layer.display, layer.screen) : 0;
}

// Characters (not bytes) in `text`: UTF-8 continuation bytes start none.
static int columns_of(const std::string& text)
{
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// The bytes of the first `count` characters of `text`.
static size_t bytes_of_first(const std::string& text, int count)
{
    size_t i = 0;
    while (i < text.size() && count > 0) {
        ++i;
        while (i < text.size() && ((unsigned char)text[i] & 0xC0) == 0x80)
            ++i;
        --count;
    }
    return i;
}

// One line of the text (no newline in it), broken into lines of at most
// `columns` characters; the spaces at a break are dropped.
static void wrap_line(const std::string& line, int columns, std::string& wrapped)
{
    int column = 0;
    std::string spaces;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            spaces += ' ';
            ++i;
            continue;
        }
        size_t end = line.find(' ', i);
        if (end == std::string::npos)
            end = line.size();
        std::string word = line.substr(i, end - i);
        int width = columns_of(word);
        if (column > 0 && column + (int)spaces.size() + width > columns) {
            wrapped += '\n';
            column = 0;
            spaces.clear();
        }
        wrapped += spaces;
        column += (int)spaces.size();
        spaces.clear();
        // A word too long for a line of its own is cut.
        while (column + width > columns) {
            int room = columns - column;
            if (room > 0) {
                size_t bytes = bytes_of_first(word, room);
                wrapped.append(word, 0, bytes);
                word.erase(0, bytes);
                width -= room;
            }
            wrapped += '\n';
            column = 0;
        }
        wrapped += word;
        column += width;
        i = end;
    }
    wrapped += spaces;
}

// `text` with its lines wrapped at `columns` characters; its own line
// breaks are kept. (Tests check the rule.)
std::string layer_wrap_box_text(const std::string& text, int columns)
{
    std::string wrapped;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        wrap_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, wrapped);
        if (end == std::string::npos)
            return wrapped;
        wrapped += '\n';
        start = end + 1;
    }
}

// Giving the box the input focus where no window manager does: a connection
// of its own watches the root window for the box's window (a new top-level
// window with the box's title) and focuses it once it is mapped. XCB, so
// that no error (the box gone before its focus) reaches Xlib's handler.
struct BoxFocus {
    xcb_connection_t* connection;
    std::string title;
    int stop[2]; // written when the box has ended
    pthread_t thread;
};

static bool titled(xcb_connection_t* connection, xcb_window_t window, const std::string& title)
{
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, NULL);
    if (reply == NULL)
        return false;
    bool same = xcb_get_property_value_length(reply) == (int)title.size() &&
                memcmp(xcb_get_property_value(reply), title.data(), title.size()) == 0;
    free(reply);
    return same;
}

static void* focus_box_when_shown(void* data)
{
    BoxFocus* focus = (BoxFocus*)data;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(focus->connection)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                xcb_map_notify_event_t* map = (xcb_map_notify_event_t*)event;
                if (!map->override_redirect && titled(focus->connection, map->window, focus->title)) {
                    xcb_set_input_focus(focus->connection, XCB_INPUT_FOCUS_POINTER_ROOT, map->window,
                                        XCB_CURRENT_TIME);
                    xcb_flush(focus->connection);
                    free(event);
                    return NULL;
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(focus->connection))
            return NULL;
        pollfd fds[2] = {{xcb_get_file_descriptor(focus->connection), POLLIN, 0}, {focus->stop[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return NULL;
        if (fds[1].revents != 0)
            return NULL;
    }
}

// Starts watching for a box titled `title` where the display has no window
// manager (none has asked for the root's substructure redirection). False
// when there is nothing to do.
static bool start_box_focus(BoxFocus& focus, const char* title)
{
    int screen_number = 0;
    focus.connection = xcb_connect(NULL, &screen_number);
    xcb_screen_t* screen = NULL;
    if (!xcb_connection_has_error(focus.connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(focus.connection));
        for (int i = 0; screens.rem > 0 && i < screen_number; ++i)
            xcb_screen_next(&screens);
        screen = screens.rem > 0 ? screens.data : NULL;
    }
    bool managed = true;
    if (screen != NULL) {
        uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(focus.connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        // Answered after the selection above is in place: no map is missed.
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            focus.connection, xcb_get_window_attributes(focus.connection, screen->root), NULL);
        if (attributes != NULL) {
            managed = (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
            free(attributes);
        }
    }
    focus.title = title;
    if (!managed && pipe2(focus.stop, O_CLOEXEC) == 0) {
        if (pthread_create(&focus.thread, NULL, focus_box_when_shown, &focus) == 0)
            return true;
        close(focus.stop[0]);
        close(focus.stop[1]);
    }
    xcb_disconnect(focus.connection);
    return false;
}

static void stop_box_focus(BoxFocus& focus)
{
    char end = 1;
    ssize_t written = write(focus.stop[1], &end, 1);
    (void)written;
    pthread_join(focus.thread, NULL);
    close(focus.stop[0]);
    close(focus.stop[1]);
    xcb_disconnect(focus.connection);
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
    (void)window;
    box.window = NULL;
    const char* title = caption != NULL ? caption : "Error";
    const char* message = text != NULL ? text : "";
    bool utf8 = box_locale_is_utf8();
    std::string shown_title = box_text(title, utf8);
    std::string shown_message = layer_wrap_box_text(box_text(message, utf8), layer_box_text_columns(screen_width()));
    box.title = shown_title.c_str();
    box.message = shown_message.c_str();
    box.numbuttons = count;
    box.buttons = buttons;

    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(NULL, NULL, end_with_parent); });
    for (;;) {
        int pressed = -1;
        BoxFocus focus;
        bool focusing = start_box_focus(focus, box.title);
        box_parent = getpid();
        showing_box = true;
        int status = SDL_ShowMessageBox(&box, &pressed);
        showing_box = false;
        if (focusing)
            stop_box_focus(focus);
        if (status != 0) {
            fprintf(stderr, "%s: %s\n", title, message);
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
