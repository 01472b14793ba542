// Start-up failures: a step of the window and context set-up that fails is
// reported once, on stderr and in a message box, with the platform's reason.
#include <stdio.h>

#include "shell.h"

bool start_up_failure_reported = false;

void report_start_up_failure(const char* step)
{
    DWORD error = GetLastError();
    char reason[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, reason,
                                  sizeof reason, NULL);
    if (length >= sizeof reason)
        length = sizeof reason - 1;
    // System texts end with ".\r\n".
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' ' ||
                          reason[length - 1] == '.'))
        --length;
    reason[length] = '\0';
    char text[1024];
    snprintf(text, sizeof text, "The program cannot start: %s failed: %s (error %lu).", step,
             length > 0 ? reason : "no reason given", (unsigned long)error);
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    // Without a display there is nowhere to show a box.
    if (error != ERROR_DEVICE_NOT_AVAILABLE)
        MessageBoxA(NULL, text, window_title, MB_OK | MB_ICONERROR);
    start_up_failure_reported = true;
}
