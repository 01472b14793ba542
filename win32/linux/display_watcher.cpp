// The display watcher: a process of its own that puts the desktop's display
// mode back when the program that switched it ends, however it ends (exit,
// a signal, kill -9, a crash), as Windows undoes a CDS_FULLSCREEN mode when
// its process ends.
//
// The program starts it at its first switch by running its own executable
// again (fork and exec, so that nothing of the program's SDL or X state is
// used twice); a constructor below turns that second run into the watcher
// before main. The watcher has a connection of its own to the X server and
// a pipe from the program: the pipe's end of file (the program closed it, or
// ended) is its cue.
//
// The desktop's mode is shared by every program of the layer on the display,
// so that a program started while another one holds 800 x 600 does not take
// 800 x 600 for the desktop's: the root window keeps the mode that was in
// force before the first switch (_WIN32_LAYER_DESKTOP_MODE) and the holders
// (_WIN32_LAYER_MODE_HOLDERS: a window of each watcher's connection, which
// the X server destroys when the watcher ends, so a watcher that was killed
// is seen as gone). The last holder to go puts the mode back and removes
// both. Each change happens with the server grabbed.
#include "display_watcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// How the watcher is asked for: the two pipe ends it keeps (read: from the
// program; write: to it, "ready" and its end).
static const char watch_variable[] = "WIN32_LAYER_DISPLAY_WATCH";

// How long the program waits for the watcher to be ready, and to finish.
static const int watcher_wait_ms = 5000;

// ---- The program's side ----

static pid_t watcher_pid = -1;
static int to_watcher = -1;   // closed to end the watcher
static int from_watcher = -1; // a byte when ready, end of file when done

// Waits up to watcher_wait_ms for a byte or the end of file on `fd`: 1 for
// a byte, 0 for the end of file, -1 when neither came.
static int wait_for_byte(int fd)
{
    struct pollfd ready = {fd, POLLIN, 0};
    int waited = poll(&ready, 1, watcher_wait_ms);
    while (waited < 0 && errno == EINTR)
        waited = poll(&ready, 1, watcher_wait_ms);
    if (waited <= 0)
        return -1;
    char byte;
    ssize_t got;
    do
        got = read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? 1 : got == 0 ? 0 : -1;
}

static void close_watcher_pipes()
{
    if (to_watcher >= 0)
        close(to_watcher);
    if (from_watcher >= 0)
        close(from_watcher);
    to_watcher = from_watcher = -1;
}

// Reaps the watcher if it has ended (it may still be finishing otherwise;
// then init reaps it once the program has ended).
static void reap_watcher(bool ended)
{
    if (watcher_pid > 0) {
        while (waitpid(watcher_pid, NULL, ended ? 0 : WNOHANG) < 0 && errno == EINTR) {
        }
    }
    watcher_pid = -1;
}

bool layer_watch_display()
{
    if (watcher_pid > 0)
        return true;
    int down[2], up[2];
    if (pipe2(down, O_CLOEXEC) != 0)
        return false;
    if (pipe2(up, O_CLOEXEC) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    // Everything the child needs is made before fork: between fork and exec
    // it calls async-signal-safe functions only.
    std::string request =
        std::string(watch_variable) + "=" + std::to_string(down[0]) + "," + std::to_string(up[1]);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != NULL; ++entry)
        if (strncmp(*entry, watch_variable, sizeof watch_variable - 1) != 0 ||
            (*entry)[sizeof watch_variable - 1] != '=')
            environment.push_back(*entry);
    environment.push_back(&request[0]);
    environment.push_back(NULL);
    char name[] = "display watcher";
    char* arguments[] = {name, NULL};
    // Its standard input and output are /dev/null, so that it holds no pipe
    // that someone reads the program's output from; standard error stays.
    int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);

    pid_t child = fork();
    if (child == 0) {
        // Out of the program's session, so that Ctrl+C or a hang-up at the
        // terminal ends the program but not its watcher.
        setsid();
        for (int standard : {STDIN_FILENO, STDOUT_FILENO})
            if (null_device >= 0 && standard != down[0] && standard != up[1])
                dup2(null_device, standard);
        fcntl(down[0], F_SETFD, 0);
        fcntl(up[1], F_SETFD, 0);
        execve("/proc/self/exe", arguments, environment.data());
        _exit(127);
    }
    if (null_device >= 0)
        close(null_device);
    close(down[0]);
    close(up[1]);
    if (child < 0) {
        close(down[1]);
        close(up[0]);
        return false;
    }
    watcher_pid = child;
    to_watcher = down[1];
    from_watcher = up[0];
    int ready = wait_for_byte(from_watcher);
    if (ready != 1) {
        // It could not note the mode (no X connection, no RandR): no watcher.
        close_watcher_pipes();
        reap_watcher(ready == 0);
        return false;
    }
    return true;
}

