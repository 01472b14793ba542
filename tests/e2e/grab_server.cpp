// Holds the X server grabbed, so that every other client's requests wait,
// for as long as its standard input is open. Usage: grab_server; it says
// "grabbed" on standard output once the grab is in force, answers each line
// on standard input with the screen's size (WIDTHxHEIGHT, read through its
// own connection, which the grab does not hold up), and lets go at the end
// of file.
#include <X11/Xlib.h>

#include <stdio.h>

int main()
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "grab_server: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XGrabServer(display);
    XSync(display, False);
    printf("grabbed\n");
    fflush(stdout);
    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        Window unused_root;
        int x, y;
        unsigned width = 0, height = 0, border, depth;
        XGetGeometry(display, root, &unused_root, &x, &y, &width, &height, &border, &depth);
        printf("%ux%u\n", width, height);
        fflush(stdout);
    }
    XUngrabServer(display);
    XCloseDisplay(display);
    return 0;
}
