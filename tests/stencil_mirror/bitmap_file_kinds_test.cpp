// The loader on what a path can be besides a file: a folder, a named pipe (no
// writer: opening it must not wait for one), a device, a link, a path that
// cannot be opened; each refused at once with the real reason, the system's
// own text where it has one (an unreadable file is tried as nobody when the
// test runs as root). And a sparse file of 3 GiB whose header claims
// 4 GiB of pixels for a 1 x 1 image, its pixels beyond 2 GiB: the buffer is
// the 4 bytes of the one padded row. malloc is wrapped to see the buffer.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bitmap_loader.h"
#include "check.h"

extern "C" void* __real_malloc(size_t size);
static size_t largest_malloc;
extern "C" void* __wrap_malloc(size_t size)
{
    if (size > largest_malloc)
        largest_malloc = size;
    return __real_malloc(size);
}

static void put(std::vector<unsigned char>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(v >> (8 * i)));
}

// The 54 bytes of headers of a 24-bit image.
static std::vector<unsigned char> headers(int32_t width, int32_t height, uint32_t size_image, uint32_t pixel_offset)
{
    std::vector<unsigned char> out = {'B', 'M'};
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, pixel_offset, 4);
    put(out, 40, 4);
    put(out, (uint32_t)width, 4);
    put(out, (uint32_t)height, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, size_image, 4);
    for (int i = 0; i < 4; ++i)
        put(out, 0, 4); // resolution and palette counts
    return out;
}

static bool write_file(const char* path, const std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path, "wb");
    if (file == NULL)
        return false;
    size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0 && written == bytes.size();
}

static void on_alarm(int)
{
    static const char text[] = "FAIL: the loader is still waiting on a path 20 s later\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    _exit(1);
}

static std::string system_text(int error)
{
    return strerror(error);
}

static void expect_refused(const char* path, const std::string& reason)
{
    BitmapInfoHeader header;
    largest_malloc = 0;
    unsigned char* pixels = load_bitmap(path, &header);
    CHECK_MSG(pixels == NULL, "%s: accepted", path);
    CHECK_MSG(reason == bitmap_error, "%s: reason \"%s\", expected \"%s\"", path, bitmap_error, reason.c_str());
    CHECK_MSG(largest_malloc == 0, "%s: %zu bytes allocated", path, largest_malloc);
    free(pixels);
}

int main()
{
    signal(SIGALRM, on_alarm);
    alarm(20);

    std::vector<unsigned char> good = headers(4, 1, 12, 54);
    for (int i = 0; i < 12; ++i)
        good.push_back((unsigned char)(i + 1));
    CHECK(write_file("good.bmp", good));
    remove("link.bmp");
    CHECK(symlink("good.bmp", "link.bmp") == 0);
    mkdir("folder.bmp", 0755);
    remove("fifo.bmp");
    CHECK(mkfifo("fifo.bmp", 0644) == 0);
    remove("fifo_link.bmp");
    CHECK(symlink("fifo.bmp", "fifo_link.bmp") == 0);

    expect_refused("folder.bmp", "it is a folder, not a file");
    expect_refused("fifo.bmp", "it is a named pipe (FIFO), not a file");
    expect_refused("fifo_link.bmp", "it is a named pipe (FIFO), not a file");
    expect_refused("/dev/null", "it is a device, not a file");
    expect_refused("no such file.bmp", "the file is missing (" + system_text(ENOENT) + ")");
    expect_refused("good.bmp/inner.bmp", "it cannot be opened: " + system_text(ENOTDIR));
    expect_refused(std::string(5000, 'x').c_str(), "it cannot be opened: " + system_text(ENAMETOOLONG));
    // Permissions do not hold back root, so root tries it as nobody, in a child.
    CHECK(write_file("locked.bmp", good) && chmod("locked.bmp", 0) == 0);
    if (geteuid() != 0) {
        expect_refused("locked.bmp", "it cannot be opened: " + system_text(EACCES));
    } else {
        pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            expect_refused("locked.bmp", "it cannot be opened: " + system_text(EACCES));
            _exit(check_failed > 0 ? 1 : 0);
        }
        int status = -1;
        CHECK(child > 0 && waitpid(child, &status, 0) == child);
        CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the unreadable file as nobody: status %d", status);
    }
    remove("locked.bmp");

    // A link to a file is read like the file.
    BitmapInfoHeader header;
    unsigned char* pixels = load_bitmap("link.bmp", &header);
    if (CHECK_MSG(pixels != NULL, "link.bmp: %s", bitmap_error))
        CHECK(header.biSizeImage == 12 && pixels[0] == 3 && pixels[2] == 1);
    free(pixels);

    // 3 GiB, nearly all of it a hole: the one row lies at 3 GiB.
    const int64_t offset = (int64_t)3 << 30;
    std::vector<unsigned char> sparse = headers(1, 1, 0xFFFFFFFFu, (uint32_t)offset);
    int fd = open("sparse.bmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool made = fd >= 0 && write(fd, sparse.data(), sparse.size()) == (ssize_t)sparse.size() &&
                pwrite(fd, "\x01\x02\x03\x04", 4, (off_t)offset) == 4;
    if (fd >= 0)
        close(fd);
    if (made) {
        largest_malloc = 0;
        pixels = load_bitmap("sparse.bmp", &header);
        if (CHECK_MSG(pixels != NULL, "sparse.bmp: %s", bitmap_error)) {
            CHECK_MSG(largest_malloc == 4 && header.biSizeImage == 4, "sparse.bmp: %zu bytes allocated, size %u",
                      largest_malloc, (unsigned)header.biSizeImage);
            CHECK(pixels[0] == 3 && pixels[1] == 2 && pixels[2] == 1 && pixels[3] == 4);
        }
        free(pixels);
    } else {
        printf("note: no sparse 3 GiB file here (%s), not tried\n", strerror(errno));
    }
    remove("sparse.bmp");

    remove("good.bmp");
    remove("link.bmp");
    remove("fifo.bmp");
    remove("fifo_link.bmp");
    rmdir("folder.bmp");
    return check_finish();
}
