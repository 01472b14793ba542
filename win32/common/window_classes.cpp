// Window classes, the program's module handle, and stock icons and cursors.
#include "layer.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

// Keeps the registered window classes in a fixed table. Both register calls check their own
// record, then hand name, procedure and style to register_class, which claims the first free slot;
// layer_find_class looks entries up by name afterwards. Windows point into the table, so an entry
// must stay until its last window is gone.
static const int max_classes = 16;
static LayerClass classes[max_classes];

HMODULE WINAPI GetModuleHandleA(LPCSTR module_name)
{
    // Only the address matters: it is non-null and the same on every call.
    static char instance_marker;
    return module_name == NULL ? (HMODULE)&instance_marker : NULL;
}

// Stock icons and cursors are identified by their resource numbers.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name)
{
    return (HICON)name;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name)
{
    return (HCURSOR)name;
}

// Class names compare without regard to case, as on Windows.
LayerClass* layer_find_class(LPCSTR name)
{
    for (LayerClass& entry : classes)
        if (entry.used && name != NULL && strcasecmp(entry.name, name) == 0)
            return &entry;
    return NULL;
}

static ATOM register_class(LPCSTR name, WNDPROC proc, UINT style)
{
    // A name must leave room for its terminator, so the snprintf below cannot cut it short.
    if (name == NULL || proc == NULL || strlen(name) >= sizeof classes[0].name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (layer_find_class(name) != NULL) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    for (int i = 0; i < max_classes; ++i) {
        LayerClass& entry = classes[i];
        if (entry.used)
            continue;
        // Runs before the slot is marked used, so a failed start leaves the table unchanged.
        if (!layer_side_start_for_class(name))
            return 0;
        entry.used = true;
        snprintf(entry.name, sizeof entry.name, "%s", name);
        entry.proc = proc;
        entry.style = style;
        // The atom carries the slot number, so slot 3 gives 0xC003, and it is never 0, the failure
        // result.
        return (ATOM)(0xC000 + i);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class)
{
    if (window_class == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return register_class(window_class->lpszClassName, window_class->lpfnWndProc, window_class->style);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class)
{
    if (window_class == NULL || window_class->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return register_class(window_class->lpszClassName, window_class->lpfnWndProc, window_class->style);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE)
{
    LayerClass* window_class = layer_find_class(class_name);
    if (window_class == NULL) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Clearing a class still in use would leave its windows pointing at an empty or reused slot.
    for (LayerWindow& window : layer.windows)
        if (window.used && window.window_class == window_class) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    // Zeroing also resets used, which frees the slot for the next registration.
    memset(window_class, 0, sizeof *window_class);
    return TRUE;
}
