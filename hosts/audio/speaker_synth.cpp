// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/audio/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double timerHz = 1193182;
constexpr double waveLevel = 0.25;     // about -12 dBFS: a PC speaker is not loud
constexpr double lowPassHz = 5000;     // a small cone rolls off the edges
constexpr double blockerHz = 30;       // and passes no DC
constexpr double highestHz = 20000;    // above this the tone is beyond hearing: the speaker rests
constexpr double settledLevel = 1e-7;  // filters this close to rest are put at rest
constexpr std::int32_t restMs = 250;   // a silence this long ends a sound; the next one re-anchors
constexpr std::uint64_t overflowPresent = 1ULL << 63;

std::int32_t msBetween(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

std::int64_t framesFor(const SpeakerSynth& synth, double ms) {
    return std::llround(ms * synth.settings.sampleRate / 1000.0);
}

// The frequency that sounds for hz, 0 when it is silence or cannot be heard.
double soundingFrequency(const SpeakerSynth& synth, std::uint16_t hz) {
    if (hz == 0) return 0;
    double frequency = timerFrequency(hz);
    return frequency < std::min(highestHz, 0.45 * synth.settings.sampleRate) ? frequency : 0;
}

// Takes what the game posted into the pending changes, in time order: a change drops the
// pending changes stamped at or after it.
void addPending(SpeakerSynth& synth, SpeakerChange change) {
    while (synth.pendingCount > 0) {
        const SpeakerChange& last = synth.pending[(synth.pendingFirst + synth.pendingCount - 1) % speakerQueueCapacity];
        if (msBetween(change.time, last.time) < 0) break;
        --synth.pendingCount;
    }
    if (synth.pendingCount == 0) synth.frontPlaced = false;
    synth.pending[(synth.pendingFirst + synth.pendingCount) % speakerQueueCapacity] = change;
    ++synth.pendingCount;
}

void takePosted(SpeakerSynth& synth) {
    std::uint32_t tail = synth.queueTail.load(std::memory_order_relaxed);
    std::uint32_t head = synth.queueHead.load(std::memory_order_acquire);
    while (tail != head && synth.pendingCount < speakerQueueCapacity) {
        addPending(synth, synth.queue[tail % speakerQueueCapacity]);
        ++tail;
    }
    synth.queueTail.store(tail, std::memory_order_release);
    // The overflow is newer than everything queued before it, and nothing is queued while it is
    // held: it is taken once the queue, read after it, is empty.
    if (synth.pendingCount < speakerQueueCapacity && synth.overflow.load(std::memory_order_acquire) != 0 &&
        synth.queueHead.load(std::memory_order_acquire) == tail) {
        std::uint64_t packed = synth.overflow.exchange(0, std::memory_order_acq_rel);
        addPending(synth, {static_cast<std::uint32_t>(packed >> 16), static_cast<std::uint16_t>(packed)});
    }
}

const SpeakerChange& frontChange(const SpeakerSynth& synth) { return synth.pending[synth.pendingFirst]; }

void dropFront(SpeakerSynth& synth) {
    synth.pendingFirst = (synth.pendingFirst + 1) % speakerQueueCapacity;
    --synth.pendingCount;
    synth.frontPlaced = false;
}

// Decides the frame of the first pending change. A sound after a rest (or the first one) is
// anchored latencyMs after its logical time, measured from the block now rendered; so is one
// that would come too late on the old anchor. Everything else keeps the anchor's time scale.
// A sound found after its due frame (a device that opened late) starts at once, but the anchor
// stays where it was due, so that its stop and everything after it keep their frames.
void placeFront(SpeakerSynth& synth, std::int64_t blockStart, double wallMs) {
    const SpeakerChange& change = frontChange(synth);
    bool startsSound = !synth.sounding && soundingFrequency(synth, change.hz) > 0;
    std::int64_t frame = blockStart;
    if (synth.anchored) frame = synth.anchorFrame + framesFor(synth, msBetween(synth.anchorTime, change.time));
    if (startsSound &&
        (!synth.anchored || msBetween(synth.lastSoundTime, change.time) >= restMs || frame < blockStart)) {
        double ahead = change.time + synth.settings.latencyMs - wallMs;
        synth.anchorTime = change.time;
        synth.anchorFrame = blockStart + framesFor(synth, ahead);
        synth.anchored = true;
        frame = synth.anchorFrame;
    }
    synth.frontFrame = std::max(frame, blockStart);
    synth.frontPlaced = true;
}

// A step of the naive wave exactly at the present sample: half of it shows there.
void stepNow(SpeakerSynth& synth, double newLevel) {
    synth.carry -= (newLevel - synth.level) / 2;
    synth.level = newLevel;
}

void applyChange(SpeakerSynth& synth, const SpeakerChange& change) {
    double frequency = soundingFrequency(synth, change.hz);
    if (synth.sounding || frequency > 0) synth.lastSoundTime = change.time;
    if (frequency > 0) {
        if (!synth.sounding) {
            synth.sounding = true;
            synth.phase = 0;
            stepNow(synth, waveLevel);
        }
        synth.increment = frequency / synth.settings.sampleRate;  // a retune keeps the phase
    } else if (synth.sounding) {
        synth.sounding = false;
        stepNow(synth, 0);
    }
}

// A step of height newLevel - level at fraction position (0, 1] of the way to the next sample:
// the PolyBLEP residual, spread over this sample and the next.
void stepBetween(SpeakerSynth& synth, double& sample, double position, double newLevel) {
    double half = (newLevel - synth.level) / 2;
    sample += half * (1 - position) * (1 - position);
    synth.carry -= half * position * position;
    synth.level = newLevel;
}

bool atRest(const SpeakerSynth& synth) {
    return !synth.sounding && synth.level == 0 && synth.carry == 0 && synth.lowPass == 0 && synth.blockerInput == 0 &&
           synth.blockerOutput == 0;
}

double filter(SpeakerSynth& synth, double sample) {
    if (!synth.settings.filtered) return sample;
    synth.lowPass += synth.lowPassCoefficient * (sample - synth.lowPass);
    double output = synth.lowPass - synth.blockerInput + synth.blockerCoefficient * synth.blockerOutput;
    synth.blockerInput = synth.lowPass;
    synth.blockerOutput = output;
    if (!synth.sounding && synth.carry == 0 && std::abs(synth.lowPass) < settledLevel &&
        std::abs(output) < settledLevel) {
        synth.lowPass = synth.blockerInput = synth.blockerOutput = 0;
    }
    return output;
}

void synthesize(SpeakerSynth& synth, float* out, std::int64_t frames) {
    if (atRest(synth)) {
        std::fill_n(out, frames, 0.0f);
        return;
    }
    for (std::int64_t i = 0; i < frames; ++i) {
        double sample = synth.level + synth.carry;
        synth.carry = 0;
        if (synth.sounding) {
            double next = synth.phase + synth.increment;
            if (synth.phase < 0.5 && next >= 0.5)
                stepBetween(synth, sample, (0.5 - synth.phase) / synth.increment, -waveLevel);
            if (next >= 1) {
                stepBetween(synth, sample, (1 - synth.phase) / synth.increment, waveLevel);
                next -= 1;
            }
            synth.phase = next;
        }
        out[i] = static_cast<float>(filter(synth, sample));
    }
}

}  // namespace

