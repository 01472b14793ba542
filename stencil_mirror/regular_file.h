// Opening a file for reading only when it is a regular file: a named pipe, a
// device or a folder is refused at once, without waiting on it, and every
// refusal says why in the system's own words where it has them.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Opens `path` for reading in untranslated byte mode (C linkage, so that a test
// can wrap it by name at link time). Returns the stream and
// sets `size` to the file's length in bytes, or returns NULL with the reason
// in `reason`, a phrase such as "it is a folder, not a file" or "it cannot be
// opened: Permission denied".
extern "C" FILE* open_regular_file(const char* path, int64_t* size, char* reason, size_t reason_size);

// Moves `file` to byte `offset` from its start, beyond 2 GiB too. False if the
// stream refuses.
bool seek_from_start(FILE* file, int64_t offset);
