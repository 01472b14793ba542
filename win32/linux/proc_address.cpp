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

// The swap interval, through GLX_EXT_swap_control where the driver has it,
// else GLX_MESA_swap_control.
typedef void (*SwapIntervalExt)(Display*, GLXDrawable, int);
typedef int (*SwapIntervalMesa)(unsigned);
typedef int (*GetSwapIntervalMesa)(void);

static bool has_glx_extension(const char* name)
{
    const char* extensions = glXQueryExtensionsString(layer.display, layer.screen);
    size_t length = strlen(name);
    for (const char* at = extensions; at != NULL && (at = strstr(at, name)) != NULL; at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

static GLXDrawable current_drawable()
{
    return layer.current_context != NULL ? layer.current_context->window->xid : 0;
}

static BOOL WINAPI layer_wglSwapIntervalEXT(int interval)
{
    if (interval < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (layer.current_context == NULL)
        return FALSE;
    if (has_glx_extension("GLX_EXT_swap_control")) {
        SwapIntervalExt set = (SwapIntervalExt)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalEXT");
        if (set == NULL)
            return FALSE;
        set(layer.display, current_drawable(), interval);
        return TRUE;
    }
    if (has_glx_extension("GLX_MESA_swap_control")) {
        SwapIntervalMesa set = (SwapIntervalMesa)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalMESA");
        return set != NULL && set((unsigned)interval) == 0;
    }
    return FALSE;
}

static int WINAPI layer_wglGetSwapIntervalEXT(void)
{
    if (layer.current_context == NULL)
        return 0;
    if (has_glx_extension("GLX_EXT_swap_control")) {
        unsigned interval = 0;
        glXQueryDrawable(layer.display, current_drawable(), GLX_SWAP_INTERVAL_EXT, &interval);
        return (int)interval;
    }
    if (has_glx_extension("GLX_MESA_swap_control")) {
        GetSwapIntervalMesa get = (GetSwapIntervalMesa)glXGetProcAddressARB((const GLubyte*)"glXGetSwapIntervalMESA");
        return get != NULL ? get() : 0;
    }
    return 0;
}

// The swap interval is there when the driver lets it be set.
static bool swap_control()
{
    return layer.current_context != NULL &&
           (has_glx_extension("GLX_EXT_swap_control") || has_glx_extension("GLX_MESA_swap_control"));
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
    return (PROC)glXGetProcAddressARB((const GLubyte*)name);
}

HDC WINAPI wglGetCurrentDC(void)
{
    return layer.current_context ? (HDC)&layer.current_context->window->dc : NULL;
}
