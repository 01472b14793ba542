// The programs' small command line, read from the command line WinMain gets,
// so that it is the same on Linux and on Windows:
//   -f, --full-screen   start with full_screen on
//   -h, --help          describe the program and exit 0
// Anything else is refused with exit code 2. With no argument the program
// starts exactly as it always has.
#pragma once

// What --help tells about a program; each entry file fills one.
struct ProgramHelp {
    const char* name;     // the program's file name, without ".exe"
    const char* summary;  // what it shows, a few lines
    const char* controls; // one control a line, each indented by two spaces
};

extern const ProgramHelp program_help;

// Applies the options in `command_line` (arguments separated by blanks; a
// double-quoted argument may hold blanks). Returns -1 when the program is to
// start, or the exit code to end with at once. On Windows, where a GUI
// program has no console, the text is shown in a message box instead of
// being printed.
int apply_command_line(const char* command_line);
