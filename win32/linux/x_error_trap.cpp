// X errors of GLX requests during the GL set-up, caught instead of being left
// to Xlib's default handler, which would print its own dump and end the
// process: the step that met one fails with a reason that names the refused
// request. What the GL library writes on stderr meanwhile (its "libGL error:
// ..." lines, the driver's own reasons) is kept for that reason and still
// written out. Errors of other requests go to the handler that was in place,
// as they would have.
#include "layer.h"

#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

// X11's headers define macros such as Bool, None and Status: keep them last.
#include <X11/Xlib.h>

static Display* trapped_display;
static int (*previous_handler)(Display*, XErrorEvent*);
static bool error_seen;
static XErrorEvent first_error;
static int saved_stderr = -1;
static int capture = -1;

static int note_x_error(Display*, XErrorEvent* event)
{
    if (!error_seen) {
        error_seen = true;
        first_error = *event;
    }
    return 0;
}

static void capture_stderr()
{
    fflush(stderr);
    capture = memfd_create("gl-messages", MFD_CLOEXEC);
    saved_stderr = capture >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved_stderr < 0 || dup2(capture, STDERR_FILENO) < 0) {
        if (saved_stderr >= 0)
            close(saved_stderr);
        if (capture >= 0)
            close(capture);
        saved_stderr = capture = -1;
    }
}

// Puts stderr back, writes out what was captured, and keeps in `messages`
// the GL library's lines without their "libGL error: " prefix, joined by
// "; " (empty when there were none).
static void release_stderr(char* messages, size_t size)
{
    messages[0] = '\0';
    if (capture < 0)
        return;
    fflush(stderr);
    dup2(saved_stderr, STDERR_FILENO);
    close(saved_stderr);
    // The first lines are kept for the message; all of it is passed on.
    char text[4096], chunk[4096];
    size_t kept = 0;
    lseek(capture, 0, SEEK_SET);
    for (ssize_t n; (n = read(capture, chunk, sizeof chunk)) > 0;) {
        if (write(STDERR_FILENO, chunk, (size_t)n) < 0)
            break;
        size_t room = sizeof text - 1 - kept, taken = (size_t)n < room ? (size_t)n : room;
        memcpy(text + kept, chunk, taken);
        kept += taken;
    }
    text[kept] = '\0';
    close(capture);
    capture = saved_stderr = -1;
    const char prefix[] = "libGL error: ";
    size_t used = 0;
    for (char* line = strtok(text, "\n"); line != NULL; line = strtok(NULL, "\n")) {
        if (strncmp(line, prefix, sizeof prefix - 1) != 0)
            continue;
        int written = snprintf(messages + used, size - used, "%s%s", used > 0 ? "; " : "", line + sizeof prefix - 1);
        if (written < 0 || (size_t)written >= size - used)
            break;
        used += (size_t)written;
    }
}

void layer_trap_x_errors(Display* display)
{
    trapped_display = display;
    error_seen = false;
    XSync(display, False); // earlier requests' errors are not the set-up's
    previous_handler = XSetErrorHandler(note_x_error);
    capture_stderr();
}

// The request of an X error by its name, as Xlib's own report names it
// ("X_GLXCreateContext"), or by its numbers where no name is known.
static void request_name(Display* display, const XErrorEvent& error, char* name, size_t size)
{
    char key[64];
    snprintf(key, sizeof key, "%d", error.request_code);
    if (error.request_code >= 128) {
        int count = 0;
        char** extensions = XListExtensions(display, &count);
        for (int i = 0; i < count; ++i) {
            int opcode = 0, event = 0, first = 0;
            if (XQueryExtension(display, extensions[i], &opcode, &event, &first) && opcode == error.request_code) {
                snprintf(key, sizeof key, "%s.%d", extensions[i], error.minor_code);
                break;
            }
        }
        if (extensions != NULL)
            XFreeExtensionList(extensions);
    }
    char fallback[64];
    snprintf(fallback, sizeof fallback, "request %d.%d", error.request_code, error.minor_code);
    XGetErrorDatabaseText(display, "XRequest", key, fallback, name, (int)size);
}

bool layer_untrap_x_errors(char* reason, size_t size)
{
    Display* display = trapped_display;
    XSync(display, False);
    XSetErrorHandler(previous_handler);
    char messages[1024];
    release_stderr(messages, sizeof messages);
    trapped_display = NULL;
    reason[0] = '\0';
    if (!error_seen)
        return true;
    int opcode = 0, event = 0, first = 0;
    if (!XQueryExtension(display, "GLX", &opcode, &event, &first) || first_error.request_code != opcode) {
        if (previous_handler != NULL)
            previous_handler(display, &first_error);
        return true;
    }
    char name[128], error_text[128];
    request_name(display, first_error, name, sizeof name);
    XGetErrorText(display, first_error.error_code, error_text, sizeof error_text);
    snprintf(reason, size, "%s%sthe X server refused %s: %s", messages, messages[0] ? "; " : "", name, error_text);
    return false;
}
