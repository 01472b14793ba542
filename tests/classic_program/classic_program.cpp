// A single-window OpenGL program in the classic Win32 style, the layer's
// proof: it asks "Full screen?" with a Yes/No box, registers its class with
// RegisterClass, and on F1 destroys its window, unregisters the class and
// makes both again in the other mode. It keeps a key table, stops drawing
// while inactive (WM_ACTIVATE), draws a spinning cube with text from a bitmap
// font and from an outline font, times its frames with the performance
// counter, plays "chime.wav" from its working folder, and ends on Escape.
//
// The same source builds for Windows and, against the layer, for Linux.
// When the command line names a file, the program writes there what it was
// told and what it did, one line each, for the end-to-end tests; lines that
// depend on timing start with '#'.
#include <windows.h>
#include <mmsystem.h>
#include <stdio.h>
#include <GL/gl.h>
#include <GL/glu.h>

// Keeps one OpenGL window alive across mode switches and draws into it whenever no message is
// waiting. The window procedure records key states, activation and client size in the file's
// static variables, and the loop in WinMain and the drawing code act on them. Creation goes class,
// window, device context, pixel format, rendering context, then fonts and GL state; kill_window
// undoes this in reverse. A switch runs both in full, because display lists and GL state belong to
// the context that is destroyed.
static const char class_name[] = "ClassicGL";
static const char window_title[] = "Classic GL";
static const int window_width = 640;
static const int window_height = 480;

static HINSTANCE instance;
static HWND window;
static HDC device_context;
static HGLRC rendering_context;
// Indexed by virtual-key code. It holds which keys are down, not key events, so a key stays true
// until its release arrives or the loop clears it.
static bool keys[256];
static bool active = true;
static bool full_screen;
static int client_width = window_width, client_height = window_height;

// First of 96 consecutive display lists per font, covering character codes 32 to 127.
static GLuint bitmap_font_base, outline_font_base;
static GLYPHMETRICSFLOAT outline_metrics[96];
static LARGE_INTEGER counter_frequency, last_count;
static float spin;
static long frame_count;
static FILE* trace;

static void trace_line(const char* format, ...)
{
    // Without a trace file, whether none was named or it could not be opened, tracing does
    // nothing.
    if (trace == NULL)
        return;
    va_list arguments;
    va_start(arguments, format);
    vfprintf(trace, format, arguments);
    va_end(arguments);
    fputc('\n', trace);
    // Flushed line by line, so that the file can be followed while the program runs and keeps its
    // lines if it ends abruptly.
    fflush(trace);
}

static void resize_scene(int width, int height)
{
    client_width = width;
    // A minimised window reports height 0, which would make the aspect ratio below divide by zero.
    client_height = height > 0 ? height : 1;
    glViewport(0, 0, client_width, client_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, (double)client_width / client_height, 0.1, 100.0);
    // The modelview matrix is left current; draw_scene relies on that when it loads its first
    // identity.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

static void build_fonts()
{
    HFONT bitmap_font = CreateFont(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_MODERN | FIXED_PITCH, "Courier New");
    // The wgl font calls take the glyphs from whichever font is selected in the device context, so
    // each font is selected before its lists are built.
    HGDIOBJ previous = SelectObject(device_context, bitmap_font);
    bitmap_font_base = glGenLists(96);
    wglUseFontBitmaps(device_context, 32, 96, bitmap_font_base);
    HFONT outline_font = CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS | VARIABLE_PITCH, "Arial");
    SelectObject(device_context, outline_font);
    outline_font_base = glGenLists(96);
    // Outline glyphs come out as geometry about one unit to the em, 0.2 deep, whatever the font's
    // height; draw_scene's scaling sets their size on screen.
    wglUseFontOutlines(device_context, 32, 96, outline_font_base, 0.0f, 0.2f, WGL_FONT_POLYGONS, outline_metrics);
    // A font must not be deleted while selected, so the old one goes back first. The display lists
    // no longer need either font.
    SelectObject(device_context, previous);
    DeleteObject(bitmap_font);
    DeleteObject(outline_font);
}

