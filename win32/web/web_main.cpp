// The process entry in the browser: the command line from the page's
// address, WinMain, and the page told of the exit code.
//
// The page's query names the desktop's options: "?full-screen" or "?f" is
// "-f" ("--full-screen"), "?help" or "?h" is "--help"; in general "?name" is
// "--name", a one-letter "?x" is "-x", "?name=value" is "--name=value", and
// several are joined with "&" ("?f&help"). Each is quoted as the Linux
// side's main quotes its arguments.
//
// Differences from Windows (and from the Linux side) in the browser:
// - One window, whose client area is the page's canvas, 800 x 600 whatever
//   size is asked for; no frame (AdjustWindowRectEx adds nothing, the window
//   rectangle is the client rectangle); the title is the page's title and
//   heading. ShowWindow hides and shows the canvas; minimising, maximising
//   and moving do nothing. A second window cannot be made.
// - Activation and focus follow the canvas's keyboard focus; a hidden page
//   (another tab, a minimised browser) is a minimised window: WM_SIZE with
//   SIZE_MINIMIZED after the loss of the activation, and the restore on
//   return. Resizing the browser sends no WM_SIZE: the client area stays
//   800 x 600 pixels, shown scaled down in a page narrower than that.
// - Keys come from KeyboardEvent.code (the key's place, US layout); the
//   browser keeps F5, F11, F12 and shortcuts with Ctrl or the system key for
//   itself (they still reach the program). There is no close box, so Alt+F4
//   closes only where the browser lets the page see it.
// - A key released while the canvas had no focus stays down for the
//   program, as on Windows.
// - The frame loop runs once per animation frame: SwapBuffers presents and
//   then waits for the next frame, and PeekMessageA waits for one when the
//   program has presented nothing since its last call; Sleep, GetMessageA
//   and WaitMessage give the browser its turn while they wait. A hidden
//   page gets no frames, so the program waits there.
// - MessageBoxA is a modal dialog in the page (#win32-box); the program
//   waits on it, and its owner window is not disabled meanwhile (the dialog
//   covers the page).
// - ChangeDisplaySettingsA with CDS_FULLSCREEN asks the browser to show the
//   canvas full screen, which it allows only after a user gesture: refused,
//   it gives DISP_CHANGE_FAILED. The display's own mode never changes; the
//   canvas is scaled. EnumDisplaySettingsA lists the screen's size alone.
// - Pixel formats: 8 bits per colour and alpha, depth 0 or 24, stencil 0 or
//   8, double- or single-buffered; wglGetProcAddress gives nothing.
// - GetModuleFileNameA gives a path in emscripten's file system, the folder
//   where the page's images are embedded. The clocks count from the page's
//   start; the performance counter ticks in microseconds.
// - No fonts, no sound (win32_extras is not built).
#include "layer.h"

#include <emscripten.h>
#include <string.h>

extern const char* layer_program_path;

// The query's options, one per line, as the desktop would be given them.
EM_JS(void, page_query_options, (char* out, int size), {
    var query = location.search.replace(/^[?]/, "");
    var options = [];
    query.split("&").forEach(function(item) {
        if (item == "")
            return;
        var parts = item.split("=");
        var name = decodeURIComponent(parts[0].replace(/[+]/g, " "));
        var value = parts.length > 1 ? decodeURIComponent(parts.slice(1).join("=").replace(/[+]/g, " ")) : null;
        var option = (name.length == 1 ? "-" : "--") + name;
        options.push(value === null ? option : option + "=" + value);
    });
    stringToUTF8(options.join("\n"), out, size);
});

int main(int, char** argv)
{
    layer_program_path = argv[0];
    static char options[2048], command_line[4096];
    page_query_options(options, sizeof options);
    for (char* option = options; *option != '\0';) {
        char* end = strchr(option, '\n');
        if (end != NULL)
            *end = '\0';
        size_t length = strlen(command_line);
        if (length > 0 && length + 1 < sizeof command_line) {
            command_line[length] = ' ';
            command_line[length + 1] = '\0';
        }
        layer_append_quoted(command_line, sizeof command_line, option);
        if (end == NULL)
            break;
        option = end + 1;
    }
    layer_page_listen();
    int exit_code = WinMain(GetModuleHandleA(NULL), NULL, command_line, SW_SHOWDEFAULT);
    layer_page_ended(exit_code);
    return exit_code;
}
