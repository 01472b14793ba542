// Window longs: the program's own value (GWLP_USERDATA), the window
// procedure, the styles, the instance and the ID, as GetWindowLongPtrA and
// SetWindowLongPtrA read and write them. Setting a style changes the record
// only; the frame on the screen stays as it was made.
// Each side's layer.h gives LayerWindow (user_data, proc, style,
// ex_style) and layer_window_from_handle.
#include "layer.h"

// The field behind an index, or NULL for an index windows do not have.
static LONG_PTR* field_of(LayerWindow* window, int index, LONG_PTR* scratch)
{
    switch (index) {
    case GWLP_USERDATA:
        return &window->user_data;
    case GWLP_WNDPROC:
        *scratch = (LONG_PTR)window->proc;
        return scratch;
    case GWL_STYLE:
        *scratch = (LONG_PTR)(LONG)window->style;
        return scratch;
    case GWL_EXSTYLE:
        *scratch = (LONG_PTR)(LONG)window->ex_style;
        return scratch;
    case GWLP_HINSTANCE:
        *scratch = (LONG_PTR)GetModuleHandleA(NULL);
        return scratch;
    case GWLP_ID:
    case GWLP_HWNDPARENT:
        *scratch = 0; // top-level windows: no ID, no parent
        return scratch;
    }
    return NULL;
}

// The field behind a window and an index, or NULL with the last error set.
static LONG_PTR* find_field(HWND handle, int index, LONG_PTR* scratch)
{
    LayerWindow* window = layer_window_from_handle(handle);
    if (window == NULL) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    LONG_PTR* field = field_of(window, index, scratch);
    if (field == NULL)
        SetLastError(ERROR_INVALID_INDEX);
    return field;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index)
{
    LONG_PTR scratch = 0;
    LONG_PTR* field = find_field(handle, index, &scratch);
    return field ? *field : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    LONG_PTR scratch = 0;
    LONG_PTR* field = find_field(handle, index, &scratch);
    if (field == NULL)
        return 0;
    if (index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LayerWindow* window = layer_window_from_handle(handle);
    LONG_PTR previous = *field;
    switch (index) {
    case GWLP_USERDATA:
        window->user_data = value;
        break;
    case GWLP_WNDPROC:
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->proc = (WNDPROC)value;
        break;
    case GWL_STYLE:
        window->style = (DWORD)value;
        break;
    case GWL_EXSTYLE:
        window->ex_style = (DWORD)value;
        break;
    }
    return previous;
}

LONG WINAPI GetWindowLongA(HWND handle, int index)
{
    return (LONG)GetWindowLongPtrA(handle, index);
}

LONG WINAPI SetWindowLongA(HWND handle, int index, LONG value)
{
    return (LONG)SetWindowLongPtrA(handle, index, value);
}
