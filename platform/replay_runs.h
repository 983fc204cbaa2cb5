// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's replays: --record FILE, --replay FILE at a --speed, and a replay turned into
// --pictures. Each refuses what it cannot do with one line on standard error and exit code 2,
// before the game takes the screen: nothing is played, nothing written.
#pragma once

#include <string>

// Records the game that follows into the file.
void recordInto(const std::string& path, const char* gameVersion);

// Plays the replay in the file back on this host; its end shows the last screen until a key.
void playReplayFile(const std::string& path, double speed);

// The language the replay was played in, once the catalogues are bound and before the game's
// texts are looked up; nothing when no replay plays.
void useReplayedLanguage();

// Plays the replay in the file as fast as it goes with no screen at all, writing the screen at
// each round's end into the directory as round-0001.png ..., and the last one as last.png.
void turnReplayIntoPictures(const std::string& path, const std::string& directory);
