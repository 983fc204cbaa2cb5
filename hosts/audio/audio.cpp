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

std::mutex lock;  // guards everything below but the thread itself
std::condition_variable changed;
std::thread worker;
AudioDemand demand;
bool deviceOpen = false;
bool available = true;  // false once an opening failed: silent from then on
bool stopping = false;

// Opens the device when it is wanted and closes it when it is no longer; in between it sleeps
// until the need may end (while open) or a key or tone comes (while closed), waking for nothing
// else.
void serveDevice() {
    pthread_setname_np(pthread_self(), "kestrom-audio");
    std::unique_lock held(lock);
    while (!stopping) {
        std::uint32_t wantedMs = available ? msAudioWanted(demand, hostNow()) : 0;
        bool wanted = wantedMs > 0;
        if (wanted != deviceOpen) {
            held.unlock();
            bool opened = wanted && openAudioDevice();
            if (!wanted) closeAudioDevice();
            held.lock();
            deviceOpen = opened;
            if (wanted && !opened) available = false;
        } else if (deviceOpen) {
            changed.wait_for(held, std::chrono::milliseconds(wantedMs));
        } else {
            changed.wait(held);
        }
    }
}

}  // namespace

void startAudio() {
    if (worker.joinable()) return;
    prepareAudioDevice();
    // The signals stay with the main thread: the audio threads (this one and SDL's, which
    // inherit its mask) never run a handler.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    worker = std::thread(serveDevice);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    std::atexit(closeAudio);  // whatever way the program ends, the thread is joined first
}

void expectSound() {
    std::lock_guard held(lock);
    demandAudio(demand, hostNow());
    if (available && !deviceOpen) changed.notify_one();
}

void playTone(std::uint32_t time, std::uint16_t hz) {
    std::lock_guard held(lock);
    if (!available || !takeToneChange(demand, time, hz)) return;
    postSpeakerTone(time, hz);
    if (!deviceOpen) changed.notify_one();
}

void stopAudio() {
    if (!worker.joinable()) return;
    {
        std::lock_guard held(lock);
        stopping = true;
    }
    changed.notify_one();
    worker.join();
}

void closeAudio() {
    stopAudio();
    if (!deviceOpen) return;
    closeAudioDevice();
    deviceOpen = false;
}
