// PlaySoundA over SDL's disk audio driver, which writes what the device
// plays to a file: the samples of a WAV file played synchronously, a looped
// one played until it is stopped, a WAV image in memory, SND_NOSTOP, and the
// failures, SDL2 missing among them. Starting SDL's audio reaches no session
// bus.
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "box_testing.h"
#include "check.h"
#include "win32.h"

static const int rate = 8000;
static const int sample_count = 2000; // a quarter of a second

// A 16-bit mono WAV image whose samples are 1, 2, 3, ... (no run repeats).
static std::vector<unsigned char> wav_image(std::vector<short>* samples)
{
    samples->clear();
    for (int i = 0; i < sample_count; ++i)
        samples->push_back((short)(i + 1));
    unsigned data_size = sample_count * 2;
    std::vector<unsigned char> image;
    auto put = [&](const void* bytes, size_t size) {
        image.insert(image.end(), (const unsigned char*)bytes, (const unsigned char*)bytes + size);
    };
    auto put32 = [&](unsigned value) {
        unsigned char b[4] = {(unsigned char)value, (unsigned char)(value >> 8), (unsigned char)(value >> 16),
                              (unsigned char)(value >> 24)};
        put(b, 4);
    };
    auto put16 = [&](unsigned value) {
        unsigned char b[2] = {(unsigned char)value, (unsigned char)(value >> 8)};
        put(b, 2);
    };
    put("RIFF", 4);
    put32(36 + data_size);
    put("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    put("data", 4);
    put32(data_size);
    for (short sample : *samples)
        put16((unsigned short)sample);
    return image;
}

static std::vector<short> played(const char* path)
{
    std::vector<short> out;
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return out;
    short sample;
    while (fread(&sample, sizeof sample, 1, file) == 1)
        out.push_back(sample);
    fclose(file);
    return out;
}

// How many times the whole sample run appears, in order, in what was played.
static int times_played(const std::vector<short>& output, const std::vector<short>& samples)
{
    int times = 0;
    for (size_t i = 0; i + samples.size() <= output.size(); ++i)
        if (output[i] == samples[0] && memcmp(&output[i], samples.data(), samples.size() * sizeof(short)) == 0) {
            ++times;
            i += samples.size() - 1;
        }
    return times;
}

static double seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Waits up to 10 s for the samples to have been played `wanted` times;
// returns how many times they were.
static int wait_until_played(const std::string& output_path, const std::vector<short>& samples, int wanted)
{
    double deadline = seconds() + 10;
    int times = times_played(played(output_path.c_str()), samples);
    while (times < wanted && seconds() < deadline) {
        Sleep(50);
        times = times_played(played(output_path.c_str()), samples);
    }
    return times;
}

static volatile bool bus_reached;

static void* refuse_connections(void* listener)
{
    for (;;) {
        int connection = accept(*(int*)listener, NULL, NULL);
        if (connection < 0)
            return NULL;
        bus_reached = true;
        close(connection);
    }
}

int main()
{
    std::string output_path = "play_sound_output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_path.c_str(), 1);
    std::vector<short> samples;
    std::vector<unsigned char> image = wav_image(&samples);
    const char* wav_path = "play_sound_test.wav";
    FILE* file = fopen(wav_path, "wb");
    fwrite(image.data(), 1, image.size(), file);
    fclose(file);

    // SDL2 missing (a name that does not exist, in a child that loads
    // nothing before): the sound fails, and the last error's text names the
    // library.
    pid_t child = fork();
    if (child == 0) {
        layer_set_sdl_library_name("libSDL2-absent.so.0");
        SetLastError(0);
        bool failed = !PlaySound(wav_path, NULL, SND_FILENAME | SND_SYNC);
        char reason[512] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, NULL, GetLastError(), 0, reason, sizeof reason, NULL);
        bool said = GetLastError() == ERROR_DEVICE_NOT_AVAILABLE && strstr(reason, "libSDL2-absent.so.0") != NULL;
        if (!said)
            fprintf(stderr, "    error %lu: \"%s\"\n", (unsigned long)GetLastError(), reason);
        _exit(failed && said ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    CHECK_MSG(WIFEXITED(status) && WEXITSTATUS(status) == 0, "without SDL2: status %d", status);

    // A bus that notes each connection and closes it at once, so that a
    // client trying it fails instead of waiting for an answer.
    char folder[] = "/tmp/play_sound_XXXXXX";
    CHECK(mkdtemp(folder) != NULL);
    std::string bus_path = std::string(folder) + "/bus";
    int bus = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", bus_path.c_str());
    CHECK(bind(bus, (sockaddr*)&address, sizeof address) == 0 && listen(bus, 4) == 0);
    pthread_t bus_thread;
    CHECK(pthread_create(&bus_thread, NULL, refuse_connections, &bus) == 0);
    std::string bus_address = "unix:path=" + bus_path;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);

    // Synchronous: returns once the quarter second has been played.
    double start = seconds();
    CHECK(PlaySound(wav_path, NULL, SND_FILENAME | SND_SYNC));
    double took = seconds() - start;
    CHECK_MSG(took >= 0.2 && took < 5, "a quarter of a second played in %.2f s", took);
    int times = times_played(played(output_path.c_str()), samples);
    CHECK_MSG(times == 1, "the samples were played %d times", times);
    // A client connects within the start, and the bus has noted it before
    // the client saw it closed.
    CHECK_MSG(!bus_reached, "SDL connected to the session bus while starting its audio");
    const char* after = getenv("DBUS_SESSION_BUS_ADDRESS");
    CHECK_MSG(after != NULL && bus_address == after, "the bus variable after the start: \"%s\"",
              after ? after : "(unset)");
    shutdown(bus, SHUT_RDWR); // ends the bus's accept
    pthread_join(bus_thread, NULL);
    close(bus);
    unlink(bus_path.c_str());
    rmdir(folder);

    // Looped until stopped; nothing more once stopped.
    // The audio thread may be slow to run on a loaded machine, so each wait
    // is for what was played, within a generous bound, not for a set time.
    CHECK(PlaySound(wav_path, NULL, SND_FILENAME | SND_ASYNC | SND_LOOP));
    times = wait_until_played(output_path, samples, 2);
    CHECK_MSG(times >= 2, "looped: the samples were played %d times in 10 s", times);
    CHECK(!PlaySound(wav_path, NULL, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    CHECK(PlaySound(NULL, NULL, 0));
    size_t after_stop = played(output_path.c_str()).size();
    Sleep(300);
    std::vector<short> looped = played(output_path.c_str());
    CHECK_MSG(looped.size() == after_stop, "%zu samples more after the stop", looped.size() - after_stop);

    // From memory, asynchronously; the next sound stops it.
    CHECK(PlaySound((LPCSTR)image.data(), NULL, SND_MEMORY | SND_ASYNC));
    times = wait_until_played(output_path, samples, 1);
    Sleep(300);
    CHECK(PlaySound(NULL, NULL, SND_PURGE));
    times = times_played(played(output_path.c_str()), samples);
    CHECK_MSG(times == 1, "from memory: the samples were played %d times", times);

    SetLastError(0);
    CHECK(!PlaySound("no such file.wav", NULL, SND_FILENAME | SND_SYNC | SND_NODEFAULT) &&
          GetLastError() == ERROR_FILE_NOT_FOUND);
    CHECK(!PlaySound(wav_path + 4, NULL, SND_FILENAME | SND_ASYNC)); // not a WAV file's name
    CHECK(!PlaySound("SystemAsterisk", NULL, SND_ALIAS));
    remove(wav_path);
    remove(output_path.c_str());
    return check_finish();
}
