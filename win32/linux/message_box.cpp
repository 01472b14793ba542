// The message box, over SDL's, with SDL2 loaded when the first box is shown
// (sdl_library.cpp): where it cannot be, the box's text goes to stderr.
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
// (layer_wrap_box_text). SDL makes its box transient for an SDL window only,
// and the layer's windows are not SDL's: the layer marks the box transient
// for its owner itself, so that the window manager keeps it above the owner.
// With no window manager nothing gives the new box the input focus, so
// Return and Escape would go elsewhere: the layer gives it the focus itself
// (watch_box).
#include "layer.h"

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

#include "box_testing.h"
#include "sdl_library.h"

static volatile bool showing_box;
static pid_t box_parent;
static int (*box_shower)(const SDL_MessageBoxData*, int*);

void layer_set_box_shower(int (*show)(const SDL_MessageBoxData* box, int* pressed))
{
    box_shower = show;
}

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

// The box's window, seen from a connection of the layer's own to DISPLAY: it
// watches the root window for a new top-level window with the box's title,
// marks it transient for the owner's window, and where no window manager
// runs gives it the input focus once it is mapped. XCB, so that no error
// (the box gone before its focus) reaches Xlib's handler.
struct BoxWatch {
    xcb_connection_t* connection; // NULL: no display
    xcb_window_t root;
    int screen_width;
    bool managed; // a window manager runs (it has the root's substructure redirection)
    xcb_window_t owner; // 0: none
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

// The box's window, once found: transient for the owner. SDL sets the title
// before it maps the box, and a window manager that sees the property after
// the map still takes it.
static void found_box(BoxWatch* watch, xcb_window_t window, xcb_window_t* box)
{
    *box = window;
    if (watch->owner != 0)
        xcb_change_property(watch->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &watch->owner);
    xcb_flush(watch->connection);
}

static void* watch_box(void* data)
{
    BoxWatch* watch = (BoxWatch*)data;
    xcb_window_t box = 0;
    bool focused = watch->managed; // a window manager gives the focus itself
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(watch->connection)) {
            switch (event->response_type & 0x7F) {
            case XCB_CREATE_NOTIFY: {
                // The title may come later: its change is watched too.
                xcb_create_notify_event_t* create = (xcb_create_notify_event_t*)event;
                if (box != 0 || create->parent != watch->root || create->override_redirect)
                    break;
                uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(watch->connection, create->window, XCB_CW_EVENT_MASK, &mask);
                if (titled(watch->connection, create->window, watch->title))
                    found_box(watch, create->window, &box);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                xcb_property_notify_event_t* property = (xcb_property_notify_event_t*)event;
                if (box == 0 && property->atom == XCB_ATOM_WM_NAME &&
                    titled(watch->connection, property->window, watch->title))
                    found_box(watch, property->window, &box);
                break;
            }
            case XCB_MAP_NOTIFY: {
                // Seen on the root only where no window manager reparents the box.
                xcb_map_notify_event_t* map = (xcb_map_notify_event_t*)event;
                if (map->override_redirect || focused)
                    break;
                if (box == 0 && titled(watch->connection, map->window, watch->title))
                    found_box(watch, map->window, &box);
                if (map->window == box) {
                    xcb_set_input_focus(watch->connection, XCB_INPUT_FOCUS_POINTER_ROOT, box, XCB_CURRENT_TIME);
                    xcb_flush(watch->connection);
                    focused = true;
                }
                break;
            }
            }
            free(event);
            if (box != 0 && focused)
                return NULL;
        }
        if (xcb_connection_has_error(watch->connection))
            return NULL;
        pollfd fds[2] = {{xcb_get_file_descriptor(watch->connection), POLLIN, 0}, {watch->stop[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return NULL;
        if (fds[1].revents != 0)
            return NULL;
    }
}

// Connects to DISPLAY's screen for the boxes of one MessageBoxA call, and
// asks for the root's new windows. Leaves watch->connection NULL where there
// is no display.
static void open_box_display(BoxWatch& watch)
{
    watch.connection = NULL;
    watch.screen_width = 0;
    watch.managed = true;
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(NULL, &screen_number);
    xcb_screen_t* screen = NULL;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; screens.rem > 0 && i < screen_number; ++i)
            xcb_screen_next(&screens);
        screen = screens.rem > 0 ? screens.data : NULL;
    }
    if (screen == NULL) {
        xcb_disconnect(connection);
        return;
    }
    watch.connection = connection;
    watch.root = screen->root;
    watch.screen_width = screen->width_in_pixels;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Answered after the selection above is in place: no new window is missed.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, screen->root), NULL);
    if (attributes != NULL) {
        watch.managed = (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
        free(attributes);
    }
}

