// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's sound, without an audio device. The game thread posts tone changes stamped
// with the logical clock; the audio callback takes them through a bounded lock-free queue and
// renders each at its exact sample: a square wave at the frequency the PC's timer produces,
// band-limited (PolyBLEP), through a gentle low-pass and a DC blocker like a small speaker.
//
// Timing: the first sound after a rest is anchored to the block being rendered, latencyMs after
// its logical time; every later change follows at its logical distance from that anchor, so the
// lengths of steps and clicks are exact whatever the block size. A change found already due is
// played at the start of the block; a sound that starts so keeps its anchor where it was due, so
// a late start shifts nothing after it. A change replaces the changes posted before it that are
// stamped at or after its time (a stop stamped ahead, then a new tone: the tone wins).
// When the queue is full the producer keeps only the newest change in a single overflow slot,
// so the speaker always ends in the state the game left it in.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

double timerFrequency(std::uint16_t hz);  // 1193182 / divisor, the divisor 1193182 / hz in 1..65536

struct SpeakerChange {
    std::uint32_t time = 0;  // logical ms
    std::uint16_t hz = 0;    // 0 = off
};

struct SpeakerSettings {
    int sampleRate = 48000;
    double latencyMs = 25;  // from a sound's logical start to where it is placed
    bool filtered = true;   // the speaker's low-pass and DC blocker
};

constexpr std::uint32_t speakerQueueCapacity = 1024;  // a power of two

struct SpeakerSynth {
    SpeakerSettings settings;

    // Game thread -> audio thread.
    std::array<SpeakerChange, speakerQueueCapacity> queue{};
    std::atomic<std::uint32_t> queueHead{0};  // changes posted so far (producer)
    std::atomic<std::uint32_t> queueTail{0};  // changes taken so far (consumer)
    std::atomic<std::uint64_t> overflow{0};   // the newest change that found the queue full, 0 none

    // Audio thread only: the changes not yet played, in time order.
    std::array<SpeakerChange, speakerQueueCapacity> pending{};
    std::uint32_t pendingFirst = 0;
    std::uint32_t pendingCount = 0;
    bool frontPlaced = false;  // frontFrame holds the first pending change's frame
    std::int64_t frontFrame = 0;

    std::int64_t rendered = 0;  // frames rendered so far
    bool anchored = false;
    std::uint32_t anchorTime = 0;
    std::int64_t anchorFrame = 0;
    std::uint32_t lastSoundTime = 0;  // the last change made while sounding, or ending a sound

    // The oscillator.
    bool sounding = false;
    double phase = 0;      // cycles, 0..1; high for the first half
    double increment = 0;  // cycles per sample
    double level = 0;      // the naive wave's present value
    double carry = 0;      // the band-limiting correction owed to the next sample

    // The speaker's filters.
    double lowPassCoefficient = 0;
    double lowPass = 0;
    double blockerCoefficient = 0;
    double blockerInput = 0;
    double blockerOutput = 0;
};

// Starts rendering anew, at frame 0 with no anchor, for a device (re)opened with these settings;
// the audio thread may not be rendering meanwhile. What the game posted and no render has taken
// yet stays queued (the game thread may go on posting meanwhile): a tone posted while the device
// was closed plays once it opens.
void startSpeakerSynth(SpeakerSynth& synth, const SpeakerSettings& settings);

// Game thread: from time on the speaker plays hz (0 off). Never blocks.
void postSpeakerChange(SpeakerSynth& synth, std::uint32_t time, std::uint16_t hz);

// Audio thread: the next frames samples, mono; wallMs is the host's clock now, in the unit and
// origin of the logical time.
void renderSpeaker(SpeakerSynth& synth, float* out, int frames, double wallMs);