static void init_scene()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    build_fonts();
    QueryPerformanceFrequency(&counter_frequency);
    // Starts the clock afresh, so that the time spent making the window does not turn the cube in
    // its first frame.
    QueryPerformanceCounter(&last_count);
}

static void print_bitmap_text(const char* text)
{
    // With the base lowered by 32, a character's own code picks its list: 'A' is 65, which lands
    // on the first list plus 33.
    glListBase(bitmap_font_base - 32);
    glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
}

// Red and blue faces only: the test tells the text by its yellow and green.
static void draw_cube()
{
    static const GLfloat colours[6][3] = {{1, 0, 0}, {0.6f, 0, 0}, {0, 0, 1}, {0, 0, 0.6f}, {1, 0, 1}, {0.6f, 0, 0.6f}};
    // The corners of each face run counter-clockwise seen from outside the cube.
    static const GLfloat corners[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    };
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        glColor3fv(colours[face]);
        for (int corner = 0; corner < 4; ++corner)
            glVertex3fv(corners[face][corner]);
    }
    glEnd();
}

static void draw_scene()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    __int64 ticks = now.QuadPart - last_count.QuadPart;
    double seconds = (double)ticks / (double)counter_frequency.QuadPart;
    last_count = now;
    // 90 degrees a second at any frame rate: a frame of 0.016 s adds 1.44 degrees. One subtraction
    // is enough for steps below 360; after a longer pause the angle may stay above that for some
    // frames, which glRotatef accepts.
    spin += (float)(seconds * 90.0);
    if (spin >= 360.0f)
        spin -= 360.0f;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -7.0f);
    glRotatef(spin, 1.0f, 1.0f, 0.0f);
    draw_cube();

    // The text, in pixels from the bottom-left corner, over the cube.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // Saves the perspective set by resize_scene, which is not called every frame. The modelview
    // matrix needs no saving, as the next frame starts it from identity.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, client_width, 0, client_height, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Set before glRasterPos2i because bitmaps take the colour that was current when the raster
    // position was set; a later change would not reach them.
    glColor3f(1.0f, 1.0f, 0.0f);
    // The baseline lies 24 pixels below the top edge. In a client area less than 24 pixels high
    // the position falls outside the view, and GL then drops the whole text.
    glRasterPos2i(10, client_height - 24);
    char line[64];
    snprintf(line, sizeof line, "Classic GL %s %ld", full_screen ? "full" : "window", frame_count % 1000);
    print_bitmap_text(line);
    glColor3f(0.0f, 1.0f, 0.0f);
    // Outline text follows the matrix, unlike the bitmaps: the origin moves to (10, 10) and an em
    // becomes 60 pixels. The lists also advance the matrix, so the second letter lands beside the
    // first.
    glTranslatef(10.0f, 10.0f, 0.0f);
    glScalef(60.0f, 60.0f, 1.0f);
    glListBase(outline_font_base - 32);
    glCallLists(2, GL_UNSIGNED_BYTE, "GL");
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
}

static void kill_window()
{
    // Also reached from fail with a half-made window, which is why the handles are tested and
    // reset to NULL.
    if (full_screen) {
        // A NULL mode brings back the display settings stored in the registry.
        ChangeDisplaySettings(NULL, 0);
        // ShowCursor keeps a count, so this call balances the FALSE one in create_window.
        ShowCursor(TRUE);
    }
    if (rendering_context != NULL) {
        // The context is released from the thread before it is deleted, and both happen while its
        // window still exists. The font lists go with it.
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(rendering_context);
        rendering_context = NULL;
    }
    if (device_context != NULL && !ReleaseDC(window, device_context))
        trace_line("ReleaseDC failed");
    device_context = NULL;
    if (window != NULL && !DestroyWindow(window))
        trace_line("DestroyWindow failed");
    window = NULL;
    // Possible once no window of the class is left, and needed because create_window registers the
    // same name again.
    if (!UnregisterClass(class_name, instance))
        trace_line("UnregisterClass failed: %lu", GetLastError());
}

