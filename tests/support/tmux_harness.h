// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the real kestrom binary in an 80 x 25 pane of a private tmux server (its own socket,
// LANG=C.UTF-8 and no other locale variable, TERM=tmux-256color), in a fresh temporary working
// directory, and reads the screen back with its colours. Everything is removed again when the
// object goes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ScreenCell {
    std::string glyph;   // UTF-8 of the one character shown
    int foreground = -1; // VGA colour 0-15, -1 when the terminal default
    int background = -1; // VGA colour 0-7 (0-15 accepted), -1 when the terminal default
    bool reverse = false; // shown in reverse video (the colours above are then as seen)
};

// How the pane runs the game, beyond its environment and arguments.
struct PaneOptions {
    std::string redirections = {};  // shell redirections after the command line, "2>&-" say
    std::string prelude = {};       // a shell command the pane runs before the game
    std::string launcher = {};      // a command the game is run through ("prlimit --nofile=4 --", say)
    bool alternateScreen = true;    // off: the pane ignores the switch, so what the game showed last stays
    // On: the game is typed at the prompt ("$ ") of an interactive bash with job control, which
    // stops it and takes the terminal back as a player's shell does; its exit status is not kept
    // (a stopped game's command line goes on at once), so waitForExit does not see it.
    bool interactiveShell = false;
};

using namespace std::chrono_literals;

const char* kestromBinary();  // the game under test

class TmuxGame {
public:
    // Starts kestrom (no arguments unless given) with the extra environment "NAME=value" entries;
    // SDL_AUDIODRIVER is "dummy" unless one of them says otherwise.
    // A workingDirectory given (another game's directory(), say) is used instead of a fresh one
    // and left in place afterwards.
    explicit TmuxGame(std::vector<std::string> environment = {}, std::vector<std::string> arguments = {},
                      int columns = 80, int rows = 25, std::string workingDirectory = {}, PaneOptions options = {});
    ~TmuxGame();
    TmuxGame(const TmuxGame&) = delete;
    TmuxGame& operator=(const TmuxGame&) = delete;

    void sendKeys(std::string_view tmuxKeyName);  // "Enter", "F4", "BSpace", "Escape", "C-c" ...
    void sendText(std::string_view utf8);         // typed literally
    void sendBytes(std::string_view bytes);       // raw bytes, as a terminal sends them ("\033[14~")
    void resize(int columns, int rows);           // the pane's new size
    void resetPane();                             // the pane's terminal forgets what it shows

    std::vector<std::string> screenLines();        // the pane's rows as UTF-8 (trailing blanks kept)
    std::vector<std::vector<ScreenCell>> screenCells();
    ScreenCell cell(int column, int row);          // 1-based, relative to the game's 80 x 25 screen
    std::string text(int column, int row, int length);  // cells as UTF-8

    // Polls the screen until the condition holds or the timeout passes.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
    bool waitForText(int column, int row, std::string_view utf8, std::chrono::milliseconds timeout = 5s);
    // True when the cell shows its glyph at one moment and a blank at another within the timeout.
    bool blinks(int column, int row, std::chrono::milliseconds timeout = 2s);

    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 10s);  // kestrom's exit status
    // After the game exited: the pane's terminal has echo on, canonical mode and a visible cursor.
    bool terminalIntact();
    bool cursorVisible();            // the pane shows a cursor now
    std::pair<int, int> cursorPosition();  // the pane's cursor (column, row), 0-based
    bool paneFlag(std::string_view name);  // a flag among tmux's formats: "mouse_any_flag" ...
    int processId();                 // kestrom's pid while it runs
    // The number of a "Key: value" line of the game's /proc/PID/FILE: ("status", "VmHWM") in kB,
    // ("io", "rchar") in bytes; nothing when the game or the line is not there.
    std::optional<long> processValue(std::string_view file, std::string_view key);
    // Pastes through a tmux paste buffer, as a terminal's paste arrives; true once the game has
    // read all of it (its /proc/PID/io read count) within 20 s.
    bool paste(std::string_view utf8);
    bool terminalModesAsBefore();       // after the game exited: `stty -a` reads as before it started
    const std::string& directory();  // the working directory the game runs in

private:
    std::string socket_;
    std::string root_;  // holds directory_ and the files the wrapper writes
    std::string directory_;
    std::string statusFile_;
    int columns_;
    int rows_;
    std::string tmux(const std::string& arguments);
};
