// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC's whole state in one place: the video memory, the console's colour and window,
// the keyboard buffer, the clock and the random numbers. Each part is read and written through
// its own module (video.h, console.h, keyboard.h, clock.h); a host reads the screen through
// shownScreen (video.h). resetPc puts all of it back as at power-on, and the texts' language
// as no catalogue chose it, so that a test starts on a fresh PC.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/video.h"

struct ConsoleState {
    std::uint8_t attribute = 0x07;
    int left = 0, top = 0, right = videoColumns - 1, bottom = videoRows - 1;  // the window, zero-based
};

struct KeyboardState {
    struct Key {
        std::uint8_t character;
        std::uint8_t scanCode;
    };
    Key buffer[keyboardBufferSize] = {};
    int head = 0;
    int count = 0;
    bool scanCodePending = false;  // the second half of an extended key waits
    std::uint8_t pendingScanCode = 0;
    bool breakPressed = false;
};

struct ClockState {
    std::uint32_t logical = 0;
    std::uint64_t random = 0x853C49E6748FEA9BULL;  // PCG32 state
};

struct PcState {
    VideoState video;
    ConsoleState console;
    KeyboardState keyboard;
    ClockState clock;
};

extern PcState pc;

void resetPc();
