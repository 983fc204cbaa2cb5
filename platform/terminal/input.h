// Keys from the terminal: everything ncursesw has read is decoded and moved into the keyboard
// buffer; Ctrl-C signals Ctrl-Break, Ctrl-Z suspends, a resize redraws.
#pragma once

void readTerminalKeys();
