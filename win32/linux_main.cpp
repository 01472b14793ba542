// The process entry on Linux: hands over to the program's WinMain with the
// command line (the arguments after the program name, joined by spaces).
#include "win32.h"

#include <string>

int main(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    // As on Windows, the window and the display connection last until the
    // process ends.
    return WinMain(GetModuleHandleA(NULL), NULL, &command_line[0], SW_SHOWDEFAULT);
}
