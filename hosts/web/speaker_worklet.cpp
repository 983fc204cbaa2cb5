// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's synthesis for the page's audio worklet, built as a wasm module of its own:
// the worklet posts the game's tone changes into it and renders each block of the audio graph
// from it, on the audio rendering thread, with the wall time of that block.
#include <emscripten.h>

#include "hosts/audio/speaker_synth.h"

namespace {

constexpr int maxBlockFrames = 1024;  // the graph renders 128 frames at a time

SpeakerSynth synth;
float block[maxBlockFrames];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void speakerStart(int sampleRate, double latencyMs, int filtered) {
    SpeakerSettings settings;
    settings.sampleRate = sampleRate;
    settings.latencyMs = latencyMs;
    settings.filtered = filtered != 0;
    startSpeakerSynth(synth, settings);
}

EMSCRIPTEN_KEEPALIVE void speakerPost(std::uint32_t time, int hz) {
    postSpeakerChange(synth, time, static_cast<std::uint16_t>(hz));
}

// The next frames samples (at most maxBlockFrames), mono; wallMs is the game's clock now.
EMSCRIPTEN_KEEPALIVE float* speakerRender(int frames, double wallMs) {
    if (frames > maxBlockFrames) frames = maxBlockFrames;
    renderSpeaker(synth, block, frames, wallMs);
    return block;
}

}  // extern "C"
