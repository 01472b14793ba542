// Offers extra display modes on an X screen whose server lists only its own
// size (Xvfb), for as long as it runs: RandR modes made by a client go away
// with it. Usage: offer_modes WIDTHxHEIGHT...; it says "ready" on standard
// output once every output offers them, then waits to be ended.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "offer_modes: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == NULL) {
        fprintf(stderr, "offer_modes: the display has no RandR\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        unsigned width = 0, height = 0;
        if (sscanf(argv[i], "%ux%u", &width, &height) != 2) {
            fprintf(stderr, "offer_modes: not a size: %s\n", argv[i]);
            return 2;
        }
        // A 60 Hz timing with blanking added, as a monitor would list it.
        XRRModeInfo info;
        memset(&info, 0, sizeof info);
        info.width = width;
        info.height = height;
        info.hSyncStart = width + 40;
        info.hSyncEnd = width + 168;
        info.hTotal = width + 256;
        info.vSyncStart = height + 1;
        info.vSyncEnd = height + 5;
        info.vTotal = height + 28;
        info.dotClock = (unsigned long)info.hTotal * info.vTotal * 60;
        info.name = argv[i];
        info.nameLength = (unsigned)strlen(argv[i]);
        RRMode mode = XRRCreateMode(display, root, &info);
        for (int output = 0; output < resources->noutput; ++output)
            XRRAddOutputMode(display, resources->outputs[output], mode);
    }
    XSync(display, False);
    XRRFreeScreenResources(resources);
    printf("ready\n");
    fflush(stdout);
    // Signals end it; the modes go with the connection.
    for (;;)
        pause();
}
