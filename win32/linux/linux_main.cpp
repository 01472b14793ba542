// The process entry on Linux: hands over to the program's WinMain with the
// command line: the arguments after the program name, joined by spaces and
// quoted as Windows quotes them, so that a program reading it by Windows'
// rules gets each argument back as it was, blanks, quotes and empty ones
// included.
#include "win32.h"

#include <string.h>

#include <string>

static void append_quoted(std::string& line, const char* argument)
{
    if (argument[0] != '\0' && strpbrk(argument, " \t\"") == NULL) {
        line += argument;
        return;
    }
    line += '"';
    size_t backslashes = 0;
    for (const char* p = argument;; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote, or before the closing one, double.
        if (*p == '"' || *p == '\0')
            line.append(backslashes * 2 + (*p == '"' ? 1 : 0), '\\');
        else
            line.append(backslashes, '\\');
        backslashes = 0;
        if (*p == '\0')
            break;
        line += *p;
    }
    line += '"';
}

int main(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        append_quoted(command_line, argv[i]);
    }
    // As on Windows, the window and the display connection last until the
    // process ends.
    return WinMain(GetModuleHandleA(NULL), NULL, &command_line[0], SW_SHOWDEFAULT);
}