void layer_unwatch_display()
{
    if (watcher_pid <= 0)
        return;
    close(to_watcher);
    to_watcher = -1;
    // The watcher closes its end once the mode is back; a byte never comes.
    bool ended = wait_for_byte(from_watcher) == 0;
    close_watcher_pipes();
    reap_watcher(ended);
}

// ---- The watcher's side ----

static bool x_failed;

static int note_x_error(Display*, XErrorEvent*)
{
    x_failed = true;
    return 0;
}

static Atom mode_atom, holders_atom;

// A property of the root window as 32-bit items (Xlib gives them as longs).
static std::vector<unsigned long> read_items(Display* display, Window root, Atom property)
{
    std::vector<unsigned long> items;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, root, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != NULL && format == 32) {
        const unsigned long* values = (const unsigned long*)data;
        items.assign(values, values + count);
    }
    if (data != NULL)
        XFree(data);
    return items;
}

static void write_items(Display* display, Window root, Atom property, Atom type,
                        const std::vector<unsigned long>& items)
{
    XChangeProperty(display, root, property, type, 32, PropModeReplace, (const unsigned char*)items.data(),
                    (int)items.size());
}

static bool window_exists(Display* display, Window window)
{
    XWindowAttributes attributes;
    x_failed = false;
    Status found = XGetWindowAttributes(display, window, &attributes);
    return found != 0 && !x_failed;
}

static void root_size(Display* display, Window root, unsigned* width, unsigned* height)
{
    Window unused_root;
    int x, y;
    unsigned border, depth;
    *width = *height = 0;
    XGetGeometry(display, root, &unused_root, &x, &y, width, height, &border, &depth);
}

// The mode record: the screen's size in pixels and millimetres, then for
// each CRTC its id, mode, position, rotation and outputs.
static std::vector<unsigned long> current_mode(Display* display, Window root)
{
    std::vector<unsigned long> record;
    unsigned width, height;
    root_size(display, root, &width, &height);
    int screen = DefaultScreen(display);
    record.push_back(width);
    record.push_back(height);
    record.push_back((unsigned long)DisplayWidthMM(display, screen));
    record.push_back((unsigned long)DisplayHeightMM(display, screen));
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == NULL)
        return std::vector<unsigned long>();
    record.push_back((unsigned long)resources->ncrtc);
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        record.push_back(resources->crtcs[i]);
        record.push_back(crtc ? crtc->mode : None);
        record.push_back(crtc ? (unsigned long)(long)crtc->x : 0);
        record.push_back(crtc ? (unsigned long)(long)crtc->y : 0);
        record.push_back(crtc ? crtc->rotation : RR_Rotate_0);
        int outputs = crtc ? crtc->noutput : 0;
        record.push_back((unsigned long)outputs);
        for (int j = 0; j < outputs; ++j)
            record.push_back(crtc->outputs[j]);
        if (crtc)
            XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return record;
}

