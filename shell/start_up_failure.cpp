// Start-up failures: a step of the window and context set-up that fails is
// reported once, on stderr and in a message box: the program's name, the
// platform's reason (which says what to do), then the call that failed and
// its error code for those who look further.
#include "start_up_failure.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell.h"

bool start_up_failure_reported = false;

const char* program_name()
{
    static char name[256];
    if (name[0] != '\0')
        return name;
    char path[4096];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        snprintf(name, sizeof name, "%s", "program");
        return name;
    }
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    size_t size = strnlen(base, sizeof name - 1);
    memcpy(name, base, size);
    name[size] = '\0';
    if (size > 4 && name[size - 4] == '.' && (name[size - 3] | 0x20) == 'e' && (name[size - 2] | 0x20) == 'x' &&
        (name[size - 1] | 0x20) == 'e')
        name[size - 4] = '\0';
    return name;
}

// `step` reads "what was done (TheCall)": the reason says what failed in the
// user's terms; the call's name comes after it, with the error code.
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
    // A system text starts with a capital; it follows a colon here.
    if (reason[0] >= 'A' && reason[0] <= 'Z' && !(reason[1] >= 'A' && reason[1] <= 'Z'))
        reason[0] = (char)(reason[0] - 'A' + 'a');
    char call[128];
    const char* open = strrchr(step, '(');
    if (open != NULL)
        snprintf(call, sizeof call, "%.*s", (int)strcspn(open + 1, ")"), open + 1);
    else
        snprintf(call, sizeof call, "%s", step);
    // No reason given: what was being done stands for it.
    if (length == 0)
        snprintf(reason, sizeof reason, "%.*s failed", (int)(open != NULL && open > step ? open - step - 1 : strlen(step)), step);
    char text[1024];
    snprintf(text, sizeof text, "%s: cannot start: %s (%s failed, error %lu)", program_name(), reason, call,
             (unsigned long)error);
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    // Without a display there is nowhere to show a box; the layer's boxes are
    // X windows, so a program without DISPLAY has none either (in the browser
    // the page shows them). A box that cannot be shown would say the text on
    // stderr a second time.
    bool can_show = error != ERROR_DEVICE_NOT_AVAILABLE;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    const char* display = getenv("DISPLAY");
    can_show = can_show && display != NULL && display[0] != '\0';
#endif
    if (can_show)
        MessageBoxA(NULL, text, window_title, MB_OK | MB_ICONERROR);
    start_up_failure_reported = true;
}

// In the browser the page's full screen stands for the display mode, and the
// refusal has one cause worth telling.
void report_display_mode_failure(unsigned width, unsigned height, unsigned bits_per_pixel)
{
#ifdef __EMSCRIPTEN__
    // A page goes full screen only from a user's click or key, which a page
    // just opened has not had; the page's button gives it one.
    (void)width;
    (void)height;
    (void)bits_per_pixel;
    fprintf(stderr,
            "%s: display mode failed: the browser shows a page full screen only after a click or a key in it; "
            "going on in the page. The page's \"Full screen\" button starts the program full screen.\n",
            program_name());
#else
    DEVMODEA current;
    memset(&current, 0, sizeof current);
    current.dmSize = sizeof current;
    char offers[160];
    if (EnumDisplaySettingsA(NULL, ENUM_CURRENT_SETTINGS, &current))
        snprintf(offers, sizeof offers, "the display is at %lu x %lu at %lu bits per pixel",
                 (unsigned long)current.dmPelsWidth, (unsigned long)current.dmPelsHeight,
                 (unsigned long)current.dmBitsPerPel);
    else
        snprintf(offers, sizeof offers, "the display's current mode is not known");
    fprintf(stderr, "%s: display mode failed: %u x %u at %u bits per pixel asked for; %s; going on in a window\n",
            program_name(), width, height, bits_per_pixel, offers);
#endif
    fflush(stderr);
}
