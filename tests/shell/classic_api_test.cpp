// The parts of the Win32 layer that classic single-window programs use beyond
// the shell's own calls: classes unregistered and registered again, windows
// destroyed and made again, the activation messages, window longs, GetMessageA,
// display-mode listing and testing, the counters, wglGetProcAddress and the
// failures, each with the result and the last error that Windows (or Wine,
// where Windows does not say) gives.
#include <vector>

#include "check.h"
#include "win32.h"

// One log for all windows of the class. Tests clear it just before the step whose messages they
// examine.
static std::vector<UINT> received;

// Logs before the default handling, so messages that DefWindowProcA sends in turn stand after the
// one that caused them.
static LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    received.push_back(message);
    // The added bit lies above the 16-bit message numbers, so the entry cannot be mistaken for a
    // message: WA_ACTIVE is logged as 0x10001, WA_INACTIVE as 0x10000.
    if (message == WM_ACTIVATE)
        received.push_back(0x10000 | (UINT)wparam); // WA_ and the minimised flag, after it
    return DefWindowProcA(window, message, wparam, lparam);
}

// The failed call's result and last error, with the last error cleared first.
#define CHECK_FAILS(call, result, error)                                                                   \
    do {                                                                                                   \
        SetLastError(0);                                                                                   \
        long long got_ = (long long)(intptr_t)(call);                                                      \
        DWORD error_ = GetLastError();                                                                     \
        CHECK_MSG(got_ == (long long)(result) && error_ == (DWORD)(error), "%s gave %lld, last error %lu", \
                  #call, got_, (unsigned long)error_);                                                     \
    } while (0)

static WNDCLASS classic_class()
{
    WNDCLASS window_class;
    ZeroMemory(&window_class, sizeof window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    window_class.lpfnWndProc = recording_proc;
    window_class.hInstance = GetModuleHandle(NULL);
    window_class.hIcon = LoadIcon(NULL, IDI_WINLOGO);
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.lpszClassName = "OpenGL";
    return window_class;
}

// The style lacks WS_VISIBLE, so showing the window stays a separate step. The result is NULL when
// the class is not registered, which the cycle test uses to prove that the class has gone.
static HWND make_window()
{
    return CreateWindowEx(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, "OpenGL", "classic", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                          240, NULL, NULL, GetModuleHandle(NULL), NULL);
}

// Looks for a subsequence: other messages may come between the expected ones, but the order must
// hold. For expected A, B, a log of A, X, B passes, while B, A stops with one match and fails.
static bool received_in_order(const std::vector<UINT>& expected)
{
    size_t at = 0;
    for (UINT message : received)
        if (at < expected.size() && message == expected[at])
            ++at;
    return at == expected.size();
}

// Destroy, unregister, register again and make the window again, as a
// program switching between full screen and a window does.
static void check_class_and_window_cycle()
{
    WNDCLASS window_class = classic_class();
    // Holds only while the class has not been registered yet, so this test has to run before the
    // others that register it.
    CHECK_FAILS(UnregisterClass("OpenGL", window_class.hInstance), FALSE, ERROR_CLASS_DOES_NOT_EXIST);
    // The second round shows that unregistering left nothing behind that would block a new
    // registration or change the messages.
    for (int round = 0; round < 2; ++round) {
        CHECK(RegisterClass(&window_class) != 0);
        CHECK_FAILS(RegisterClass(&window_class), 0, ERROR_CLASS_ALREADY_EXISTS);
        received.clear();
        HWND window = make_window();
        CHECK(window != NULL);
        // A class stays registered while a window of it exists. The same call succeeds further
        // down, once the window is destroyed.
        CHECK_FAILS(UnregisterClass("OpenGL", window_class.hInstance), FALSE, ERROR_CLASS_HAS_WINDOWS);
        ShowWindow(window, SW_SHOW);
        CHECK_MSG(received_in_order({WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                     0x10000 | WA_ACTIVE, WM_SETFOCUS, WM_SIZE}),
                  "showing activates the window and gives it the focus before the first size message");
        CHECK(GetActiveWindow() == window && GetFocus() == window && GetForegroundWindow() == window);
        HDC dc = GetDC(window);
        CHECK(ReleaseDC(window, dc) == 1);
        // The release succeeds without naming the window, and a second time for the same DC: the
        // class has CS_OWNDC, so releasing does not give the DC up.
        CHECK(ReleaseDC(NULL, dc) == 1);
        CHECK(ReleaseDC(window, NULL) == 0);
        received.clear();
        CHECK(DestroyWindow(window));
        // Compared for equality, unlike the check after ShowWindow: an extra, missing or repeated
        // message fails. The seven entries are six messages and the activation state that follows
        // WM_ACTIVATE.
        CHECK_MSG(received == std::vector<UINT>({WM_NCACTIVATE, WM_ACTIVATE, 0x10000 | WA_INACTIVE, WM_ACTIVATEAPP,
                                                 WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}),
                  "destroying: deactivation, focus loss, WM_DESTROY, WM_NCDESTROY (%zu messages)", received.size());
        CHECK(GetActiveWindow() == NULL && GetFocus() == NULL);
        CHECK_FAILS(DestroyWindow(window), FALSE, ERROR_ACCESS_DENIED);
        // The window's own DC went with the window. The release now returns 0 and leaves the last
        // error at the 0 that the macro set.
        CHECK_FAILS(ReleaseDC(window, dc), 0, 0);
        CHECK(UnregisterClass("OpenGL", window_class.hInstance));
        CHECK_FAILS(make_window(), NULL, ERROR_CLASS_DOES_NOT_EXIST);
    }
}

static void check_window_longs_and_focus_calls()
{
    WNDCLASS window_class = classic_class();
    // The class is free here because the cycle test ends with it unregistered; this test
    // unregisters it again at its end.
    RegisterClass(&window_class);
    HWND window = make_window();
    int data = 0;
    CHECK(GetWindowLongPtr(window, GWLP_USERDATA) == 0);
    // Each set returns the value it replaces, so the chain runs 0, the address of data, then 7.
    // Getting the address back unchanged shows that a whole pointer fits.
    CHECK(SetWindowLongPtr(window, GWLP_USERDATA, (LONG_PTR)&data) == 0);
    CHECK(SetWindowLongPtr(window, GWLP_USERDATA, 7) == (LONG_PTR)&data);
    // 7 fits in 32 bits, so the narrower call can read what the pointer-sized one stored.
    CHECK(GetWindowLong(window, GWL_USERDATA) == 7);
    CHECK((DWORD)GetWindowLong(window, GWL_STYLE) == WS_OVERLAPPEDWINDOW);
    CHECK((DWORD)GetWindowLong(window, GWL_EXSTYLE) == (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
    CHECK(GetWindowLongPtr(window, GWLP_WNDPROC) == (LONG_PTR)recording_proc);
    // The class asks for no extra window bytes, so no index from 0 upwards is valid.
    CHECK_FAILS(GetWindowLong(window, 400), 0, ERROR_INVALID_INDEX);
    // The address of a local variable serves as a handle that is not NULL and belongs to no
    // window.
    CHECK_FAILS(GetWindowLong((HWND)&data, GWL_STYLE), 0, ERROR_INVALID_WINDOW_HANDLE);
    CHECK_FAILS(SetWindowLongPtr((HWND)&data, GWLP_USERDATA, 5), 0, ERROR_INVALID_WINDOW_HANDLE);
    CHECK_FAILS(SetFocus((HWND)&data), NULL, ERROR_INVALID_WINDOW_HANDLE);
    CHECK_FAILS(SetForegroundWindow((HWND)&data), FALSE, ERROR_INVALID_WINDOW_HANDLE);

    // Focus and activation before the window is shown, as a program that
    // calls them straight after ShowWindow finds them afterwards.
    received.clear();
    CHECK(SetForegroundWindow(window));
    // SetFocus returns the previous holder. It is already this window, because SetForegroundWindow
    // has just given it the focus.
    CHECK(SetFocus(window) == window);
    CHECK(GetFocus() == window);
    // Taking the focus away returns the window that had it, and WM_KILLFOCUS must then be the last
    // message logged.
    CHECK(SetFocus(NULL) == window && GetFocus() == NULL);
    CHECK(received.back() == WM_KILLFOCUS);

    // GetMessageA: posted messages, the quit message, a window that is not one.
    PostMessage(window, WM_USER, 1, 2);
    MSG msg;
    CHECK(GetMessage(&msg, window, 0, 0) == TRUE && msg.message == WM_USER && msg.wParam == 1);
    PostQuitMessage(5);
    // Returns at once because the quit request is pending; with nothing waiting it would block the
    // test.
    CHECK(WaitMessage());
    CHECK(GetMessage(&msg, NULL, 0, 0) == FALSE && msg.message == WM_QUIT && msg.wParam == 5);
    // The third possible result: -1 is an error and counts as true in a plain condition, so a loop
    // that tests only for non-zero would keep running on it.
    CHECK_FAILS(GetMessage(&msg, (HWND)&data, 0, 0), -1, ERROR_INVALID_WINDOW_HANDLE);

    // wglGetProcAddress: nothing without a context, nothing for OpenGL 1.1.
    CHECK(wglGetProcAddress("glBindBuffer") == NULL);
    PIXELFORMATDESCRIPTOR format;
    ZeroMemory(&format, sizeof format);
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.cColorBits = 32;
    HDC dc = GetDC(window);
    // The pixel format has to be set before wglCreateContext can make a context for this DC.
    SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format);
    HGLRC context = wglCreateContext(dc);
    CHECK(wglMakeCurrent(dc, context));
    CHECK(wglGetCurrentDC() == dc);
    // The next two functions belong to OpenGL 1.1, which programs link directly, so the lookup
    // gives NULL even with a context current. glBindBuffer came later, and the same lookup that
    // failed above now finds it.
    CHECK(wglGetProcAddress("glBegin") == NULL);
    CHECK(wglGetProcAddress("glVertex3f") == NULL);
    CHECK(wglGetProcAddress("glBindBuffer") != NULL);
    typedef BOOL(WINAPI * SwapInterval)(int);
    SwapInterval swap_interval = (SwapInterval)(void (*)(void))wglGetProcAddress("wglSwapIntervalEXT");
    // Offered only where the driver can set it.
    CHECK(swap_interval == NULL || swap_interval(0));
    CHECK(wglGetProcAddress("wglNoSuchFunction") == NULL);
    // The context is released from the thread before it is deleted, and the window goes only after
    // both.
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(context);
    DestroyWindow(window);
    UnregisterClass("OpenGL", GetModuleHandle(NULL));
}

static void check_display_modes()
{
    DEVMODE current;
    ZeroMemory(&current, sizeof current);
    current.dmSize = sizeof current;
    CHECK(EnumDisplaySettings(NULL, ENUM_CURRENT_SETTINGS, &current));
    CHECK_MSG(current.dmBitsPerPel == 32 && current.dmPelsWidth > 0 && current.dmPelsHeight > 0 &&
                  (current.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL)) ==
                      (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL),
              "current mode %lux%lu at %lu bits, fields %lx", (unsigned long)current.dmPelsWidth,
              (unsigned long)current.dmPelsHeight, (unsigned long)current.dmBitsPerPel,
              (unsigned long)current.dmFields);
    // Every mode at 32, 16 and 8 bits, the current one among them; then no more.
    DWORD number = 0;
    bool current_listed = false;
    DEVMODE mode;
    ZeroMemory(&mode, sizeof mode);
    mode.dmSize = sizeof mode;
    // The loop ends with number at the first index that has no mode, which is also the count of
    // modes listed.
    for (; EnumDisplaySettings(NULL, number, &mode); ++number) {
        static const DWORD depths[] = {32, 16, 8};
        // Modes come in groups of three, one for each depth: index 4 has remainder 1 and must be a
        // 16-bit mode.
        CHECK(mode.dmBitsPerPel == depths[number % 3]);
        current_listed |= mode.dmPelsWidth == current.dmPelsWidth && mode.dmPelsHeight == current.dmPelsHeight;
    }
    // A remainder here would mean that the last group was cut short.
    CHECK(number >= 3 && number % 3 == 0 && current_listed);
    // The loop saw only that the call failed. Asking again for the same index checks the reason
    // too.
    CHECK_FAILS(EnumDisplaySettings(NULL, number, &mode), FALSE, ERROR_NO_MORE_FILES);
    CHECK(!EnumDisplaySettings("\\\\.\\DISPLAY9", 0, &mode));

    // CDS_TEST asks without switching; sizes and depths the display lacks fail.
    DEVMODE wanted;
    ZeroMemory(&wanted, sizeof wanted);
    wanted.dmSize = sizeof wanted;
    wanted.dmPelsWidth = current.dmPelsWidth;
    wanted.dmPelsHeight = current.dmPelsHeight;
    wanted.dmBitsPerPel = 32;
    wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    CHECK(ChangeDisplaySettings(&wanted, CDS_TEST) == DISP_CHANGE_SUCCESSFUL);
    wanted.dmBitsPerPel = 16;
    CHECK(ChangeDisplaySettings(&wanted, CDS_TEST) == DISP_CHANGE_SUCCESSFUL);
    // 24 is not among the depths listed above. The size is still the current one, so only the
    // depth can be refused.
    wanted.dmBitsPerPel = 24;
    CHECK(ChangeDisplaySettings(&wanted, CDS_TEST) == DISP_CHANGE_BADMODE);
    wanted.dmBitsPerPel = 32;
    // The depth is valid again, leaving the width as the one wrong value.
    wanted.dmPelsWidth = 123;
    CHECK(ChangeDisplaySettings(&wanted, CDS_TEST) == DISP_CHANGE_BADMODE);
    wanted.dmPelsWidth = current.dmPelsWidth;
    // Now the mode itself is good and only the stated structure size is wrong.
    wanted.dmSize = 50;
    CHECK(ChangeDisplaySettings(&wanted, CDS_TEST) == DISP_CHANGE_BADMODE);
    wanted.dmSize = sizeof wanted;
    wanted.dmBitsPerPel = 16;
    // Without CDS_TEST the mode really changes. The registry is not updated, so the current
    // settings report 16 bits while the registry ones stay at 32.
    CHECK(ChangeDisplaySettings(&wanted, CDS_FULLSCREEN | CDS_RESET) == DISP_CHANGE_SUCCESSFUL);
    CHECK(EnumDisplaySettings(NULL, ENUM_CURRENT_SETTINGS, &mode) && mode.dmBitsPerPel == 16);
    CHECK(EnumDisplaySettings(NULL, ENUM_REGISTRY_SETTINGS, &mode) && mode.dmBitsPerPel == 32);
    // NULL goes back to the registry mode, so the test leaves the display at 32 bits again.
    CHECK(ChangeDisplaySettings(NULL, 0) == DISP_CHANGE_SUCCESSFUL);
    CHECK(EnumDisplaySettings(NULL, ENUM_CURRENT_SETTINGS, &mode) && mode.dmBitsPerPel == 32);
}

static void check_counters_and_box_style()
{
    LARGE_INTEGER frequency, before, after;
    // At this rate one count is one nanosecond, so differences of the counter can be read as
    // nanoseconds without dividing.
    CHECK(QueryPerformanceFrequency(&frequency) && frequency.QuadPart == 1000000000);
    DWORD ticks = GetTickCount(), time = timeGetTime();
    CHECK(QueryPerformanceCounter(&before));
    Sleep(50);
    CHECK(QueryPerformanceCounter(&after));
    __int64 elapsed = after.QuadPart - before.QuadPart;
    // The lower limit is the 50 ms slept; the upper one, 5 s, leaves room for a busy machine.
    CHECK_MSG(elapsed >= 50000000 && elapsed < 5000000000LL, "50 ms measured as %lld ns", (long long)elapsed);
    // Allows one millisecond for rounding. The unsigned subtraction survives a wrap of the
    // counter: from 0xFFFFFFF0 to 0x22 is still 50.
    CHECK(GetTickCount() - ticks >= 49 && GetTickCount() - ticks < 5000);
    CHECK(timeGetTime() - time >= 49 && timeGetTime() - time < 5000);
    CHECK(timeBeginPeriod(1) == TIMERR_NOERROR && timeEndPeriod(1) == TIMERR_NOERROR);
    // A type beyond MB_CANCELTRYCONTINUE shows nothing.
    CHECK_FAILS(MessageBox(NULL, "text", "caption", 7), 0, ERROR_INVALID_MSGBOX_STYLE);
}

int main()
{
    // Goes first because it expects the class to be unknown at the start.
    check_class_and_window_cycle();
    check_window_longs_and_focus_calls();
    check_display_modes();
    check_counters_and_box_style();
    return check_finish();
}
