// Where the PC speaker's timeline is played. Silent for now: every tone change is accepted and
// nothing sounds, so the game keeps its timing; the SDL2 synthesis takes over behind this call.
#pragma once

#include <cstdint>

void playTone(std::uint32_t time, std::uint16_t hz);
