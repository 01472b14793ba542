// The process entry in the browser: the command line from the page's
// address, WinMain, and the page told of the exit code.
//
// The page's query names the desktop's options: "?full-screen" or "?f" is
// "-f" ("--full-screen"), "?help" or "?h" is "--help"; in general "?name" is
// "--name", a one-letter "?x" is "-x", "?name=value" is "--name=value", and
// several are joined with "&" ("?f&help"). "+" is a blank; a %XX escape
// stands for its byte where the escapes around it make whole UTF-8
// characters, and is kept as written where they do not ("?%zz" is
// "--%zz"). Each option is quoted as the Linux side's main quotes its
// arguments, whatever its length; a command line longer than Windows allows
// (32767 characters) is refused with exit code 2, saying so.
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
// - A key's scan code comes from KeyboardEvent.code (the key's place), and
//   so does its virtual key, but for letters and digits, which follow the
//   layout as Windows' virtual keys do: from KeyboardEvent.key where it is
//   one Latin letter or digit (Dvorak's P key is VK 'P'; the French top row,
//   whatever it types, VK '1' to '0'; a Russian layout's keys their places'
//   letters). With no place known (an on-screen keyboard), the key goes by
//   what it says, on the US key that says it. The browser keeps F5, F11,
//   F12 and shortcuts with Ctrl or the system key for itself (they still
//   reach the program), and so every key that is not one of the program's
//   controls where the page names them; Shift+Tab never reaches the
//   program: it gives the keys back to the page. In full screen the browser
//   keeps Escape for leaving it. There is no close box, so Alt+F4 closes
//   only where the browser lets the page see it.
// - A finger dragged over the canvas is the mouse moving, with no button
//   down; a tap is no move.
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
// - Pixel formats: 8 bits per colour and alpha, depth 0, 16 (no stencil) or
//   24, stencil 0 or 8, double- or single-buffered; wglGetProcAddress gives nothing.
// - GetModuleFileNameA gives a path in emscripten's file system, the folder
//   where the page's images are embedded. The clocks count from the page's
//   start; the performance counter ticks in microseconds.
// - No fonts, no sound (win32_extras is not built).
#include "layer.h"

#include <emscripten.h>
#include <stdio.h>
#include <string.h>

#include <vector>

extern const char* layer_program_path;

// The query's options, one per line, as the desktop would be given them,
// written into `out` when `size` bytes hold them; returns the bytes they take
// with the ending zero. A %XX escape stands for its byte where the escapes
// around it make whole UTF-8 characters; any other "%" is kept as written,
// as a shell would pass it on.
EM_JS(int, page_query_options, (char* out, int size), {
    function decode(text)
    {
        return text.replace(/[+]/g, " ").replace(/(%[0-9A-Fa-f]{2})+/g, function(run) {
            var decoded = "";
            for (var at = 0; at < run.length;) {
                // The longest run of escapes, up to one character's four
                // bytes, that decodes; a byte that starts none stays "%XX".
                var length = 12;
                for (; length > 0; length -= 3) {
                    try {
                        decoded += decodeURIComponent(run.substr(at, length));
                        break;
                    } catch (e) {
                    }
                }
                if (length == 0) {
                    decoded += run.substr(at, 3);
                    length = 3;
                }
                at += length;
            }
            return decoded;
        });
    }
    var options = [];
    location.search.replace(/^[?]/, "").split("&").forEach(function(item) {
        if (item == "")
            return;
        var parts = item.split("=");
        var name = decode(parts[0]);
        var value = parts.length > 1 ? decode(parts.slice(1).join("=")) : null;
        var option = (name.length == 1 ? "-" : "--") + name;
        options.push(value === null ? option : option + "=" + value);
    });
    var text = options.join("\n");
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size)
        stringToUTF8(text, out, size);
    return needed;
});

// As on Windows, where a command line holds at most 32767 characters.
static const size_t longest_command_line = 32767;

static size_t characters_in(const char* text)
{
    size_t count = 0;
    for (const char* p = text; *p != '\0'; ++p)
        count += ((unsigned char)*p & 0xC0) != 0x80;
    return count;
}

int main(int, char** argv)
{
    layer_program_path = argv[0];
    int size = page_query_options(NULL, 0);
    std::vector<char> options((size_t)size);
    page_query_options(options.data(), size);
    // Quoted, an option takes at most twice its length and three more (its
    // quotes and the space before it): at most three times what it takes in
    // `options` with its newline or ending zero.
    // Each is appended at the line's end, so that many options take no
    // longer than a few.
    std::vector<char> command_line(3 * (size_t)size + 1, '\0');
    size_t used = 0;
    for (char* option = options.data(); *option != '\0';) {
        char* end = strchr(option, '\n');
        if (end != NULL)
            *end = '\0';
        if (used > 0)
            command_line[used++] = ' ';
        layer_append_quoted(command_line.data() + used, command_line.size() - used, option);
        used += strlen(command_line.data() + used);
        if (end == NULL)
            break;
        option = end + 1;
    }
    layer_page_listen();
    int exit_code;
    size_t length = characters_in(command_line.data());
    if (length > longest_command_line) {
        const char* name = strrchr(argv[0], '/');
        fprintf(stderr,
                "%s: the options in the page's address are too long: they make a command line of %zu characters, "
                "and one holds at most %zu\n",
                name != NULL ? name + 1 : argv[0], length, longest_command_line);
        exit_code = 2;
    } else {
        exit_code = WinMain(GetModuleHandleA(NULL), NULL, command_line.data(), SW_SHOWDEFAULT);
    }
    layer_page_ended(exit_code);
    return exit_code;
}
