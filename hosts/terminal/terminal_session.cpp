// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/audio/audio.h"
#include "hosts/terminal/glyphs.h"
#include "hosts/terminal/key_sequences.h"
#include "hosts/terminal/locale_check.h"
#include "hosts/terminal/renderer.h"
#include "hosts/terminal/terminfo.h"
#include "hosts/shared/signals.h"
#include "hosts/terminal/emergency_restore.h"

namespace {

// The terminal while the game holds it: the shell's modes, how to give the screen back, and where
// standard error goes meanwhile.
struct TerminalSession {
    bool screenActive = false;
    bool modesMayBeLost = false;  // continued after a stop, or seen in the background: others had the terminal
    termios shellModes{};
    std::string restoreEscapes;  // for a fatal signal: attributes off, cursor shown, main screen back or cleared
    std::string clearEscape;     // a terminal without an alternate screen is left clear, the cursor at the top left
    int savedStderr = -1;
    int capturedStderr = -1;  // readable capture of standard error, -1 when it goes to /dev/null
    int stderrTarget = -1;
};

TerminalSession session;

[[noreturn]] void refuse(const std::string& message) {
    std::string line = "kestrom: " + message + "\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    std::exit(2);
}

// A closed descriptor 0-2 would be taken by the first file the host opens (the signal pipe, say)
// and then overwritten as a standard stream; so each is opened on /dev/null first.
void openClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1) open("/dev/null", O_RDWR);  // takes the lowest free number
    }
}

// The terminal type must be known and able to place the cursor; its alternate screen, if it has
// one, keeps the shell's screen apart from the game's.
void checkTerminalType() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        refuse("TERM is not set; it must name the terminal's type (xterm-256color, say)");
    std::string named = std::string("the terminal type \"") + type + "\"";
    if (!loadTerminfo()) {  // looked up first: a failed newterm leaks
        refuse("cannot drive " + named + "; check TERM");
    }
    bool placesCursor = !terminfoString("cup").empty();
    if (terminfoString("smcup").empty()) session.clearEscape = terminfoString("clear");
    unloadTerminfo();
    if (!placesCursor) refuse(named + " cannot place the cursor; check TERM");
}

void prepareStderrCapture() {
    session.savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    session.capturedStderr = memfd_create("kestrom-stderr", MFD_CLOEXEC);
    session.stderrTarget =
        session.capturedStderr >= 0 ? session.capturedStderr : open("/dev/null", O_WRONLY | O_CLOEXEC);
}

void captureStderr() {
    if (session.savedStderr >= 0 && session.stderrTarget >= 0) dup2(session.stderrTarget, STDERR_FILENO);
}

void releaseStderr() {
    if (session.savedStderr < 0) return;
    replayCapturedStderr(session.capturedStderr, session.savedStderr);
    dup2(session.savedStderr, STDERR_FILENO);
}

// A program before may have left mouse tracking on: its reports would arrive as input.
void switchMouseReportsOff() {
    constexpr std::string_view off = "\033[?9l\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l";
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, off.data(), off.size());
}

void takeOver() {
    switchMouseReportsOff();
    captureStderr();
    armEmergencyRestore(session.shellModes, session.restoreEscapes, session.savedStderr, session.capturedStderr);
    session.screenActive = true;
    updateTerminalSize();
}

void giveBack() {
    if (!session.screenActive) return;
    session.screenActive = false;
    disarmEmergencyRestore();
    // A game ending in the background restores too, rather than being stopped for touching the terminal.
    sigset_t terminalOutput, before;
    sigemptyset(&terminalOutput);
    sigaddset(&terminalOutput, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &terminalOutput, &before);
    curs_set(1);
    endwin();
    std::fputs(session.clearEscape.c_str(), stdout);
    std::fflush(stdout);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    releaseStderr();
}

}  // namespace

void openTerminal() {
    openClosedStandardDescriptors();
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        refuse("standard input and output must be a terminal; start kestrom from a terminal window");
    }
    std::string localeProblem = adoptUtf8Locale();
    if (!localeProblem.empty()) refuse(localeProblem);
    checkTerminalType();
    tcgetattr(STDIN_FILENO, &session.shellModes);
    installSignalHandlers({SIGWINCH, SIGTSTP, SIGCONT},
                          restoreInEmergency);  // before ncursesw, so that it leaves the signals to us
    if (newterm(nullptr, stdout, stdin) == nullptr) refuse("cannot start the terminal");
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);  // the keypad transmit mode that the terminfo key sequences belong to
    typeahead(-1);         // a frame is drawn whole, also while keys are arriving
    curs_set(0);
    registerKeySequences();
    prepareGlyphs();
    const char* noColour = std::getenv("NO_COLOR");
    prepareColours(noColour == nullptr || *noColour == '\0');
    session.restoreEscapes = terminfoString("sgr0") + terminfoString("cnorm") +
                             (session.clearEscape.empty() ? terminfoString("rmcup") : session.clearEscape);
    prepareStderrCapture();
    std::atexit(closeTerminal);
    takeOver();
    startAudio();  // with standard error held back already; the device opens at the first key
}

// The audio layer's thread stops first, as it holds standard error back while it opens or closes
// the device; then the terminal, as closing the device may wait for the sound system a while.
void closeTerminal() {
    stopAudio();
    giveBack();
    closeAudio();
}

void suspendTerminal() {
    giveBack();
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);        // stops here until the shell continues the process
    relaySignal(SIGTSTP);  // terminalInHand takes the terminal over again, once it is the game's
}

void terminalContinued() { session.modesMayBeLost = true; }

// A stop from outside (SIGSTOP) gives the terminal back to the shell without the game hearing of
// it, and the shell puts its own modes in; the game must set its own again before it reads.
bool terminalInHand() {
    pid_t owner = tcgetpgrp(STDIN_FILENO);
    if (owner != -1 && owner != getpgrp()) {  // -1: no controlling terminal to share, always the game's
        session.modesMayBeLost = true;
        return false;
    }
    if (!session.screenActive) {
        takeOver();  // after a suspend; the next present enters the screen and the modes again
    } else if (session.modesMayBeLost) {
        reset_prog_mode();
        keypad(stdscr, TRUE);
        switchMouseReportsOff();
        updateTerminalSize();
    }
    session.modesMayBeLost = false;
    return true;
}

bool terminalGivenBack() { return !session.screenActive; }

void updateTerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    requestFullRedraw();
}
