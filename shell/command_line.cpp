// Reading the options and the --help and usage texts.
#include "command_line.h"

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
// false when no argument is left.
static bool next_argument(const char** rest, char* argument, size_t size)
{
    const char* p = *rest;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return false;
    size_t length = 0;
    bool quoted = false;
    for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (length + 1 < size)
            argument[length++] = *p;
    }
    argument[length] = '\0';
    *rest = p;
    return true;
}

// Prints `text` (stdout, or stderr for an error); on Windows shows it in a box.
static void tell_user(const char* text, bool error)
{
#ifdef _WIN32
    (void)error;
    MessageBoxA(NULL, text, program_help.name, MB_OK);
#else
    fputs(text, error ? stderr : stdout);
    fflush(error ? stderr : stdout);
#endif
}

static int show_help()
{
    char text[4096];
    snprintf(text, sizeof text,
             "%s: %s\n\nUsage: %s [--full-screen] [--help]\n\nControls:\n%s\n%s",
             program_help.name, program_help.summary, program_help.name, program_help.controls, options_text);
    tell_user(text, false);
    return 0;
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
