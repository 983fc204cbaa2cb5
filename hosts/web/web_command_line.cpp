// SPDX-License-Identifier: GPL-2.0-or-later
// The page has no command line: its replays come from the page (hosts/web/web_replay.cpp), and the
// game's language with them, so main never meets a replay option here. Should one reach the page
// all the same, it is refused as the desktop refuses an option it does not know.
#include <string>

#include "platform/host.h"
#include "platform/replay_runs.h"

namespace {

[[noreturn]] void refuseOption(const char* option) {
    hostExit(2, std::string("kestrom: the page takes no ") + option + "\n");
}

}  // namespace

void recordInto(const std::string&, const char*) { refuseOption("--record"); }

void playReplayFile(const std::string&, double) { refuseOption("--replay"); }

void useReplayedLanguage() {}  // the page starts a replay's game in its language itself

void turnReplayIntoPictures(const std::string&, const std::string&) { refuseOption("--pictures"); }
