// The programs' small command line, read from the command line WinMain gets,
// so that it is the same on Linux and on Windows:
//   -f, --full-screen   start with full_screen on
//   -h, --help          describe the program and exit 0
// Anything else is refused with exit code 2. With no argument the program
// starts exactly as it always has.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// What --help tells about a program; each entry file fills one, laid out for
// a terminal. The box layout is made from it (box_layout below).
struct ProgramHelp {
    const char* name;    // the program's file name, without ".exe"
    const char* summary; // what it shows, a few lines
    // One control a line: two spaces, the key, two spaces or more, what it
    // does; a line indented further goes on with the control above.
    const char* controls;
};

extern const ProgramHelp program_help;

// Applies the options in `command_line` (arguments separated by blanks; a
// double-quoted argument may hold blanks). Returns -1 when the program is to
// start, or the exit code to end with at once. On Windows, where a GUI
// program has no console, the text is shown in a message box instead of
// being printed.
int apply_command_line(const char* command_line);

// The arguments of `command_line`, read by Windows' rules: blanks separate
// them; inside double quotes blanks belong to the argument ("" is an empty
// one); backslashes count only before a quote.
std::vector<std::string> command_line_arguments(const char* command_line);

// How the help and usage texts are laid out. For a terminal: columns aligned
// with spaces, lines shorter than 80 characters. For a message box, whose
// font is proportional and which wraps long lines itself: one item a line,
// "Key: what it does", and how options are given on Windows (a shortcut's
// target or a command prompt) in place of a usage line to type.
enum TextLayout { terminal_layout, box_layout };

// The --help text, and the text that refuses `argument`, in `layout`; each
// written into `text` (`size` bytes), cut short when longer.
void help_text(TextLayout layout, char* text, size_t size);
void usage_text(TextLayout layout, const char* argument, char* text, size_t size);
