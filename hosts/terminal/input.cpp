// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/keyboard.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/terminal_session.h"

namespace {

constexpr int escapeDelayMs = 25;
std::string pending;  // bytes read that begin a key not complete yet

// Reads what the terminal has sent, waiting up to waitMs for it; false when nothing came.
bool readInput(int waitMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, waitMs) <= 0 || (input.revents & POLLIN) == 0) return false;
    char buffer[4096];
    ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
    if (length <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(length));
    return true;
}

void act(const TerminalKey& key) {
    if (key.kind == TerminalKey::Kind::key) pressKey(key.key);
    if (key.kind == TerminalKey::Kind::suspend) suspendTerminal();
}

// Acts on the complete keys read; a key not complete yet stays, unless settled.
void decodePending(bool settled) {
    std::size_t at = 0;
    while (at < pending.size()) {
        TerminalKey key = decodeKey(std::string_view(pending).substr(at), settled);
        if (key.length == 0) break;
        act(key);
        at += key.length;
    }
    pending.erase(0, at);
}

}  // namespace

void readTerminalKeys() {
    for (;;) {
        while (readInput(0)) decodePending(false);
        // What is left begins a key: its rest follows at once, or it is complete as it stands.
        if (pending.empty() || !readInput(escapeDelayMs)) break;
        decodePending(false);
    }
    decodePending(true);
}