// Puts the recorded mode in force, if it is not: every recorded CRTC off,
// the screen's size, then each CRTC as it was.
static void put_mode_back(Display* display, Window root, const std::vector<unsigned long>& record)
{
    if (record.size() < 5 || record == current_mode(display, root))
        return;
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == NULL)
        return;
    size_t crtcs = record[4];
    std::vector<size_t> starts;
    size_t at = 5;
    for (size_t i = 0; i < crtcs && at + 6 <= record.size(); ++i) {
        starts.push_back(at);
        at += 6 + record[at + 5];
    }
    if (at > record.size())
        starts.pop_back();
    for (size_t start : starts)
        XRRSetCrtcConfig(display, resources, record[start], CurrentTime, 0, 0, None, RR_Rotate_0, NULL, 0);
    XRRSetScreenSize(display, root, (int)record[0], (int)record[1], (int)record[2], (int)record[3]);
    for (size_t start : starts) {
        std::vector<RROutput> outputs(record.begin() + (long)start + 6,
                                      record.begin() + (long)(start + 6 + record[start + 5]));
        XRRSetCrtcConfig(display, resources, record[start], CurrentTime, (int)(long)record[start + 2],
                         (int)(long)record[start + 3], record[start + 1], (Rotation)record[start + 4],
                         outputs.data(), (int)outputs.size());
    }
    XRRFreeScreenResources(resources);
}

// The holders that still have a connection, less `leaving`.
static std::vector<unsigned long> live_holders(Display* display, Window root, Window leaving)
{
    std::vector<unsigned long> live;
    for (unsigned long holder : read_items(display, root, holders_atom))
        if (holder != leaving && window_exists(display, holder))
            live.push_back(holder);
    return live;
}

// Joins the holders; the first of them notes the mode in force as the
// desktop's. A record left by holders that were all killed stays: it is
// still the desktop's mode.
static void join_holders(Display* display, Window root, Window token)
{
    XGrabServer(display);
    std::vector<unsigned long> holders = live_holders(display, root, token);
    if (read_items(display, root, mode_atom).empty())
        write_items(display, root, mode_atom, XA_CARDINAL, current_mode(display, root));
    holders.push_back(token);
    write_items(display, root, holders_atom, XA_WINDOW, holders);
    XUngrabServer(display);
    XSync(display, False);
}

// Leaves the holders; the last one puts the desktop's mode back.
static void leave_holders(Display* display, Window root, Window token)
{
    XGrabServer(display);
    std::vector<unsigned long> holders = live_holders(display, root, token);
    if (holders.empty()) {
        put_mode_back(display, root, read_items(display, root, mode_atom));
        XDeleteProperty(display, root, mode_atom);
        XDeleteProperty(display, root, holders_atom);
    } else {
        write_items(display, root, holders_atom, XA_WINDOW, holders);
    }
    XUngrabServer(display);
    XSync(display, False);
}

static void run_watcher(int from_program, int to_program)
{
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    Display* display = XOpenDisplay(NULL);
    int event_base, error_base, major = 0, minor = 0;
    if (display == NULL || !XRRQueryExtension(display, &event_base, &error_base) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 102)
        _exit(1);
    XSetErrorHandler(note_x_error);
    Window root = DefaultRootWindow(display);
    mode_atom = XInternAtom(display, "_WIN32_LAYER_DESKTOP_MODE", False);
    holders_atom = XInternAtom(display, "_WIN32_LAYER_MODE_HOLDERS", False);
    XSetWindowAttributes unused;
    Window token = XCreateWindow(display, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &unused);
    join_holders(display, root, token);
    char ready = 'r';
    if (write(to_program, &ready, 1) != 1) {
        // The program is gone already: it switched nothing.
    }
    char byte;
    for (;;) {
        ssize_t got = read(from_program, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
    }
    leave_holders(display, root, token);
    XCloseDisplay(display);
    close(to_program);
    _exit(0);
}

// Before main: a run asked for as the watcher becomes the watcher. The pipe
// ends must be pipes, so that a stray variable in a user's environment
// starts no watcher.
__attribute__((constructor)) static void become_watcher_if_asked()
{
    const char* request = getenv(watch_variable);
    if (request == NULL)
        return;
    int from_program = -1, to_program = -1;
    struct stat from_status, to_status;
    bool asked = sscanf(request, "%d,%d", &from_program, &to_program) == 2 &&
                 fstat(from_program, &from_status) == 0 && S_ISFIFO(from_status.st_mode) &&
                 fstat(to_program, &to_status) == 0 && S_ISFIFO(to_status.st_mode);
    unsetenv(watch_variable);
    if (asked)
        run_watcher(from_program, to_program);
}
