// SPDX-License-Identifier: GPL-2.0-or-later
// What only a host can do. Each host (the terminal, the headless test host, and any other that
// shows the screen and reads the keys) is linked in at build time and defines these functions.
// All of them run on the game's thread, except hostNow, which the audio thread calls too: a host
// keeps it safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Prepares the host (its screen, keyboard and signals); a host that cannot run ends the program,
// and so does a real host whose KESTROM_SEED names no seed (checkSeedSetting, hosts/shared/seed.h;
// the page says so instead and starts no game).
void hostStart();

std::uint32_t hostNow();  // ms since start: the wall clock for a real host, virtual for the tests

// Presents the screen, then waits until the deadline, or until a key or Ctrl-Break arrives when
// wakeOnKey is set, moving every key typed meanwhile into the keyboard buffer (a typed character
// through the key contract, platform/pc_keys.h).
void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey);

// A file the game has written (closed, not yet in place) is about to replace target: the host keeps
// it where it keeps files, and answers false when it cannot, so that the write fails and the target
// stays as it was. The hosts over a real file system have nothing more to do than the rename
// (file_system_store.cpp); the page puts the file into the browser's storage and waits for it.
bool hostStoreFile(const std::string& written, const std::string& target);

void hostToneAt(std::uint32_t time, std::uint16_t hz);  // the speaker's timeline; 0 Hz is silence

// The seed of the game's random numbers, asked for once at start-up: startSeed() (hosts/shared/seed.h,
// KESTROM_SEED or the time of day) for every real host, what the test set for the test host.
std::uint64_t hostSeed();

// For a screen reader: a text the player has just been shown (UTF-8, in the game's language), and
// whether a prompt now waits for typed text (a name, a file name), so that a host without a
// keyboard of its own can offer one. Hosts without a screen reader take neither (no_screen_reader).
void hostReaderText(std::string_view utf8Text);
void hostTypingWanted(bool wanted);
// For a line of large text beside the screen: the purse, the stake typed so far and the lit
// result with its amount (empty while neither label is lit), in the cabinet's words, as they
// stand now; handed over whenever one of them changes.
void hostStatusText(std::string_view purse, std::string_view stake, std::string_view result);

// Gives back what the host took (the terminal's modes, a window, the sound), then writes finalText
// (the program's last words: "^C", a run-time error report) to standard output and ends the process.
[[noreturn]] void hostExit(int code, std::string_view finalText = {});
