// The PC speaker: a steady square tone, retuned without a gap, or silence. Every change is
// stamped with the logical time and handed to the host.
#pragma once

#include <cstdint>

void toneOn(std::uint16_t hz);
void toneOff();
