// The platform's part of reading the images: POSIX opens without blocking and
// looks at what it opened; Windows, where opening a path does not wait on a
// writer, asks the C runtime what the path is.
#include "regular_file.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

static void open_failed(int error, char* reason, size_t reason_size)
{
    if (error == ENOENT)
        snprintf(reason, reason_size, "the file is missing (%s)", strerror(error));
    else
        snprintf(reason, reason_size, "it cannot be opened: %s", strerror(error));
}

#ifdef _WIN32

static void not_regular(unsigned short mode, char* reason, size_t reason_size)
{
    const char* kind = "not a regular file";
    if ((mode & _S_IFMT) == _S_IFDIR)
        kind = "a folder, not a file";
    else if ((mode & _S_IFMT) == _S_IFIFO)
        kind = "a pipe, not a file";
    else if ((mode & _S_IFMT) == _S_IFCHR)
        kind = "a device, not a file";
    snprintf(reason, reason_size, "it is %s", kind);
}

FILE* open_regular_file(const char* path, int64_t* size, char* reason, size_t reason_size)
{
    struct _stat64 info;
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        // The runtime refuses a folder with "Permission denied"; say what it is.
        int error = errno;
        if (_stat64(path, &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG)
            not_regular(info.st_mode, reason, reason_size);
        else
            open_failed(error, reason, reason_size);
        return NULL;
    }
    if (_fstat64(_fileno(file), &info) != 0) {
        open_failed(errno, reason, reason_size);
        fclose(file);
        return NULL;
    }
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        not_regular(info.st_mode, reason, reason_size);
        fclose(file);
        return NULL;
    }
    *size = info.st_size;
    return file;
}

bool seek_from_start(FILE* file, int64_t offset)
{
    return _fseeki64(file, offset, SEEK_SET) == 0;
}

#else

static void not_regular(mode_t mode, char* reason, size_t reason_size)
{
    const char* kind = "not a regular file";
    if (S_ISDIR(mode))
        kind = "a folder, not a file";
    else if (S_ISFIFO(mode))
        kind = "a named pipe (FIFO), not a file";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = "a device, not a file";
    else if (S_ISSOCK(mode))
        kind = "a socket, not a file";
    snprintf(reason, reason_size, "it is %s", kind);
}

// A name that is there but leads nowhere: a symbolic link to a missing file
// is said to be one, with what it names where that fits.
static void open_failed_at(const char* path, int error, char* reason, size_t reason_size)
{
    struct stat info;
    if (error != ENOENT || lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) {
        open_failed(error, reason, reason_size);
        return;
    }
    char target[256];
    ssize_t length = readlink(path, target, sizeof target);
    int written = -1;
    if (length > 0 && (size_t)length < sizeof target)
        written = snprintf(reason, reason_size, "it is a symbolic link to \"%.*s\", which is missing (%s)",
                           (int)length, target, strerror(error));
    if (written < 0 || (size_t)written >= reason_size)
        snprintf(reason, reason_size, "it is a symbolic link to a file that is missing (%s)", strerror(error));
}

FILE* open_regular_file(const char* path, int64_t* size, char* reason, size_t reason_size)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever;
    // O_NOCTTY keeps a terminal from becoming the process's own.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        open_failed_at(path, errno, reason, reason_size);
        return NULL;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        open_failed(errno, reason, reason_size);
        close(fd);
        return NULL;
    }
    if (!S_ISREG(info.st_mode)) {
        not_regular(info.st_mode, reason, reason_size);
        close(fd);
        return NULL;
    }
    // A regular file's reads never wait; the stream gets the usual blocking
    // descriptor all the same.
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (file == NULL) {
        open_failed(errno, reason, reason_size);
        close(fd);
        return NULL;
    }
    *size = (int64_t)info.st_size;
    return file;
}

bool seek_from_start(FILE* file, int64_t offset)
{
    return fseeko(file, (off_t)offset, SEEK_SET) == 0;
}

#endif
