// The text MessageBoxA hands SDL's box, in the locale the box takes from the
// environment: SDL's X11 box stops a line at the first character its locale
// cannot show, so what it is given must be showable whole. ASCII passes as it
// is, UTF-8 too in a UTF-8 locale; any other byte beyond ASCII comes as \xNN,
// and nothing is cut. The box is caught before SDL's (layer_set_box_shower):
// no box is shown and no display is needed. Where SDL2 cannot be loaded, the
// text goes to stderr as it is.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "box_testing.h"
#include "check.h"
#include "layer.h"

static std::string shown_title;
static std::string shown_message;

static int catch_box(const SDL_MessageBoxData* box, int* pressed)
{
    shown_title = box->title != NULL ? box->title : "(null)";
    shown_message = box->message != NULL ? box->message : "(null)";
    *pressed = box->buttons[0].buttonid;
    return 0;
}

struct Case {
    const char* locale; // LC_ALL; NULL: unset, with LANG and LC_CTYPE unset too
    const char* text;
    const char* shown;
};

static const Case cases[] = {
    // A locale that cannot show UTF-8: every byte beyond ASCII escaped, the
    // rest of the line kept.
    {"C", "folder \"/tmp/caf\xC3\xA9/images\" is empty", "folder \"/tmp/caf\\xC3\\xA9/images\" is empty"},
    {NULL, "caf\xC3\xA9\nnext line", "caf\\xC3\\xA9\nnext line"},
    {"POSIX", "\xFF\xFE tail", "\\xFF\\xFE tail"},
    // A locale that is not installed leaves the box in the C locale.
    {"xx_NOWHERE.UTF-8", "caf\xC3\xA9 tail", "caf\\xC3\\xA9 tail"},
    // A UTF-8 locale: valid UTF-8 as it is, every byte of a malformed
    // sequence escaped (a lone continuation byte, a lead byte without its
    // continuation, an overlong form, a surrogate, beyond U+10FFFF).
    {"C.UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end"},
    {"C.UTF-8", "a\x80z", "a\\x80z"},
    {"C.UTF-8", "a\xC3z", "a\\xC3z"},
    {"C.UTF-8", "end\xE2\x82", "end\\xE2\\x82"},
    {"C.UTF-8", "\xC0\xAF/", "\\xC0\\xAF/"},
    {"C.UTF-8", "\xED\xA0\x80!", "\\xED\\xA0\\x80!"},
    {"C.UTF-8", "\xF4\x90\x80\x80!", "\\xF4\\x90\\x80\\x80!"},
    {"C.UTF-8", "plain ASCII, kept", "plain ASCII, kept"},
};

// What MessageBoxA writes on stderr, and its answer, with SDL2 missing.
static std::string box_without_sdl(const char* text, const char* caption, int* answer)
{
    fflush(stderr);
    int saved = dup(2);
    FILE* written = tmpfile();
    dup2(fileno(written), 2);
    *answer = MessageBoxA(NULL, text, caption, MB_OK);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string said((size_t)ftell(written), '\0');
    rewind(written);
    said.resize(fread(&said[0], 1, said.size(), written));
    fclose(written);
    return said;
}

int main()
{
    unsetenv("DISPLAY"); // no X server: the box's watch on the display stays out

    // Before anything loads SDL2: a name that does not exist stands for its
    // absence. The text and the title go to stderr unescaped and unwrapped.
    layer_set_sdl_library_name("libSDL2-absent.so.0");
    setenv("LC_ALL", "C", 1);
    int answer = -1;
    std::string said = box_without_sdl("caf\xC3\xA9\nsecond line", "no SDL", &answer);
    CHECK_MSG(answer == 0 && said == "no SDL: caf\xC3\xA9\nsecond line\n", "answer %d, stderr \"%s\"", answer,
              said.c_str());
    said = box_without_sdl(NULL, NULL, &answer);
    CHECK_MSG(answer == 0 && said == "Error: \n", "no text nor title: answer %d, stderr \"%s\"", answer,
              said.c_str());

    layer_set_box_shower(catch_box);
    for (const Case& c : cases) {
        unsetenv("LANG");
        unsetenv("LC_CTYPE");
        if (c.locale != NULL)
            setenv("LC_ALL", c.locale, 1);
        else
            unsetenv("LC_ALL");
        shown_message.clear();
        int answer = MessageBoxA(NULL, c.text, "caf\xC3\xA9", MB_OK);
        CHECK_MSG(answer == IDOK, "LC_ALL=%s: answer %d", c.locale ? c.locale : "(unset)", answer);
        CHECK_MSG(shown_message == c.shown, "LC_ALL=%s: \"%s\" shown as \"%s\", expected \"%s\"",
                  c.locale ? c.locale : "(unset)", c.text, shown_message.c_str(), c.shown);
        // The title is made showable the same way.
        bool utf8 = c.locale != NULL && strcmp(c.locale, "C.UTF-8") == 0;
        CHECK_MSG(shown_title == (utf8 ? "caf\xC3\xA9" : "caf\\xC3\\xA9"), "LC_ALL=%s: title \"%s\"",
                  c.locale ? c.locale : "(unset)", shown_title.c_str());
    }
    return check_finish();
}
