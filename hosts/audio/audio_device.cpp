// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/audio/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "hosts/audio/disk_recording.h"
#include "hosts/audio/speaker_synth.h"
#include "hosts/shared/quiet_stderr.h"

namespace {

constexpr int wantedRate = 48000;
constexpr int blockFrames = 480;  // 10 ms at 48 kHz
constexpr double marginMs = 22;   // beyond one block: callback jitter and the clock's 10 ms slack

SpeakerSynth synth;
SDL_AudioDeviceID device = 0;  // 0 while closed
bool recording = false;        // the device is the disk driver's
bool filtered = true;          // KESTROM_SPEAKER_FILTER, read once before the first opening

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

bool filterWanted() {
    const char* setting = std::getenv("KESTROM_SPEAKER_FILTER");
    return setting == nullptr || std::string_view(setting) != "off";
}

bool diskDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::string_view(driver) == "disk";
}

// The device: the driver's default one, or the disk driver's pipe into the recording.
SDL_AudioDeviceID openDevice(SDL_AudioSpec& granted) {
    std::string name;
    recording = diskDriver();
    if (recording && (name = beginDiskSession()).empty()) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = blockFrames;
    wanted.callback = render;
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &granted,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (recording) startDiskSession(opened != 0, static_cast<int>(sizeof(float)), granted.freq);
    return opened;
}

}  // namespace

void prepareAudioDevice() {
    SDL_LogSetOutputFunction(dropLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the hosts relay the signals themselves
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "kestrom");
    nameDiskRecording();
    filtered = filterWanted();
}

bool openAudioDevice() {
    if (device != 0) return true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    silenceAlsa();
    SDL_AudioSpec granted{};
    device = openDevice(granted);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SpeakerSettings settings;
    settings.sampleRate = granted.freq;
    settings.latencyMs = granted.samples * 1000.0 / granted.freq + marginMs;
    settings.filtered = filtered;
    startSpeakerSynth(synth, settings);  // the device starts paused: the callback is not running yet
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeAudioDevice() {
    if (device == 0) return;
    QuietStderr quiet;
    SDL_CloseAudioDevice(device);
    device = 0;
    if (recording) finishDiskSession();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void postSpeakerTone(std::uint32_t time, std::uint16_t hz) { postSpeakerChange(synth, time, hz); }
