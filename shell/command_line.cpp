// Reading the options and the --help and usage texts.
#include "command_line.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "shell.h"

static const char options_text[] =
    "Options:\n"
    "  -f, --full-screen  switch the display to 800 x 600 at 32 bits per pixel and\n"
    "                     show the scene in a frameless window covering it (if the\n"
    "                     display cannot, a box says \"Display mode failed\" and the\n"
    "                     program goes on in a window)\n"
    "  -h, --help         show this text and exit\n";

// Copies the next argument of `*rest` into `argument` (at most `size` - 1
// characters, the rest of a longer one dropped) and moves `*rest` past it;
// false when no argument is left. Windows' rules: blanks inside double quotes
// belong to the argument ("" is an empty one); 2n backslashes before a quote
// stand for n and the quote opens or closes, 2n + 1 for n and a plain quote;
// other backslashes are plain.
static bool next_argument(const char** rest, char* argument, size_t size)
{
    const char* p = *rest;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return false;
    size_t length = 0;
    bool quoted = false;
    auto put = [&](char c) {
        if (length + 1 < size)
            argument[length++] = c;
    };
    while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
        size_t backslashes = 0;
        while (p[backslashes] == '\\')
            ++backslashes;
        if (p[backslashes] != '"') {
            for (; backslashes > 0; --backslashes, ++p)
                put('\\');
            if (*p != '\0' && (quoted || (*p != ' ' && *p != '\t')))
                put(*p++);
            continue;
        }
        for (size_t i = 0; i < backslashes / 2; ++i)
            put('\\');
        p += backslashes + 1;
        if (backslashes % 2 == 1)
            put('"');
        else
            quoted = !quoted;
    }
    argument[length] = '\0';
    *rest = p;
    return true;
}

// Prints `text` (stdout, or stderr for an error); on Windows shows it in a box.
// False when it could not be written, with the reason in errno.
static bool tell_user(const char* text, bool error)
{
#ifdef _WIN32
    (void)error;
    MessageBoxA(NULL, text, program_help.name, MB_OK);
    return true;
#else
    FILE* stream = error ? stderr : stdout;
    errno = 0;
    bool written = fputs(text, stream) >= 0;
    written = fflush(stream) == 0 && written && !ferror(stream);
    return written;
#endif
}

static int show_help()
{
    char text[4096];
    snprintf(text, sizeof text,
             "%s: %s\n\nUsage: %s [--full-screen] [--help]\n\nControls:\n%s\n%s",
             program_help.name, program_help.summary, program_help.name, program_help.controls, options_text);
    if (tell_user(text, false))
        return 0;
    // Asked for and not given: say so where it can still be read.
    int reason = errno;
    fprintf(stderr, "%s: cannot write the help text: %s\n", program_help.name,
            reason != 0 ? strerror(reason) : "write error");
    return 1;
}

static int refuse(const char* argument)
{
    char text[1024];
    snprintf(text, sizeof text,
             "%s: unknown argument \"%s\"\n\nUsage: %s [--full-screen] [--help]\n\n%s\n"
             "Try \"%s --help\" for the controls.\n",
             program_help.name, argument, program_help.name, options_text, program_help.name);
    tell_user(text, true);
    return 2;
}

int apply_command_line(const char* command_line)
{
    if (command_line == NULL)
        return -1;
    bool wants_full_screen = false;
    char argument[256];
    while (next_argument(&command_line, argument, sizeof argument)) {
        if (strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0)
            return show_help();
        if (strcmp(argument, "-f") == 0 || strcmp(argument, "--full-screen") == 0)
            wants_full_screen = true;
        else
            return refuse(argument);
    }
    if (wants_full_screen)
        full_screen = true;
    return -1;
}
