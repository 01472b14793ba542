// How MessageBoxA breaks a long text into lines, as Windows does: at word
// boundaries, no line longer than the box's width in characters, a word cut
// only when it alone is longer, the text's own line breaks kept. The width
// is about 5/8 of the screen's. The box is caught before SDL's
// (layer_set_box_shower): no box is shown and no display is needed. With the
// argument "screen", in a display of its own: the width is that of
// DISPLAY's screen.
#include <stdlib.h>
#include <string.h>

#include <string>

#include <X11/Xlib.h>

#include "box_testing.h"
#include "check.h"
#include "layer.h"

static std::string shown_message;

static int catch_box(const SDL_MessageBoxData* box, int* pressed)
{
    shown_message = box->message != NULL ? box->message : "(null)";
    *pressed = box->buttons[0].buttonid;
    return 0;
}

struct Case {
    const char* text;
    int columns;
    const char* wrapped;
};

static const Case cases[] = {
    {"short text", 20, "short text"},
    {"exactly twenty chars", 20, "exactly twenty chars"},
    {"", 20, ""},
    // Broken at the last space that keeps the line within the width.
    {"the quick brown fox jumps over the lazy dog", 20, "the quick brown fox\njumps over the lazy\ndog"},
    {"one two  three", 8, "one two\nthree"},
    // A word longer than a line is cut; the words around it are not.
    {"see /a/very/long/path/to/a/file now", 10, "see\n/a/very/lo\nng/path/to\n/a/file\nnow"},
    {"abcdefghijklmnopqrstuvwxy", 10, "abcdefghij\nklmnopqrst\nuvwxy"},
    // The text's own line breaks stay, each line wrapped by itself.
    {"first line\nsecond line is longer\n\nlast", 12, "first line\nsecond line\nis longer\n\nlast"},
    // Characters are counted, not bytes: "caf\xC3\xA9" is four.
    {"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9", 9, "caf\xC3\xA9 caf\xC3\xA9\ncaf\xC3\xA9"},
    {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9"},
};

static std::string long_text()
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    return words + "\nkept";
}

// The box on DISPLAY's screen, its width asked of the X server.
static int check_screen_width()
{
    Display* display = XOpenDisplay(NULL);
    CHECK_MSG(display != NULL, "no display");
    if (display == NULL)
        return check_finish();
    int width = DisplayWidth(display, DefaultScreen(display));
    XCloseDisplay(display);
    CHECK_MSG(layer_box_text_columns(width) != layer_box_text_columns(0), "a screen %d pixels wide tells nothing",
              width);
    std::string words = long_text();
    CHECK(MessageBoxA(NULL, words.c_str(), "wrap", MB_OK) == IDOK);
    CHECK_MSG(shown_message == layer_wrap_box_text(words, layer_box_text_columns(width)),
              "on a screen %d pixels wide MessageBoxA showed \"%s\"", width, shown_message.c_str());
    return check_finish();
}

int main(int argc, char** argv)
{
    layer_set_box_shower(catch_box);
    setenv("LC_ALL", "C", 1);
    if (argc > 1 && strcmp(argv[1], "screen") == 0)
        return check_screen_width();
    for (const Case& c : cases) {
        std::string wrapped = layer_wrap_box_text(c.text, c.columns);
        CHECK_MSG(wrapped == c.wrapped, "\"%s\" at %d columns gave \"%s\", expected \"%s\"", c.text, c.columns,
                  wrapped.c_str(), c.wrapped);
    }

    // The width: 5/8 of the screen in characters of the box's font, about 7
    // pixels; 1024 pixels when the screen's width is not known.
    struct Width {
        int screen;
        int low, high;
    } widths[] = {{1024, 85, 100}, {1920, 160, 185}, {0, 85, 100}};
    for (const Width& w : widths) {
        int columns = layer_box_text_columns(w.screen);
        CHECK_MSG(columns >= w.low && columns <= w.high, "a %d pixel wide screen gives %d columns", w.screen,
                  columns);
    }

    // MessageBoxA hands SDL the wrapped text (no display here: the width of
    // 1024 pixels).
    unsetenv("DISPLAY");
    std::string words = long_text();
    CHECK(MessageBoxA(NULL, words.c_str(), "wrap", MB_OK) == IDOK);
    CHECK_MSG(shown_message == layer_wrap_box_text(words, layer_box_text_columns(0)) && shown_message != words,
              "MessageBoxA showed \"%s\"", shown_message.c_str());
    return check_finish();
}
