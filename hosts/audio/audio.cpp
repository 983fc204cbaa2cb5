// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/audio/audio.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/host.h"
#include "hosts/audio/audio_demand.h"
#include "hosts/audio/audio_device.h"

namespace {

// The audio layer's own: the device's thread and what it serves by.
struct AudioState {
    std::mutex lock;  // guards everything below but the thread itself
    std::condition_variable changed;
    std::thread worker;
    AudioDemand demand;
    bool deviceOpen = false;
    bool available = true;  // false once an opening failed: silent from then on
    bool stopping = false;
};

AudioState audio;

// Opens the device when it is wanted and closes it when it is no longer; in between it sleeps
// until the need may end (while open) or a key or tone comes (while closed), waking for nothing
// else.
void serveDevice() {
    pthread_setname_np(pthread_self(), "kestrom-audio");
    std::unique_lock held(audio.lock);
    while (!audio.stopping) {
        std::uint32_t wantedMs = audio.available ? msAudioWanted(audio.demand, hostNow()) : 0;
        bool wanted = wantedMs > 0;
        if (wanted != audio.deviceOpen) {
            held.unlock();
            bool opened = wanted && openAudioDevice();
            if (!wanted) closeAudioDevice();
            held.lock();
            audio.deviceOpen = opened;
            if (wanted && !opened) audio.available = false;
        } else if (audio.deviceOpen) {
            audio.changed.wait_for(held, std::chrono::milliseconds(wantedMs));
        } else {
            audio.changed.wait(held);
        }
    }
}

}  // namespace

void startAudio() {
    if (audio.worker.joinable()) return;
    prepareAudioDevice();
    // The signals stay with the main thread: the audio threads (this one and SDL's, which
    // inherit its mask) never run a handler.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    audio.worker = std::thread(serveDevice);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    std::atexit(closeAudio);  // whatever way the program ends, the thread is joined first
}

void expectSound() {
    std::lock_guard held(audio.lock);
    demandAudio(audio.demand, hostNow());
    if (audio.available && !audio.deviceOpen) audio.changed.notify_one();
}

void playTone(std::uint32_t time, std::uint16_t hz) {
    std::lock_guard held(audio.lock);
    if (!audio.available || !takeToneChange(audio.demand, time, hz)) return;
    postSpeakerTone(time, hz);
    if (!audio.deviceOpen) audio.changed.notify_one();
}

void stopAudio() {
    if (!audio.worker.joinable()) return;
    {
        std::lock_guard held(audio.lock);
        audio.stopping = true;
    }
    audio.changed.notify_one();
    audio.worker.join();
}

void closeAudio() {
    stopAudio();
    if (!audio.deviceOpen) return;
    closeAudioDevice();
    audio.deviceOpen = false;
}
