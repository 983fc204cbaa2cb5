/*
 * Drains the input waiting in ncursesw and passes each decoded key on in order of arrival, to the
 * keyboard buffer or to the break, suspend or resize action.
 */
#include "platform/terminal/input.h"

#include <curses.h>

#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_session.h"

void readTerminalKeys() {
    wint_t value;
    int status;
    // The terminal is opened with nodelay, so get_wch returns ERR once nothing is waiting and the
    // loop ends instead of blocking.
    while ((status = get_wch(&value)) != ERR) {
        TerminalKey key = decodeKey(status, static_cast<std::uint32_t>(value));
        switch (key.kind) {
        case TerminalKey::Kind::key:
            keyboardPush(key.character, key.scanCode);  // a full buffer drops the key, as the PC does
            break;
        case TerminalKey::Kind::ctrlBreak:
            keyboardSignalBreak();
            break;
        case TerminalKey::Kind::suspend:
            suspendTerminal();
            break;
        case TerminalKey::Kind::resize:
            updateTerminalSize();
            break;
        case TerminalKey::Kind::none:
            break;
        }
    }
}
