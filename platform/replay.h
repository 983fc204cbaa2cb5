// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a game as a replay (platform/replay_file.h) and playing one back, at the places every
// host shares: the key contract's pressKey, the seed, the waits and the saved games' files.
//
// A key is stamped with the logical clock when it enters the keyboard buffer (the clock catching
// up with the host's first, as it does after any wait for a key), and played back at the first
// wait that reaches that time: a delay takes every key up to its deadline, a wait for a key the
// next one. While a replay plays, the host's clock is the replay's own, moved only by the waits,
// so the game meets every key at the same moment at any speed; the host keeps the pace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc_keys.h"
#include "platform/replay_file.h"
#include "platform/replay_speed.h"

// --- recording ---

// Records the game into the file at path (created or emptied), from the seed on; false with the
// reason when it cannot be opened. What is not yet written is written when the program exits.
bool startRecording(const std::string& path, const std::string& gameVersion, std::string& error);
// The same with no file: the recording is kept in memory only (a page, which offers it for download).
void startRecordingInMemory(const std::string& gameVersion);
// The recording as a whole replay file so far: every finished round (the game's end once ended).
std::string recordedReplayText();
void stopRecording();  // writes the end of the game and closes the file

// --- playing back ---

void startPlayback(const Replay& replay, double speed);
bool replayPlaying();
std::uint32_t replayNow();  // the replay's clock: the host's hostNow while it plays; any thread
double replaySpeed();
bool replayAtFullSpeed();  // played at its own pace (speed 1), the only pace its sound is played at

// The host's wait while a replay plays: the keys due by then reach the keyboard buffer and the
// clock moves on. A real host keeps the pace through its pacer (msUntilReplayTime gives how long
// to wait yet). When the replay has no key for a wait that wants one it is over: the program
// ends (hostExit(0)), and a real host shows its end (endOfReplay).
using ReplayPacer = void (*)(std::uint32_t time);
void setReplayPacer(ReplayPacer pacer);
void replayWait(std::uint32_t deadline, bool wakeOnKey);
int msUntilReplayTime(std::uint32_t time);  // wall-clock ms until the replay reaches time at its speed
// Where the replay's clock stands on the way to time, by the wall clock: the screen blinks on while
// a pacer waits for the next key.
std::uint32_t replayTimeShown(std::uint32_t time);
using ReplayEnd = void (*)();
void setReplayEnd(ReplayEnd end);  // e.g. the last screen shown until a key

// A key the viewer pressed while a replay plays: Space pauses and goes on, any other leaves; it
// never reaches the game. Once the replay is over, any key leaves.
void replayViewerKey(const KeyEvent& event);
bool replayPaused();
[[noreturn]] void leaveReplay();  // the viewer leaves: the program ends with 0 at once

// For a real host's hostExit: while a replay plays, the game's end (or the replay's: it has no key
// for the game) is the replay's end, shown through the host's end once; the program then ends
// with 0 and no last words rather than the game's. Leaving keeps the code and words given.
struct ReplayEnding {
    int code;
    std::string_view finalText;
};
ReplayEnding endOfReplay(int code, std::string_view finalText);

// Called at every round's end (the first time the game asks for a key after the reels drew),
// while recording or playing.
using RoundEnd = void (*)(int round);
void setRoundEndHook(RoundEnd hook);

// Neither recording nor playing, no hooks: as at program start (for the tests).
void resetReplays();

// --- the places that call in ---

std::uint64_t seedForGame();                 // the seed the game plays: the replay's, or the host's (recorded)
void noteKeyEntered(const KeyEvent& event);  // a key the player pressed reached the keyboard
void noteRandomDrawn();                      // the reels drew a number
void noteKeyAsked();                         // the game reads or looks for a key

// A saved game's file (a name ending in ".sav"): while recording, what the search found and what
// a save answered are kept; while playing, they are answered from the replay and no file is read
// or written.
bool isSavedGameName(std::string_view name);
std::optional<std::string> replayedSearch(std::string_view name);  // the path, "" for none; nullopt: not replayed
void noteSearch(std::string_view name, const std::string& found);
// The saved game the last search found, played back or being recorded, as the load reads it;
// nullptr when the path is not that file (it is then read from the disk).
std::FILE* openReplayedFile(const std::string& path);
// The file a save's name replaces when it is a symbolic link (text_file.h's replacedFile): while
// playing, the recorded one, or the name itself when none was recorded.
std::optional<std::string> replayedReplacement(const std::string& name);  // nullopt: not replayed
void noteReplacement(const std::string& name, const std::string& replaced);
bool replayingSaves();
int replayedSaveResult(const std::string& name);  // the run-time error the save answered, 0 for none
void noteSaveStarted(const std::string& path);    // a file is opened for writing
void noteSaveEnded(int error);                    // ... and closed, with its first failure (0: none)
