// The shell's start-up and shutdown order, with the platform calls that
// matter recorded through linker wraps (-Wl,--wrap): the window is created,
// shown and painted before scene_init; with the full-screen setting on, the
// display-mode request comes first, its failure shows the one message box
// before any window exists, and its success hides the cursor and is undone
// (display mode, then cursor) after scene_shutdown. The display switch
// itself is answered by the wrap, so the test's own display is never changed.
// Each case is one run: `start_up_test windowed|switch_fails|switch_succeeds`.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check.h"
#include "shell.h"
#include "opengl_pixel_format.h"

// The wraps and the scene hooks append to this one list, so platform calls and scene calls share a
// single order. Most wraps then pass the call on to the real function; the display switch and the
// message box are answered on the spot. Details that a name cannot carry, such as the window
// style, the requested mode and the box's text, go into the other statics. main runs shell_main
// once with stderr redirected, and only after it returns compares the list and those details with
// what the case named on the command line expects.
static std::vector<std::string> calls;
static std::string test_case;
static DWORD created_style;
static std::string message_text, message_caption;
static UINT message_type;
static bool message_had_owner;
static DEVMODEA requested_mode;
static bool mode_requested;

// With the linker's --wrap, calls to CreateWindowExA land in the __wrap_ function, and the __real_
// name reaches the original.
extern "C" HWND WINAPI __real_CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU,
                                              HINSTANCE, LPVOID);
extern "C" HWND WINAPI __wrap_CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x,
                                              int y, int width, int height, HWND parent, HMENU menu,
                                              HINSTANCE instance, LPVOID parameter)
{
    calls.push_back("CreateWindowExA");
    created_style = style;
    return __real_CreateWindowExA(ex_style, class_name, title, style, x, y, width, height, parent, menu, instance,
                                  parameter);
}

extern "C" BOOL WINAPI __real_ShowWindow(HWND, int);
extern "C" BOOL WINAPI __wrap_ShowWindow(HWND window, int command)
{
    // Any command but SW_SHOW is recorded under a name no expected list holds, so passing on the
    // SW_SHOWDEFAULT that main hands to shell_main would fail the comparison.
    calls.push_back(command == SW_SHOW ? "ShowWindow(SW_SHOW)" : "ShowWindow(other)");
    return __real_ShowWindow(window, command);
}

extern "C" BOOL WINAPI __real_UpdateWindow(HWND);
extern "C" BOOL WINAPI __wrap_UpdateWindow(HWND window)
{
    calls.push_back("UpdateWindow");
    return __real_UpdateWindow(window);
}

extern "C" LONG WINAPI __wrap_ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    // A null mode asks for the display's own settings back. Only flags of 0 give the name that
    // main expects for the restore.
    if (mode == NULL) {
        calls.push_back(flags == 0 ? "ChangeDisplaySettingsA(restore)" : "ChangeDisplaySettingsA(NULL, other)");
        return DISP_CHANGE_SUCCESSFUL;
    }
    calls.push_back(flags == CDS_FULLSCREEN ? "ChangeDisplaySettingsA(mode, CDS_FULLSCREEN)"
                                            : "ChangeDisplaySettingsA(mode, other)");
    // Copied whole, because main looks at the fields after shell_main has returned.
    requested_mode = *mode;
    mode_requested = true;
    return test_case == "switch_succeeds" ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
}

extern "C" int WINAPI __real_ShowCursor(BOOL);
extern "C" int WINAPI __wrap_ShowCursor(BOOL show)
{
    calls.push_back(show ? "ShowCursor(TRUE)" : "ShowCursor(FALSE)");
    // The real count has to move, since the last check in main reads it.
    return __real_ShowCursor(show);
}

// Read instead of shown: the test needs no one to press OK.
extern "C" int WINAPI __wrap_MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    calls.push_back("MessageBoxA");
    message_had_owner = owner != NULL;
    // A std::string cannot be built from a null pointer, so null becomes a marker that the checks
    // can compare with.
    message_text = text != NULL ? text : "(none)";
    message_caption = caption != NULL ? caption : "(none)";
    message_type = type;
    return IDOK;
}

const char window_title[] = "start-up test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);

static void test_init()
{
    calls.push_back("scene_init");
}

static void test_render()
{
    // Not recorded in calls, so the number of frames drawn has no effect on the comparison.
    SwapBuffers(window_dc);
    // Escape counts as held once a frame is drawn; main can check nothing until shell_main
    // returns.
    key_state[VK_ESCAPE] = 1;
}

static void test_shutdown()
{
    calls.push_back("scene_shutdown");
}