double timerFrequency(std::uint16_t hz) {
    if (hz == 0) return 0;
    double divisor = std::min(std::floor(timerHz / hz), 65536.0);  // the timer counts 16 bits, 0 = 65536
    return timerHz / divisor;
}

void startSpeakerSynth(SpeakerSynth& synth, const SpeakerSettings& settings) {
    synth.settings = settings;
    synth.pendingFirst = synth.pendingCount = 0;
    synth.frontPlaced = false;
    synth.frontFrame = synth.rendered = 0;
    synth.anchored = false;
    synth.anchorTime = synth.lastSoundTime = 0;
    synth.anchorFrame = 0;
    synth.sounding = false;
    synth.phase = synth.increment = synth.level = synth.carry = 0;
    double rate = settings.sampleRate;
    synth.lowPassCoefficient = 1 - std::exp(-2 * std::numbers::pi * lowPassHz / rate);
    synth.blockerCoefficient = std::exp(-2 * std::numbers::pi * blockerHz / rate);
    synth.lowPass = synth.blockerInput = synth.blockerOutput = 0;
}

void postSpeakerChange(SpeakerSynth& synth, std::uint32_t time, std::uint16_t hz) {
    std::uint64_t packed = overflowPresent | (std::uint64_t{time} << 16) | hz;
    // While a change waits in the overflow slot, newer ones replace it: none may overtake it.
    if (synth.overflow.load(std::memory_order_acquire) != 0) {
        synth.overflow.store(packed, std::memory_order_release);
        return;
    }
    std::uint32_t head = synth.queueHead.load(std::memory_order_relaxed);
    if (head - synth.queueTail.load(std::memory_order_acquire) == speakerQueueCapacity) {
        synth.overflow.store(packed, std::memory_order_release);
        return;
    }
    synth.queue[head % speakerQueueCapacity] = {time, hz};
    synth.queueHead.store(head + 1, std::memory_order_release);
}

void renderSpeaker(SpeakerSynth& synth, float* out, int frames, double wallMs) {
    takePosted(synth);
    std::int64_t blockStart = synth.rendered;
    std::int64_t done = 0;
    while (done < frames) {
        std::int64_t position = blockStart + done;
        while (synth.pendingCount > 0) {
            if (!synth.frontPlaced) placeFront(synth, blockStart, wallMs);
            if (synth.frontFrame > position) break;
            applyChange(synth, frontChange(synth));
            dropFront(synth);
        }
        std::int64_t run = frames - done;
        if (synth.pendingCount > 0) run = std::min(run, synth.frontFrame - position);
        synthesize(synth, out + done, run);
        done += run;
    }
    synth.rendered += frames;
}
