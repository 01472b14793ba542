// Starts a program and watches its window from outside the process: the time
// from exec to the first frame that reaches the window, the frames per second
// that reach it, and the process's peak memory. Frames are counted with the
// X Damage extension as damaged area divided by the window's area, so a swap
// that the server gets in several pieces still counts once.
//   frame_watch [--size WxH] [--warm-up S] [--measure S] -- PROGRAM [ARG...]
// Prints one line: first_frame_ms=... fps=... frames=... vm_hwm_kib=...
// cpu_ms_per_frame=... (the process's user and system time, all threads).
// and ends the program (SIGTERM) when done. Exit code 1 when no frame came.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int ignore_x_error(Display*, XErrorEvent*)
{
    return 0; // a watched window may go away at any time
}

// The text of /proc/PID/NAME (its start, up to `size` - 1 bytes); false when
// the process is gone.
static bool read_proc(pid_t pid, const char* name, char* text, size_t size)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, name);
    FILE* file = fopen(path, "r");
    if (file == NULL)
        return false;
    size_t length = fread(text, 1, size - 1, file);
    fclose(file);
    text[length] = 0;
    return true;
}

// VmHWM of a live process, in KiB; -1 when it cannot be read.
static long peak_memory_kib(pid_t pid)
{
    char text[4096];
    long kib = -1;
    const char* line = read_proc(pid, "status", text, sizeof text) ? strstr(text, "VmHWM:") : NULL;
    if (line == NULL || sscanf(line, "VmHWM: %ld", &kib) != 1)
        return -1;
    return kib;
}

// User and system time of a process so far, in seconds; -1 when unknown.
static double cpu_seconds(pid_t pid)
{
    char text[1024];
    // The fields after the command name, which is in parentheses.
    const char* after = read_proc(pid, "stat", text, sizeof text) ? strrchr(text, ')') : NULL;
    unsigned long user = 0, system = 0;
    if (after == NULL ||
        sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return -1;
    return (double)(user + system) / (double)sysconf(_SC_CLK_TCK);
}

static void usage(const char* name)
{
    fprintf(stderr, "usage: %s [--size WxH] [--warm-up S] [--measure S] -- PROGRAM [ARG...]\n", name);
    exit(2);
}

int main(int argc, char** argv)
{
    int width = 800, height = 600;
    double warm_up = 0.5, measure = 2.0, give_up = 20.0;
    int first_arg = argc;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            first_arg = i + 1;
            break;
        }
        if (i + 1 >= argc)
            usage(argv[0]);
        if (strcmp(argv[i], "--size") == 0 && sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (strcmp(argv[i], "--warm-up") == 0)
            warm_up = atof(argv[++i]);
        else if (strcmp(argv[i], "--measure") == 0)
            measure = atof(argv[++i]);
        else
            usage(argv[0]);
    }
    if (first_arg >= argc || measure <= 0)
        usage(argv[0]);

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "frame_watch: no display\n");
        return 2;
    }
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "frame_watch: the X server has no Damage extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    // Top-level windows are created as children of the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    double started = now_seconds();
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first_arg], &argv[first_arg]);
        fprintf(stderr, "frame_watch: cannot run %s: %s\n", argv[first_arg], strerror(errno));
        _exit(127);
    }

    // Phases: waiting for the first frame, warming up, measuring.
    double first_frame = -1, measure_start = -1, measure_end = -1;
    double area = 0; // damaged pixels since the measurement started
    double cpu_start = 0, cpu_used = 0;
    bool exited = false;
    int status = 0;
    for (;;) {
        double t = now_seconds();
        if (measure_start >= 0 && t >= measure_start + measure) {
            measure_end = t;
            cpu_used = cpu_seconds(pid) - cpu_start;
            break;
        }
        if (first_frame >= 0 && measure_start < 0 && t >= started + first_frame + warm_up) {
            measure_start = t;
            area = 0;
            cpu_start = cpu_seconds(pid);
        }
        if (first_frame < 0 && t - started > give_up)
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (XPending(display) == 0) {
            pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const XCreateWindowEvent& created = event.xcreatewindow;
            if (created.width == width && created.height == height && !created.override_redirect)
                XDamageCreate(display, created.window, XDamageReportRawRectangles);
        } else if (event.type == damage_event + XDamageNotify) {
            const XDamageNotifyEvent& damage = *(XDamageNotifyEvent*)&event;
            double at = now_seconds();
            if (first_frame < 0)
                first_frame = at - started;
            if (measure_start >= 0)
                area += (double)damage.area.width * damage.area.height;
        }
    }

    long peak_kib = exited ? -1 : peak_memory_kib(pid);
    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (first_frame < 0 || measure_end < 0) {
        fprintf(stderr, "frame_watch: %s %s\n", argv[first_arg],
                exited ? "ended before the measurement was done" : "showed no frame");
        return 1;
    }
    double frames = area / ((double)width * height);
    printf("first_frame_ms=%.1f fps=%.1f frames=%.0f vm_hwm_kib=%ld cpu_ms_per_frame=%.3f\n", first_frame * 1000.0,
           frames / (measure_end - measure_start), frames, peak_kib, frames > 0 ? 1000.0 * cpu_used / frames : 0.0);
    XCloseDisplay(display);
    return 0;
}
