/*
 * Both arguments are dropped and the call returns at once.
 */
#include "platform/terminal/audio.h"

void playTone(std::uint32_t, std::uint16_t) {}