const SceneHooks scene_hooks = {test_init, NULL, test_render, NULL, test_shutdown, NULL};

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: start_up_test windowed|switch_fails|switch_succeeds\n");
        return 2;
    }
    test_case = argv[1];
    // Set before shell_main runs. A misspelled case also turns it on, but then the mode request
    // appears in calls and not in expected, and the run fails.
    full_screen = test_case != "windowed";
    // What the program says on stderr, read back afterwards.
    fflush(stderr);
    FILE* said_file = tmpfile();
    int saved_stderr = dup(2);
    // Redirecting descriptor 2 itself also catches output that does not go through stdio's stderr.
    CHECK(said_file != NULL && saved_stderr >= 0 && dup2(fileno(said_file), 2) == 2);
    shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    std::string said;
    // The duplicated descriptor shares its file offset with said_file, so after the shell's writes
    // the position is at the end.
    rewind(said_file);
    for (int c; (c = fgetc(said_file)) != EOF;)
        said += (char)c;
    fclose(said_file);
    fputs(said.c_str(), stderr);

    std::vector<std::string> expected;
    if (test_case == "switch_fails")
        expected = {"ChangeDisplaySettingsA(mode, CDS_FULLSCREEN)", "MessageBoxA"};
    else if (test_case == "switch_succeeds")
        expected = {"ChangeDisplaySettingsA(mode, CDS_FULLSCREEN)", "ShowCursor(FALSE)"};
    // Common to all three cases: after a failed switch the shell still goes on to open a window.
    for (const char* call : {"CreateWindowExA", "ShowWindow(SW_SHOW)", "UpdateWindow", "scene_init", "scene_shutdown"})
        expected.push_back(call);
    if (test_case == "switch_succeeds") {
        expected.push_back("ChangeDisplaySettingsA(restore)");
        expected.push_back("ShowCursor(TRUE)");
    }
    std::string seen, wanted;
    for (const std::string& call : calls)
        seen += "\n      " + call;
    for (const std::string& call : expected)
        wanted += "\n      " + call;
    CHECK_MSG(calls == expected, "%s: the calls were%s\n    expected%s", test_case.c_str(), seen.c_str(),
              wanted.c_str());

    if (test_case == "switch_fails") {
        CHECK_MSG(message_text == "Display mode failed", "the message reads \"%s\"", message_text.c_str());
        // The marker here means that the caption was passed as null.
        CHECK_MSG(message_caption == "(none)" && !message_had_owner && message_type == MB_OK,
                  "the box: caption %s, owner %d, type 0x%x", message_caption.c_str(), (int)message_had_owner,
                  message_type);
        CHECK_MSG(!full_screen, "full_screen is still set after the failed switch");
        // Where the box's fixed text cannot say more, stderr names the mode
        // asked for and the one the display has.
        DEVMODEA current = {};
        // EnumDisplaySettingsA needs the structure's size filled in beforehand.
        current.dmSize = sizeof current;
        CHECK(EnumDisplaySettingsA(NULL, ENUM_CURRENT_SETTINGS, &current));
        char offers[128];
        snprintf(offers, sizeof offers, "the display is at %lu x %lu at %lu bits per pixel",
                 (unsigned long)current.dmPelsWidth, (unsigned long)current.dmPelsHeight,
                 (unsigned long)current.dmBitsPerPel);
        // All that is said: the one line, whole.
        std::string line = "start_up_test: display mode failed: 800 x 600 at 32 bits per pixel asked for; ";
        line += offers;
        line += "; going on in a window\n";
        // Compared whole, so one extra line on stderr fails this case; the other cases only rule
        // out the phrase itself.
        CHECK_MSG(said == line, "stderr holds \"%s\", not \"%s\"", said.c_str(), line.c_str());
    } else {
        CHECK_MSG(said.find("display mode failed") == std::string::npos, "stderr holds \"%s\"", said.c_str());
    }
    if (test_case != "windowed") {
        CHECK(mode_requested);
        // The structure's own size is pinned too, so a changed declaration shows up even when
        // dmSize follows it.
        CHECK_MSG(requested_mode.dmSize == sizeof(DEVMODEA) && sizeof(DEVMODEA) == 148, "dmSize %u",
                  (unsigned)requested_mode.dmSize);
        // The field mask must match exactly: one more flag, such as a refresh rate, fails.
        CHECK_MSG(requested_mode.dmPelsWidth == 800 && requested_mode.dmPelsHeight == 600 &&
                      requested_mode.dmBitsPerPel == 32 &&
                      requested_mode.dmFields == (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL),
                  "mode %u x %u at %u bits, fields 0x%x", (unsigned)requested_mode.dmPelsWidth,
                  (unsigned)requested_mode.dmPelsHeight, (unsigned)requested_mode.dmBitsPerPel,
                  (unsigned)requested_mode.dmFields);
    }
    // The two clipping bits are masked out, so the window may have them or not.
    DWORD frame = created_style & ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    DWORD expected_frame = test_case == "switch_succeeds" ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    CHECK_MSG(frame == expected_frame, "window style 0x%lx, expected 0x%lx", (unsigned long)frame,
              (unsigned long)expected_frame);
    // The cursor's display count is back where it started.
    int count = __real_ShowCursor(TRUE);
    // ShowCursor returns the new count. From 0, a hide and a show give -1 and 0, and the extra
    // show gives 1; without the shell's own show it would give 0. This call takes the extra one
    // back.
    __real_ShowCursor(FALSE);
    CHECK_MSG(count == 1, "the cursor's display count after one more show is %d, expected 1", count);
    return check_finish();
}
