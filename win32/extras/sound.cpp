// PlaySoundA for WAV files and WAV images in memory, over SDL's audio (SDL2
// loaded by the first sound, sdl_library.cpp): one sound at a time, as on
// Windows. A new sound stops the one playing
// (SND_NOSTOP refuses instead); NULL or SND_PURGE stops it. SND_SYNC returns
// once the sound has been played; SND_ASYNC at once; SND_LOOP repeats it
// until it is stopped.
//
// Differences from Windows: there are no system sounds, so SND_ALIAS and
// SND_RESOURCE fail, and a file that cannot be played fails whether or not
// SND_NODEFAULT is given (Windows would play its default sound); SND_LOOP
// plays asynchronously even without SND_ASYNC.
#include "layer.h"

#include <stdlib.h>
#include <string.h>

#include "sdl_library.h"

struct Playing {
    SDL_AudioDeviceID device;
    Uint8* samples;
    Uint32 length;
    Uint32 position; // how far the device has taken the samples
    bool loop;
    Uint8 silence;
};

static Playing playing;
static const SdlLibrary* sdl; // set once the audio has started

static void SDLCALL feed(void* user, Uint8* out, int wanted)
{
    Playing* sound = (Playing*)user;
    while (wanted > 0) {
        Uint32 left = sound->length - sound->position;
        if (left == 0) {
            if (!sound->loop || sound->length == 0)
                break;
            sound->position = 0;
            continue;
        }
        Uint32 take = SDL_min(left, (Uint32)wanted);
        memcpy(out, sound->samples + sound->position, take);
        sound->position += take;
        out += take;
        wanted -= (int)take;
    }
    if (wanted > 0)
        memset(out, sound->silence, (size_t)wanted);
}

static bool sound_playing()
{
    if (playing.device == 0)
        return false;
    sdl->LockAudioDevice(playing.device);
    bool busy = playing.loop || playing.position < playing.length;
    sdl->UnlockAudioDevice(playing.device);
    return busy;
}

static void stop_sound()
{
    if (playing.device == 0)
        return;
    sdl->CloseAudioDevice(playing.device);
    sdl->FreeWAV(playing.samples);
    memset(&playing, 0, sizeof playing);
}

// SDL's audio, started by the first sound: as the layer's video did, with no
// session bus (SDL looks for it once, when a subsystem first starts) and no
// signal handlers of SDL's, which would take Ctrl+C from the program. False,
// with the reason as the last error's, where SDL2 or its audio cannot start.
static bool start_audio()
{
    const SdlLibrary* library = layer_sdl_library();
    if (library == NULL) {
        layer_set_error(ERROR_DEVICE_NOT_AVAILABLE, "cannot load SDL2: %s", layer_sdl_library_error());
        return false;
    }
    if (library->WasInit(SDL_INIT_AUDIO)) {
        sdl = library;
        return true;
    }
    library->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char bus_variable[] = "DBUS_SESSION_BUS_ADDRESS";
    const char* bus = getenv(bus_variable);
    char* saved = bus != NULL ? strdup(bus) : NULL;
    setenv(bus_variable, "disabled:", 1);
    bool started = library->InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (saved != NULL)
        setenv(bus_variable, saved, 1);
    else
        unsetenv(bus_variable);
    free(saved);
    if (!started) {
        layer_set_error(ERROR_DEVICE_NOT_AVAILABLE, "cannot start SDL's audio: %s", library->GetError());
        return false;
    }
    sdl = library;
    return true;
}

// A WAV image in memory says its own size in its RIFF header.
static SDL_RWops* open_memory_image(const void* image)
{
    const Uint8* bytes = (const Uint8*)image;
    if (memcmp(bytes, "RIFF", 4) != 0)
        return NULL;
    Uint32 size = (Uint32)bytes[4] | (Uint32)bytes[5] << 8 | (Uint32)bytes[6] << 16 | (Uint32)bytes[7] << 24;
    return sdl->RWFromConstMem(image, (int)SDL_min(size + 8u, 0x7FFFFFFFu));
}

BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE, DWORD flags)
{
    if (sound == NULL || (flags & SND_PURGE)) {
        stop_sound();
        return TRUE;
    }
    if ((flags & SND_ALIAS) == SND_ALIAS || (flags & SND_RESOURCE) == SND_RESOURCE) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if ((flags & SND_NOSTOP) && sound_playing())
        return FALSE;
    stop_sound();
    if (!start_audio())
        return FALSE;
    SDL_RWops* source = (flags & SND_MEMORY) ? open_memory_image(sound) : sdl->RWFromFile(sound, "rb");
    SDL_AudioSpec wav_format;
    if (source == NULL || sdl->LoadWAV_RW(source, 1, &wav_format, &playing.samples, &playing.length) == NULL) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        memset(&playing, 0, sizeof playing);
        return FALSE;
    }
    playing.loop = (flags & SND_LOOP) != 0;
    wav_format.callback = feed;
    wav_format.userdata = &playing;
    // The device takes the file's own format, so what it plays is the file.
    SDL_AudioSpec obtained;
    playing.device = sdl->OpenAudioDevice(NULL, 0, &wav_format, &obtained, 0);
    playing.silence = obtained.silence;
    if (playing.device == 0) {
        sdl->FreeWAV(playing.samples);
        memset(&playing, 0, sizeof playing);
        SetLastError(ERROR_DEVICE_NOT_AVAILABLE);
        return FALSE;
    }
    sdl->PauseAudioDevice(playing.device, 0);
    if ((flags & SND_ASYNC) || playing.loop)
        return TRUE;
    while (sound_playing())
        sdl->Delay(5);
    // What the device has taken is still to be heard: one buffer's worth.
    sdl->Delay((Uint32)(1000u * wav_format.samples / (wav_format.freq > 0 ? wav_format.freq : 1)) + 10);
    stop_sound();
    return TRUE;
}
