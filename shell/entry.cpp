// The process entry: WinMain hands over to the shell. (On Linux the Win32
// layer's main calls WinMain.)
#include "shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command)
{
    return shell_main(instance, previous_instance, command_line, show_command);
}
