// Quoting one argument of a command line so that Windows' rules (the C
// runtime's, and the shell's reading in shell/command_line.cpp) give it back
// as it was.
#include "layer_common.h"

#include <string.h>

static void put(char* line, size_t size, size_t* length, char c)
{
    if (*length + 1 < size) {
        line[(*length)++] = c;
        line[*length] = '\0';
    }
}

void layer_append_quoted(char* line, size_t size, const char* argument)
{
    size_t length = strlen(line);
    if (argument[0] != '\0' && strpbrk(argument, " \t\"") == NULL) {
        for (const char* p = argument; *p != '\0'; ++p)
            put(line, size, &length, *p);
        return;
    }
    put(line, size, &length, '"');
    size_t backslashes = 0;
    for (const char* p = argument;; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote, or before the closing one, double.
        size_t count = *p == '"' || *p == '\0' ? backslashes * 2 + (*p == '"' ? 1 : 0) : backslashes;
        for (size_t i = 0; i < count; ++i)
            put(line, size, &length, '\\');
        backslashes = 0;
        if (*p == '\0')
            break;
        put(line, size, &length, *p);
    }
    put(line, size, &length, '"');
}
