// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal while the game owns it: checked (a terminal on standard input and output, a UTF-8
// locale, a known terminal type that can place the cursor), taken over by ncursesw in raw mode
// (the keys are read and decoded by the host itself), mouse reports switched off, in colour
// unless NO_COLOR is set, standard error captured so nothing else draws on the screen, the
// speaker's audio started; and given back as it was on every way out (the audio device closed
// after it), and around a suspend. A terminal without an alternate screen is left clear,
// the cursor at the top left.
#pragma once

void openTerminal();       // ends the program with a message and exit code 2 when it cannot
void closeTerminal();      // restores the terminal and standard error, closes the audio; safe to call again
void suspendTerminal();    // Ctrl-Z: restores and stops the process; terminalInHand takes over again
void terminalContinued();  // SIGCONT: another program may have had the terminal meanwhile
// Whether the game may read and draw now: false while another process group has the terminal's
// foreground. Once it is the game's again, after a suspend or a stop, its modes are put back and
// the whole screen is redrawn first.
bool terminalInHand();
bool terminalGivenBack();  // since a suspend, until terminalInHand takes the terminal over again
void updateTerminalSize();