// Starts watching for the box about to be shown, titled `title`. False when
// there is nothing to do: no display, or a window manager and no owner.
static bool start_box_watch(BoxWatch& watch, const char* title)
{
    if (watch.connection == NULL || (watch.managed && watch.owner == 0))
        return false;
    // What came while no box was up concerns none.
    while (xcb_generic_event_t* event = xcb_poll_for_event(watch.connection))
        free(event);
    watch.title = title;
    if (pipe2(watch.stop, O_CLOEXEC) != 0)
        return false;
    if (pthread_create(&watch.thread, NULL, watch_box, &watch) == 0)
        return true;
    close(watch.stop[0]);
    close(watch.stop[1]);
    return false;
}

static void stop_box_watch(BoxWatch& watch)
{
    char end = 1;
    ssize_t written = write(watch.stop[1], &end, 1);
    (void)written;
    pthread_join(watch.thread, NULL);
    close(watch.stop[0]);
    close(watch.stop[1]);
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    SDL_MessageBoxButtonData buttons[3];
    int count = layer_message_box_buttons(type, buttons);
    if (count == 0) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    const char* title = caption != NULL ? caption : "Error";
    const char* message = text != NULL ? text : "";
    int (*show)(const SDL_MessageBoxData*, int*) = box_shower;
    if (show == NULL) {
        const SdlLibrary* sdl = layer_sdl_library();
        show = sdl != NULL ? sdl->ShowMessageBox : NULL;
    }
    if (show == NULL) {
        fprintf(stderr, "%s: %s\n", title, message);
        return 0;
    }
    int cancel_id = 0; // the close box's answer, as Escape's; 0: the box stays
    for (int i = 0; i < count; ++i)
        if (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)
            cancel_id = buttons[i].buttonid;
    BoxWatch watch;
    open_box_display(watch);
    watch.owner = (xcb_window_t)layer_x_window_of(owner);
    SDL_MessageBoxData box = {};
    box.flags = icon_flags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    bool utf8 = box_locale_is_utf8();
    std::string shown_title = box_text(title, utf8);
    std::string shown_message =
        layer_wrap_box_text(box_text(message, utf8), layer_box_text_columns(watch.screen_width));
    box.title = shown_title.c_str();
    box.message = shown_message.c_str();
    box.numbuttons = count;
    box.buttons = buttons;

    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(NULL, NULL, end_with_parent); });
    int answer = -1;
    while (answer < 0) {
        int pressed = -1;
        bool watching = start_box_watch(watch, box.title);
        box_parent = getpid();
        showing_box = true;
        int status = show(&box, &pressed);
        showing_box = false;
        if (watching)
            stop_box_watch(watch);
        if (status != 0) {
            fprintf(stderr, "%s: %s\n", title, message);
            answer = 0;
        } else if (pressed >= 0) {
            answer = pressed;
        } else if (cancel_id != 0) {
            // Closed by the window manager: as Escape, and a box that cannot
            // be cancelled stays.
            answer = cancel_id;
        }
    }
    if (watch.connection != NULL)
        xcb_disconnect(watch.connection);
    return answer;
}
