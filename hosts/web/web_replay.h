// SPDX-License-Identifier: GPL-2.0-or-later
// The page's replays: every game the page plays is recorded in its memory, and a game the page
// starts with a replay's text plays that replay instead, paced on the page (web_replay.cpp).
#pragma once

// At the host's start: records the game, or plays the replay the page handed over at the speed
// given (platform/replay_speed.h). A replay the reader refuses is not played: the page is told
// what is wrong and the game never starts.
void startWebReplay(double speed);
