// Error texts: FormatMessageA for the codes the layer sets, with the reason
// it recorded when it set them (the platform's words behind the failure).
// Each side's layer.h gives the state (layer.last_error, layer.error_text).
#include "layer.h"

#include <stdio.h>
#include <string.h>

void layer_set_error(DWORD code, const char* format, ...)
{
    layer.last_error = code;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(layer.error_text, sizeof layer.error_text, format, arguments);
    va_end(arguments);
}

DWORD WINAPI GetLastError(void)
{
    return layer.last_error;
}

void WINAPI SetLastError(DWORD error)
{
    layer.last_error = error;
    layer.error_text[0] = '\0';
}

static const char* system_text(DWORD code)
{
    switch (code) {
    case ERROR_INVALID_HANDLE:
        return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_PARAMETER:
        return "The parameter is incorrect.";
    case ERROR_CANNOT_FIND_WND_CLASS:
        return "Cannot find window class.";
    case ERROR_CLASS_ALREADY_EXISTS:
        return "Class already exists.";
    case ERROR_INVALID_PIXEL_FORMAT:
        return "The pixel format is invalid.";
    case ERROR_DEVICE_NOT_AVAILABLE:
        return "The device is not ready for use.";
    }
    return NULL;
}

// Only FORMAT_MESSAGE_FROM_SYSTEM into the caller's buffer; 0 for a code
// without a text, as on Windows.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD message_id, DWORD, LPSTR buffer, DWORD size, va_list*)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == NULL || size == 0)
        return 0;
    const char* text = message_id == layer.last_error && layer.error_text[0] ? layer.error_text
                                                                             : system_text(message_id);
    if (text == NULL)
        return 0;
    snprintf(buffer, size, "%s", text);
    return (DWORD)strlen(buffer);
}
