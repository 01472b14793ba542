// A plain freeglut program around one of the scenes: the scene's own code and
// GL calls, with freeglut's window, context and loop in place of the shell
// and the Win32 layer. The benchmark's peer of each program.
#include <GL/freeglut.h>
#include <stdio.h>
#include <unistd.h>

#include "shell.h"
#include SCENE_HEADER

// What the scene takes from the shell and the platform.
unsigned char key_state[256];
HDC window_dc;
bool full_screen;

// The peer has no frame stepper: a stage's end is nothing.
void frame_stage_end(const char*) {}

BOOL WINAPI SwapBuffers(HDC)
{
    glutSwapBuffers();
    return TRUE;
}

// A box's owner: the peer's boxes go to stderr, owned by nothing.
HWND WINAPI WindowFromDC(HDC)
{
    return NULL;
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text);
    return IDOK;
}

DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR path, DWORD size)
{
    ssize_t length = size > 0 ? readlink("/proc/self/exe", path, size - 1) : -1;
    if (length < 0)
        return 0;
    path[length] = 0;
    return (DWORD)length;
}

// For a scene without a poll hook.
[[maybe_unused]] static void no_poll()
{
}

static void frame()
{
    SCENE_POLL();
    scene_render();
}

static void reshape(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(54.0, (double)width / (height ? height : 1), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(PEER_DISPLAY_MODE);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow(PROGRAM);
    glutReshapeFunc(reshape);
    glutDisplayFunc(frame);
    glutIdleFunc(frame);
    scene_init();
    glutMainLoop();
    return 0;
}
