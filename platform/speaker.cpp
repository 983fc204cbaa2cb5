#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/host.h"

void toneOn(std::uint16_t hz) { toneAt(logicalNow(), hz); }

void toneOff() { toneAt(logicalNow(), 0); }
