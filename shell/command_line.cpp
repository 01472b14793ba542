// Reading the options and the --help and usage texts.
#include "command_line.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell.h"

// The options, in the layout of ProgramHelp::controls.
static const char options_text[] =
    "  -f, --full-screen  switch the display to 800 x 600 at 32 bits per pixel and\n"
    "                     show the scene in a frameless window covering it (if the\n"
    "                     display cannot, a box says \"Display mode failed\" and the\n"
    "                     program goes on in a window)\n"
    "  -h, --help         describe the program, its controls and options, and exit\n";

// Copies the next argument of `*rest` into `argument` (`size` bytes, room
// for the whole of `*rest`, which no argument is longer than) and moves
// `*rest` past it; false when no argument is left. Windows' rules: blanks
// inside double quotes belong to the argument ("" is an empty one); 2n
// backslashes before a quote stand for n and the quote opens or closes,
// 2n + 1 for n and a plain quote; other backslashes are plain.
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

// A text being written into a caller's buffer, cut short when it is full.
struct WrittenText {
    char* text;
    size_t size;
    size_t length;
};

static void put(WrittenText* out, const char* part, size_t length)
{
    size_t room = out->size - 1 - out->length;
    if (length > room)
        length = room;
    memcpy(out->text + out->length, part, length);
    out->length += length;
    out->text[out->length] = '\0';
}

static void put(WrittenText* out, const char* part)
{
    put(out, part, strlen(part));
}

// Lines of the terminal layout as one paragraph, for the box to wrap.
static void put_paragraph(WrittenText* out, const char* lines)
{
    for (const char* p = lines; *p != '\0'; ++p) {
        if (*p != '\n')
            put(out, p, 1);
        else if (p[1] != '\0')
            put(out, " ");
    }
}

// A list in columns (ProgramHelp::controls, options_text) as one item a line,
// "Key: what it does": a line indented by two spaces starts an item, its key
// ending at the first two spaces; a line indented further goes on with it.
static void put_items(WrittenText* out, const char* columns)
{
    bool in_item = false;
    for (const char* line = columns; *line != '\0';) {
        size_t length = strcspn(line, "\n");
        size_t indent = 0;
        while (indent < length && line[indent] == ' ')
            ++indent;
        const char* start = line + indent;
        const char* end = line + length;
        if (start < end) {
            if (in_item && indent > 2) {
                put(out, " ");
            } else {
                if (in_item)
                    put(out, "\n");
                const char* gap = strstr(start, "  ");
                if (gap != NULL && gap < end) {
                    put(out, start, (size_t)(gap - start));
                    put(out, ": ");
                    start = gap;
                    while (*start == ' ')
                        ++start;
                }
                in_item = true;
            }
            put(out, start, (size_t)(end - start));
        }
        line = *end == '\n' ? end + 1 : end;
    }
    if (in_item)
        put(out, "\n");
}

// The controls of the help, less the window's close box where the window
// has none (a page's canvas; the browser keeps Alt+F4 for itself): the item
// whose key starts with "Close box", with the lines that go on with it.
static const char* shown_controls()
{
#ifdef __EMSCRIPTEN__
    static char controls[2048];
    WrittenText out = {controls, sizeof controls, 0};
    controls[0] = '\0';
    bool skipping = false;
    for (const char* line = program_help.controls; *line != '\0';) {
        size_t length = strcspn(line, "\n");
        size_t with_end = length + (line[length] == '\n' ? 1 : 0);
        size_t indent = strspn(line, " ");
        if (indent < length && indent <= 2)
            skipping = strncmp(line + indent, "Close box", 9) == 0;
        if (!skipping)
            put(&out, line, with_end);
        line += with_end;
    }
    return controls;
#else
    return program_help.controls;
#endif
}

// How to ask for the help, where the usage is typed: a page's user gives
// the options in its address.
static const char* help_hint()
{
#ifdef __EMSCRIPTEN__
    return "Try \"?help\" at the end of the page's address for the controls.\n";
#else
    static char hint[320];
    snprintf(hint, sizeof hint, "Try \"%s --help\" for the controls.\n", program_help.name);
    return hint;
#endif
}

// Where a Windows user gives the options, with an example to copy.
static void put_windows_usage(WrittenText* out, const char* example)
{
    put(out, "\nOptions go after the program's name: in the Target box of a shortcut to the program, or in a "
             "command prompt in the program's folder, for example:\n");
    put(out, program_help.name);
    put(out, ".exe ");
    put(out, example);
}

void help_text(TextLayout layout, char* text, size_t size)
{
    if (layout == terminal_layout) {
        snprintf(text, size, "%s: %s\n\nUsage: %s [--full-screen] [--help]\n\nControls:\n%s\nOptions:\n%s",
                 program_help.name, program_help.summary, program_help.name, shown_controls(), options_text);
        return;
    }
    WrittenText out = {text, size, 0};
    text[0] = '\0';
    put_paragraph(&out, program_help.summary);
    put(&out, "\n\nControls:\n");
    put_items(&out, shown_controls());
    put(&out, "\nOptions:\n");
    put_items(&out, options_text);
    put_windows_usage(&out, "-f");
}

void usage_text(TextLayout layout, const char* argument, char* text, size_t size)
{
    if (layout == terminal_layout) {
        snprintf(text, size,
                 "%s: unknown argument \"%s\"\n\nUsage: %s [--full-screen] [--help]\n\nOptions:\n%s\n%s",
                 program_help.name, argument, program_help.name, options_text, help_hint());
        return;
    }
    WrittenText out = {text, size, 0};
    text[0] = '\0';
    put(&out, "Unknown argument \"");
    put(&out, argument);
    put(&out, "\".\n\nOptions:\n");
    put_items(&out, options_text);
    put_windows_usage(&out, "--help");
}

// A GUI program on Windows has no console: its texts go to a message box.
#ifdef _WIN32
static const TextLayout platform_layout = box_layout;
#else
static const TextLayout platform_layout = terminal_layout;
#endif

// Prints `text` (stdout, or stderr for an error); on Windows shows it in a
// box. False when it could not be written, with the reason in errno.
static bool tell_user(const char* text, bool error)
{
#ifdef _WIN32
    MessageBoxA(NULL, text, program_help.name, MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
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
    help_text(platform_layout, text, sizeof text);
    if (tell_user(text, false))
        return 0;
    // Asked for and not given: say so where it can still be read.
    int reason = errno;
    fprintf(stderr, "%s: cannot write the help text: %s\n", program_help.name,
            reason != 0 ? strerror(reason) : "write error");
    return 1;
}

// The argument is named whole, however long.
static int refuse(const char* argument)
{
    std::vector<char> text(2048 + strlen(argument));
    usage_text(platform_layout, argument, text.data(), text.size());
    tell_user(text.data(), true);
    return 2;
}

std::vector<std::string> command_line_arguments(const char* command_line)
{
    std::vector<std::string> arguments;
    std::vector<char> buffer(strlen(command_line) + 1);
    while (next_argument(&command_line, buffer.data(), buffer.size()))
        arguments.push_back(buffer.data());
    return arguments;
}

int apply_command_line(const char* command_line)
{
    if (command_line == NULL)
        return -1;
    bool wants_full_screen = false;
    for (const std::string& argument : command_line_arguments(command_line)) {
        if (argument == "-h" || argument == "--help")
            return show_help();
        if (argument == "-f" || argument == "--full-screen")
            wants_full_screen = true;
        else
            return refuse(argument.c_str());
    }
    if (wants_full_screen)
        full_screen = true;
    return -1;
}
