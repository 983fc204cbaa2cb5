// SPDX-License-Identifier: GPL-2.0-or-later
// The signals of the window game: relayed (hosts/shared/signals.h) and posted as events by a thread of
// their own, so that the wait for events wakes for them at once and the game acts on them as the
// terminal game does.
#pragma once

#include <SDL2/SDL_events.h>

void relaySignalsAsEvents();  // once SDL's events run

// Acts on a relayed signal's event (actOnEndingSignal); false for any other event.
bool takeSignalEvent(const SDL_Event& event);
