// SPDX-License-Identifier: GPL-2.0-or-later
// A replay: what decides a game, as text a person can read and a diff can show. The seed and the
// language, then one line a happening, in the order the game met them, each stamped with the
// game's logical time in ms from the start:
//
//   kestrom-replay 2                    the format's version (a file of version 1 is read too)
//   game 1.4.0                          the version that recorded it
//   seed 1234567                        the random seed
//   language ru                         the language of the game's texts
//   check 3a1f09c2                      CRC-32 of every byte above this line
//   1520 key "b"                        a typed character (quoted: one character, taken as it is)
//   1610 key Shift+F1                   a PC key by name, with Shift+, Ctrl+, Alt+ before it
//   9400 file found 30363630... "bob.sav"   a saved game the game looked for: its bytes in hex
//   9400 file missing "ann.sav"             ... or that there was none
//   9400 file replaces 7361... "bob.sav"    a save's name is a link: the file it replaces, its path in hex
//   12000 saved ok "bob.sav"            what a save of the game answered: ok, or "error N"
//   round 1                             a round ended
//   check 77c0e1d5                      every round ends with a check of the whole file above
//   end                                 the game ended
//
// A file is whole up to its last check line: a game cut short (a crash, a signal) keeps every
// round it finished, and a file cut or edited anywhere fails its check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

inline constexpr int replayFormatVersion = 2;        // the version a recording writes
inline constexpr int oldestReplayFormatVersion = 1;  // the oldest one read (it has no "file replaces")

struct ReplayEvent {
    enum class Kind : std::uint8_t { key, fileFound, fileMissing, fileReplaced, saved, roundEnd };
    Kind kind = Kind::key;
    std::uint32_t time = 0;  // the logical clock, ms from the start; for a round's end, its number
    KeyEvent key;            // key
    std::string name;        // file, saved: the saved game's name on this system (UTF-8)
    std::string bytes;       // fileFound: what the file held; fileReplaced: the replaced file's path
    int error = 0;           // saved: the run-time error number of the save, 0 for none
};

struct Replay {
    std::string gameVersion;
    std::uint64_t seed = 0;
    std::string language;  // "ru", "en" ...
    std::vector<ReplayEvent> events;
    bool ended = false;  // the game ended, rather than the recording stopping short
};

// The lines of the file: the header with its check, each event, and a check of all written
// before it (given the CRC-32 of everything written so far).
std::string replayHeaderText(const Replay& replay);
std::string replayEventLine(const ReplayEvent& event);
std::string replayEndLine();
std::string replayCheckLine(std::uint32_t crcSoFar);
std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes);  // crc32Update(0, all) = CRC-32 of all

// The name of a key as a replay writes it ("Ctrl+F1", "\"ж\"") and the key of such a name.
std::string replayKeyName(const KeyEvent& event);
std::optional<KeyEvent> replayKeyNamed(std::string_view name);

std::string replayText(const Replay& replay);  // the whole file, checked after every round

struct ReplayOrError {
    std::optional<Replay> replay;
    std::string error;  // one line: what is wrong, and on which line
};
// Takes nothing but a whole file of this format's version: any line it cannot read, a time that
// runs back, a seed beyond 64 bits, a key the key contract does not name, a file cut short or
// changed after its last check, is refused with what is wrong.
ReplayOrError readReplay(std::string_view text);
