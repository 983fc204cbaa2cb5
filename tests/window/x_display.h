// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual X display (Xvfb) for one test, and the real kestrom-window on it: its window found by
// its title, captured pixel for pixel, typed into with xdotool, closed as a window manager closes
// a window, and its exit code.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel
    bool operator==(const Picture&) const = default;
};

class XDisplay {
public:
    XDisplay(int width, int height);  // an Xvfb screen of that size, 24 bits deep
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& name() const { return name_; }
    void stop();  // the X server ends, as when a display's machine or session goes
    // Runs an X client (setxkbmap, xdotool ...) on this display to its end; its exit code.
    int run(const std::vector<std::string>& command) const;

private:
    pid_t server_ = -1;
    std::string name_;
};

class WindowGame {
public:
    // Starts kestrom-window on the display in a fresh directory, in Russian, with SDL's dummy
    // audio driver unless extraEnvironment names another ("NAME=value" entries; a bare "NAME"
    // leaves the variable unset), and the arguments given.
    explicit WindowGame(const XDisplay& display, std::vector<std::string> extraEnvironment = {},
                        const std::vector<std::string>& arguments = {});
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    bool waitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    Picture capture();
    Picture captureScreen();  // the whole X screen, the game's window wherever it is on it
    void resize(int x, int y, int width, int height);  // as a window manager places the window
    void focus();  // keyboard focus to the game's window (there is no window manager to give it)
    void type(const std::string& utf8);
    void keys(const std::vector<std::string>& keyNames);  // xdotool key names: Return, F4 ...
    void close();  // WM_DELETE_WINDOW, as the close button of a window manager sends it
    void disconnect();  // the test's own connection closed, before the display is stopped
    // The exit code once the game ended (128 + the signal's number when a signal ended it), nothing
    // if it still runs after the timeout.
    std::optional<int> exitCode(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool endedBySignal() const { return endedBySignal_; }
    std::string standardOutput() const;
    std::string standardError() const;
    const std::string& directory() const { return directory_; }
    pid_t pid() const { return game_; }

private:
    unsigned long gameWindow();  // the one found last while it lasts, else found again
    Picture captureWindow(unsigned long window);

    const XDisplay& display_;
    std::string directory_;
    pid_t game_ = -1;
    std::optional<int> exitCode_;
    bool endedBySignal_ = false;
    void* x_ = nullptr;  // the test's own connection (Display*)
    unsigned long window_ = 0;
};

// Polls until check() holds or the timeout passes.
template <typename Check>
bool eventually(Check check, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
