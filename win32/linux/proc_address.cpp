// wglGetProcAddress: the GL functions beyond OpenGL 1.1, from the GL driver,
// and the WGL extensions that the layer implements (the swap interval and the
// extension strings). As on Windows there is nothing without a current
// context, and nothing for the OpenGL 1.1 functions, which programs link.
//
// Difference from Windows: a name the driver does not know may still give a
// function (GLX hands out a function for any "gl" name).
#include "layer.h"

#include <stdlib.h>
#include <string.h>

#include "gl_1_1_names.h"

static BOOL WINAPI layer_wglSwapIntervalEXT(int interval)
{
    if (interval < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    return SDL_GL_SetSwapInterval(interval) == 0;
}

static int WINAPI layer_wglGetSwapIntervalEXT(void)
{
    return SDL_GL_GetSwapInterval();
}

// The swap interval is there when the driver lets it be set.
static bool swap_control()
{
    return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
}

static const char* WINAPI layer_wglGetExtensionsStringEXT(void)
{
    return swap_control() ? "WGL_EXT_extensions_string WGL_ARB_extensions_string WGL_EXT_swap_control"
                          : "WGL_EXT_extensions_string WGL_ARB_extensions_string";
}

static const char* WINAPI layer_wglGetExtensionsStringARB(HDC)
{
    return layer_wglGetExtensionsStringEXT();
}

// Through void (*)(void), the type GCC lets any function pointer pass through.
#define as_proc(function) ((PROC)(void (*)(void))(function))

struct WglFunction {
    const char* name;
    PROC function;
};

static const WglFunction wgl_functions[] = {
    {"wglSwapIntervalEXT", as_proc(layer_wglSwapIntervalEXT)},
    {"wglGetSwapIntervalEXT", as_proc(layer_wglGetSwapIntervalEXT)},
    {"wglGetExtensionsStringEXT", as_proc(layer_wglGetExtensionsStringEXT)},
    {"wglGetExtensionsStringARB", as_proc(layer_wglGetExtensionsStringARB)},
};

static int compare_names(const void* name, const void* entry)
{
    return strcmp((const char*)name, *(const char* const*)entry);
}

PROC WINAPI wglGetProcAddress(LPCSTR name)
{
    if (name == NULL || layer.current_context == NULL)
        return NULL;
    for (const WglFunction& entry : wgl_functions)
        if (strcmp(entry.name, name) == 0)
            return strstr(name, "SwapInterval") == NULL || swap_control() ? entry.function : NULL;
    if (strncmp(name, "gl", 2) != 0)
        return NULL;
    if (bsearch(name, gl_1_1_names, sizeof gl_1_1_names / sizeof gl_1_1_names[0], sizeof gl_1_1_names[0],
                compare_names) != NULL)
        return NULL;
    return (PROC)(void (*)(void))SDL_GL_GetProcAddress(name);
}

HDC WINAPI wglGetCurrentDC(void)
{
    return layer.current_context ? (HDC)&layer.current_context->window->dc : NULL;
}
