// What only a host can do. The terminal host (ncursesw) is linked into the game, the headless
// host into the tests; each defines these functions.
#pragma once

#include <cstdint>
#include <string_view>

// Prepares the host (the terminal, its signals); a host that cannot run ends the program.
void hostStart();

std::uint32_t now();  // ms since start: the wall clock for the terminal, virtual for the tests

// Presents the screen, then waits until the deadline, or until a key or Ctrl-Break arrives when
// wakeOnKey is set, moving every key typed meanwhile into the keyboard buffer.
void waitUntil(std::uint32_t deadline, bool wakeOnKey);

void toneAt(std::uint32_t time, std::uint16_t hz);  // the speaker's timeline; 0 Hz is silence

std::uint32_t timeOfDaySeed();

// Restores the terminal, writes finalText to standard output, ends the process.
[[noreturn]] void exitProcess(int code, std::string_view finalText = {});
