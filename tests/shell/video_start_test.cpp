// What starting the layer's video costs no program: it reaches no session
// bus (no input method, no screen-saver hold-off), the X server's screen
// saver is left to run as Windows leaves it over an ordinary window, and the
// program's environment comes out of the start as it went in.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <X11/Xlib.h>

#include "check.h"
#include "win32.h"

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Starts the video as a program does, by registering its window class.
static bool start_video()
{
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.lpszClassName = "VideoStart";
    return RegisterClassExA(&window_class) != 0;
}

int main()
{
    // With no bus named, none is named afterwards either (a child of its own,
    // since the video starts once a process).
    pid_t child = fork();
    if (child == 0) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        _exit(start_video() && getenv("DBUS_SESSION_BUS_ADDRESS") == NULL ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0, "with no bus named: status %d", status);

    // A bus that notes each connection, and closes it at once so that a
    // client trying it fails instead of waiting for an answer.
    char folder[] = "/tmp/video_start_XXXXXX";
    CHECK(mkdtemp(folder) != NULL);
    std::string path = std::string(folder) + "/bus";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    CHECK(bind(listener, (sockaddr*)&address, sizeof address) == 0 && listen(listener, 4) == 0);
    int noted[2];
    CHECK(pipe(noted) == 0);
    pid_t bus = fork();
    if (bus == 0) {
        close(noted[0]);
        for (;;) {
            int connection = accept(listener, NULL, NULL);
            if (connection < 0)
                _exit(0);
            if (write(noted[1], "c", 1) != 1)
                _exit(1);
            close(connection);
        }
    }
    close(listener);
    close(noted[1]);

    // The screen saver's settings, as a connection of the test's own sees
    // them before and after the start.
    struct ScreenSaver {
        int timeout, interval, prefer_blanking, allow_exposures;
    };
    ScreenSaver before = {}, now = {};
    Display* own = XOpenDisplay(NULL);
    CHECK(own != NULL);
    if (own != NULL)
        XGetScreenSaver(own, &before.timeout, &before.interval, &before.prefer_blanking, &before.allow_exposures);

    std::string bus_address = "unix:path=" + path;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);
    CHECK(start_video());
    const char* after = getenv("DBUS_SESSION_BUS_ADDRESS");
    CHECK_MSG(after != NULL && bus_address == after, "the bus variable after the start: \"%s\"",
              after ? after : "(unset)");
    // A client connects within the start, and the bus has noted it before
    // the client saw it closed: whatever was noted is in the pipe by now.
    pollfd note = {noted[0], POLLIN, 0};
    CHECK_MSG(poll(&note, 1, 0) == 0, "the video's start connected to the session bus");
    if (own != NULL) {
        XGetScreenSaver(own, &now.timeout, &now.interval, &now.prefer_blanking, &now.allow_exposures);
        CHECK_MSG(now.timeout == before.timeout && now.interval == before.interval &&
                      now.prefer_blanking == before.prefer_blanking && now.allow_exposures == before.allow_exposures,
                  "the screen saver's timeout %d s (was %d s), interval %d s (was %d s), blanking %d (was %d), "
                  "exposures %d (was %d)",
                  now.timeout, before.timeout, now.interval, before.interval, now.prefer_blanking,
                  before.prefer_blanking, now.allow_exposures, before.allow_exposures);
        XCloseDisplay(own);
    }

    kill(bus, SIGKILL);
    waitpid(bus, NULL, 0);
    unlink(path.c_str());
    rmdir(folder);
    return check_finish();
}
