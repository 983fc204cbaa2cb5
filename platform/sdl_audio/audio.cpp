// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl_audio/audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/host.h"
#include "platform/speaker_synth/speaker_synth.h"

namespace {

constexpr int wantedRate = 48000;
constexpr int blockFrames = 480;   // 10 ms at 48 kHz
constexpr double marginMs = 22;    // beyond one block: callback jitter and the clock's 10 ms slack

SpeakerSynth synth;
SDL_AudioDeviceID device = 0;  // 0 while silent
bool audioSubsystemUp = false;  // SDL's audio subsystem, up with or without a device

void render(void*, Uint8* stream, int length) {
    renderSpeaker(synth, reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)),
                  static_cast<double>(hostNow()));
}

void dropLog(void*, int, SDL_LogPriority, const char*) {}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports to standard error unless given a handler; SDL loads it on its own when it uses it.
void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* setHandler = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(Handler)>(setHandler)(ignoreAlsaError);
    }
    dlclose(alsa);
}

// Standard error to /dev/null for the duration: what the libraries print while opening or
// closing a device is not ours to keep.
struct QuietStderr {
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    QuietStderr() {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

bool filterWanted() {
    const char* setting = std::getenv("KESTROM_SPEAKER_FILTER");
    return setting == nullptr || std::string_view(setting) != "off";
}

}  // namespace

void openAudio() {
    if (device != 0) return;
    QuietStderr quiet;
    SDL_LogSetOutputFunction(dropLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal host relays the signals itself
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "kestrom");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioSubsystemUp = true;
    silenceAlsa();
    SDL_AudioSpec wanted{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = blockFrames;
    wanted.callback = render;
    SDL_AudioSpec granted{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    // No device: the subsystem stays up until the exit, because taking it down waits for the
    // sound system's device watcher (up to 100 ms) and would hold up the first frame.
    if (device == 0) return;
    SpeakerSettings settings;
    settings.sampleRate = granted.freq;
    settings.latencyMs = granted.samples * 1000.0 / granted.freq + marginMs;
    settings.filtered = filterWanted();
    startSpeakerSynth(synth, settings);  // the device starts paused: the callback is not running yet
    SDL_PauseAudioDevice(device, 0);
}

void closeAudio() {
    if (!audioSubsystemUp) return;
    QuietStderr quiet;
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystemUp = false;
}

void playTone(std::uint32_t time, std::uint16_t hz) {
    if (device != 0) postSpeakerChange(synth, time, hz);
}
