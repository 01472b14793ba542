// The process entry on Linux: hands over to the program's WinMain with the
// command line (the arguments after the program name, joined by spaces).
#include "layer.h"

#include <string>

int main(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    int exit_code = WinMain(GetModuleHandleA(NULL), NULL, &command_line[0], SW_SHOWDEFAULT);
    SDL_Quit();
    return exit_code;
}
