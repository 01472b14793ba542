// The process entry: WinMain reads the options and hands over to the shell.
// (On Linux the Win32 layer's main calls WinMain.)
#include "command_line.h"
#include "shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command)
{
    int exit_code = apply_command_line(command_line);
    if (exit_code >= 0)
        return exit_code;
    return shell_main(instance, previous_instance, command_line, show_command);
}
