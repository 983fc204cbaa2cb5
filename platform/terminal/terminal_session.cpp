/*
 * Takes the terminal over for the game and hands it back. openTerminal checks the surroundings,
 * starts ncursesw, gathers what a restore needs and then calls takeOver; closeTerminal and
 * suspendTerminal both go through giveBack, and a suspension takes over again once continued.
 * While the screen is active, standard error is diverted so that stray messages do not spoil it,
 * and giveBack replays what was captured.
 */
#include "platform/terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdl_audio/audio.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/key_sequences.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/signals.h"

namespace {

bool screenActive = false;
termios shellModes{};
std::string restoreEscapes;  // for a fatal signal: attributes off, cursor shown, main screen back
int savedStderr = -1;
int capturedStderr = -1;  // readable capture of standard error, -1 when it goes to /dev/null
int stderrTarget = -1;

[[noreturn]] void refuse(const std::string& message) {
    std::string line = "kestrom: " + message + "\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    std::exit(2);
}

void appendCapability(const char* name) {
    char* text = tigetstr(name);
    if (text != nullptr && text != reinterpret_cast<char*>(-1)) restoreEscapes += text;
}

void prepareStderrCapture() {
    // Asks for descriptor 3 or higher, so the copy cannot land on a standard descriptor that
    // happened to be closed.
    savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    capturedStderr = memfd_create("kestrom-stderr", MFD_CLOEXEC);
    stderrTarget = capturedStderr >= 0 ? capturedStderr : open("/dev/null", O_WRONLY | O_CLOEXEC);
}

void captureStderr() {
    if (savedStderr >= 0 && stderrTarget >= 0) dup2(stderrTarget, STDERR_FILENO);
}

void releaseStderr() {
    if (savedStderr < 0) return;
    replayCapturedStderr(capturedStderr, savedStderr);
    dup2(savedStderr, STDERR_FILENO);
}

void takeOver() {
    captureStderr();
    armEmergencyRestore(shellModes, restoreEscapes, savedStderr, capturedStderr);
    screenActive = true;
    updateTerminalSize();
}

// Acts once per takeOver: screenActive makes a second call, such as the exit handler after an
// explicit close, do nothing. Standard error comes last, after endwin and the flush, so the
// captured text is written once the game's screen has been left.
void giveBack() {
    if (!screenActive) return;
    screenActive = false;
    disarmEmergencyRestore();
    curs_set(1);
    endwin();
    std::fflush(stdout);
    releaseStderr();
}

}  // namespace

void openTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        refuse("standard input and output must be a terminal; start kestrom from a terminal window");
    }
    std::setlocale(LC_ALL, "");
    std::string_view codeset = nl_langinfo(CODESET);
    if (codeset != "UTF-8") {
        refuse("the locale's character set is " + std::string(codeset) + ", not UTF-8; try LANG=C.UTF-8");
    }
    int found = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) {  // looked up first: a failed newterm leaks
        const char* type = std::getenv("TERM");
        refuse(std::string("cannot drive the terminal type \"") + (type ? type : "") + "\"; check TERM");
    }
    // The lookup was only a probe; newterm loads its own entry.
    del_curterm(cur_term);
    // Must come before newterm and raw change the modes, since these are the ones a fatal signal
    // puts back.
    tcgetattr(STDIN_FILENO, &shellModes);
    installSignalHandlers();  // before ncursesw, so that it leaves the signals to us
    if (newterm(nullptr, stdout, stdin) == nullptr) refuse("cannot start the terminal");
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    curs_set(0);
    registerKeySequences();
    prepareGlyphs();
    prepareColours();
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmcup");
    prepareStderrCapture();
    // From here on std::exit gives the terminal back by itself.
    std::atexit(closeTerminal);
    takeOver();
    openAudio();  // with standard error held back already
}

// The terminal first: closing the sound device may wait for the sound system a while.
void closeTerminal() {
    giveBack();
    closeAudio();
}

void suspendTerminal() {
    giveBack();
    // With the relay still installed, raise would only put a byte in the signal pipe and the
    // process would run on.
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until the shell continues the process
    relaySignal(SIGTSTP);
    takeOver();
}

void updateTerminalSize() {
    winsize size{};
    // A size reported as 0 is not passed to ncursesw, but the redraw below is requested either
    // way, which takeOver relies on after a suspension.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    requestFullRedraw();
}