static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Several of these messages are sent from inside calls such as CreateWindowEx and
    // DestroyWindow rather than through the loop, so WM_CREATE arrives before `window` is set.
    switch (message) {
    case WM_CREATE:
        trace_line("WM_CREATE");
        break;
    case WM_ACTIVATE:
        // The low word says whether the window is active, the high word whether it is minimised.
        // Drawing needs it active and not minimised.
        active = LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0;
        trace_line("WM_ACTIVATE %s%s", LOWORD(wparam) == WA_INACTIVE ? "inactive" : "active",
                   HIWORD(wparam) ? " minimised" : "");
        trace_line("# frames %ld", frame_count);
        return 0;
    case WM_SETFOCUS:
        trace_line("WM_SETFOCUS");
        break;
    case WM_KILLFOCUS:
        trace_line("WM_KILLFOCUS");
        break;
    // The system uses the low four bits of wparam itself, so they are masked off before comparing.
    case WM_SYSCOMMAND:
        // No screen saver and no power saving while the program runs.
        if ((wparam & 0xFFF0) == SC_SCREENSAVE || (wparam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
        trace_line("WM_CLOSE");
        // Returning without DefWindowProc keeps the window alive; the loop ends on WM_QUIT and
        // kill_window then destroys it with its handles still valid.
        PostQuitMessage(0);
        return 0;
    // No quit message here: a mode switch destroys the window too, and the program must carry on.
    case WM_DESTROY:
        trace_line("WM_DESTROY");
        break;
    case WM_KEYDOWN:
        if (wparam == VK_F1 || wparam == VK_ESCAPE)
            trace_line("WM_KEYDOWN %s", wparam == VK_F1 ? "F1" : "Escape");
        keys[wparam & 0xFF] = true;
        return 0;
    case WM_KEYUP:
        keys[wparam & 0xFF] = false;
        return 0;
    case WM_SIZE:
        trace_line("WM_SIZE %s %dx%d", wparam == SIZE_MINIMIZED ? "minimised" : "restored", LOWORD(lparam),
                   HIWORD(lparam));
        resize_scene(LOWORD(lparam), HIWORD(lparam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

static bool fail(const char* text)
{
    // The error code is read first, before the clean-up calls can overwrite it.
    trace_line("failed: %s (%lu)", text, GetLastError());
    // Taken down before the message box, so that a full-screen window cannot cover it.
    kill_window();
    MessageBox(NULL, text, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Full screen is the display's current size, so that the switch works on any
// display; a window is 640 x 480.
static bool create_window(bool want_full_screen)
{
    WNDCLASS window_class;
    ZeroMemory(&window_class, sizeof window_class);
    // CS_OWNDC gives the window one device context for its whole life, which the rendering context
    // keeps drawing through.
    window_class.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIcon(NULL, IDI_WINLOGO);
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.lpszClassName = class_name;
    if (!RegisterClass(&window_class))
        return fail("Failed to register the window class.");

    full_screen = want_full_screen;
    int width = window_width, height = window_height;
    if (full_screen) {
        DEVMODE settings;
        ZeroMemory(&settings, sizeof settings);
        // EnumDisplaySettings needs the structure's size filled in beforehand.
        settings.dmSize = sizeof settings;
        EnumDisplaySettings(NULL, ENUM_CURRENT_SETTINGS, &settings);
        settings.dmBitsPerPel = 32;
        settings.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        // CDS_TEST asks whether the mode would work without switching to it. If it would not, the
        // test's own result is reported and the display stays as it was.
        LONG tested = ChangeDisplaySettings(&settings, CDS_TEST);
        LONG changed = tested == DISP_CHANGE_SUCCESSFUL ? ChangeDisplaySettings(&settings, CDS_FULLSCREEN) : tested;
        trace_line("display %lux%lu: %ld", settings.dmPelsWidth, settings.dmPelsHeight, changed);
        if (changed != DISP_CHANGE_SUCCESSFUL) {
            if (MessageBox(NULL, "The full-screen mode is not available.\nUse a window instead?", window_title,
                           MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return false;
            // The width and height still hold the 640 x 480 defaults, so the code below makes an
            // ordinary window.
            full_screen = false;
        } else {
            width = (int)settings.dmPelsWidth;
            height = (int)settings.dmPelsHeight;
        }
    }
    DWORD style = full_screen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    DWORD ex_style = full_screen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    if (full_screen)
        ShowCursor(FALSE);
    RECT rect = {0, 0, width, height};
    // Grows the rectangle by the borders and title bar so that the client area gets the wanted
    // size. Left and top may turn negative, hence the differences passed as width and height.
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    trace_line("mode %s %dx%d", full_screen ? "full screen" : "window", width, height);
    window = CreateWindowEx(ex_style, class_name, window_title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                            rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, instance, NULL);
    if (window == NULL)
        return fail("Failed to create the window.");
    static const PIXELFORMATDESCRIPTOR wanted = {
        sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA,
        32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0,
    };
    device_context = GetDC(window);
    // A missing device context becomes format 0, so one test covers both failures.
    int format = device_context ? ChoosePixelFormat(device_context, &wanted) : 0;
    if (format == 0 || !SetPixelFormat(device_context, format, &wanted))
        return fail("Failed to set the pixel format.");
    // The pixel format must already be set: the context is made for it.
    rendering_context = wglCreateContext(device_context);
    if (rendering_context == NULL || !wglMakeCurrent(device_context, rendering_context))
        return fail("Failed to make the rendering context.");
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at (0, 0), so right and bottom are its size. The new context needs
    // its viewport and projection before the first frame.
    resize_scene(client.right, client.bottom);
    init_scene();
    // A GL function beyond 1.1 comes through wglGetProcAddress, as it does
    // for programs that use extensions.
    trace_line("glActiveTextureARB %s", wglGetProcAddress("glActiveTextureARB") ? "found" : "missing");
    return true;
}

int WINAPI WinMain(HINSTANCE this_instance, HINSTANCE, LPSTR command_line, int)
{
    instance = GetModuleHandle(NULL);
    (void)this_instance;
    // The whole command line is taken as one file name, spaces included.
    if (command_line != NULL && command_line[0] != '\0')
        trace = fopen(command_line, "w");
    int answer = MessageBox(NULL, "Full screen?", "Start in full screen", MB_YESNO | MB_ICONQUESTION);
    trace_line("box %s", answer == IDYES ? "yes" : answer == IDNO ? "no" : "other");
    if (!create_window(answer == IDYES))
        return 0;
    // Plays in the background, and silently does nothing if the file is missing; the result is
    // traced and otherwise ignored.
    BOOL played = PlaySound("chime.wav", NULL, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    trace_line("# sound %s", played ? "playing" : "not played");
    DWORD started = timeGetTime();

    MSG msg;
    bool done = false;
    while (!done) {
        // Waiting messages are handled one per pass before another frame is drawn, so input and
        // activation changes take effect first.
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            // PeekMessage reports WM_QUIT like any other message, so it has to be recognised here.
            if (msg.message == WM_QUIT) {
                done = true;
            } else {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else if (!active) {
            // Sleeps until a message arrives instead of spinning; WM_ACTIVATE can then set
            // `active` again.
            WaitMessage();
        } else if (keys[VK_ESCAPE]) {
            done = true;
        } else {
            draw_scene();
            SwapBuffers(device_context);
            ++frame_count;
            if (keys[VK_F1]) {
                // Cleared by hand, or the next frame would switch back while the key is still
                // held.
                keys[VK_F1] = false;
                kill_window();
                if (!create_window(!full_screen))
                    return 0;
            }
        }
    }
    // Both times are unsigned, so the difference stays right even if the millisecond timer wraps
    // in between.
    trace_line("# frames %ld in %lu ms", frame_count, timeGetTime() - started);
    // A NULL sound stops the chime if it is still playing.
    PlaySound(NULL, NULL, 0);
    kill_window();
    trace_line("end");
    if (trace != NULL)
        fclose(trace);
    return 0;
}
