// The process entry on Linux: hands over to the program's WinMain with the
// command line: the arguments after the program name, joined by spaces and
// quoted as Windows quotes them, so that a program reading it by Windows'
// rules gets each argument back as it was, blanks, quotes and empty ones
// included.
#include "layer_common.h"
#include "win32.h"

#include <string.h>

#include <vector>

int main(int argc, char** argv)
{
    // Quoted, an argument takes at most twice its length and three more
    // (its quotes and the space before it).
    size_t size = 1;
    for (int i = 1; i < argc; ++i)
        size += 2 * strlen(argv[i]) + 3;
    std::vector<char> command_line(size, '\0');
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            strcat(command_line.data(), " ");
        layer_append_quoted(command_line.data(), size, argv[i]);
    }
    // As on Windows, the window and the display connection last until the
    // process ends.
    return WinMain(GetModuleHandleA(NULL), NULL, command_line.data(), SW_SHOWDEFAULT);
}
