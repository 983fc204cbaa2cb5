// SPDX-License-Identifier: GPL-2.0-or-later
// Keys from the terminal: the bytes it has sent are read from standard input (never through
// ncursesw), decoded and moved into the keyboard buffer; Ctrl-C signals Ctrl-Break, Ctrl-Z
// suspends. A key begun but not complete waits a short Esc delay for the rest: what arrives
// together belongs together (Esc and a letter are Alt and that letter), Esc alone is Esc.
#pragma once

void readTerminalKeys();
