# SPDX-License-Identifier: GPL-2.0-or-later
# The PC speaker's synthesis, without an audio device: what the SDL audio host and the page's
# audio worklet both render with; unit-tested on rendered buffers.
add_library(kestrom_speaker_synth STATIC speaker_synth.cpp)
target_include_directories(kestrom_speaker_synth PUBLIC ${PROJECT_SOURCE_DIR})
