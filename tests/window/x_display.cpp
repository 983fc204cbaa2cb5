// SPDX-License-Identifier: GPL-2.0-or-later
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Runs a virtual X server and the game as child processes, and lets a test look at and drive the
// game's window. The XDisplay constructor returns once the server has reported its number, which
// WindowGame needs both for the game's DISPLAY and for its own Xlib connection. Pictures, focus,
// resizing and closing go over that connection, while typing goes through xdotool. The window's id
// is kept in window_ and looked up again when it no longer answers. The game's output goes to
// files in a temporary directory that lasts as long as the WindowGame.
extern char** environ;

namespace {

// The pointers lead into the strings of words, which must stay alive and unchanged while the
// result is in use. The closing null is how posix_spawnp finds the end of the list.
std::vector<char*> argumentsOf(std::vector<std::string>& words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return arguments;
}

// A bare name has no '=', so find gives npos and substr returns the whole entry.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The current environment with these entries set ("NAME=value") or unset (a bare "NAME"), a later
// entry of a name replacing an earlier one and the inherited one.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    // The old entry goes first in either case; only one with '=' is put back. So "LANGUAGE="
    // leaves the variable set but empty, and "LANGUAGE" removes it.
    auto set = [&](const std::string& entry) {
        std::erase_if(result, [&](const std::string& old) { return nameOf(old) == nameOf(entry); });
        if (entry.find('=') != std::string::npos) result.push_back(entry);
    };
    for (char** entry = environ; *entry != nullptr; ++entry) set(*entry);
    for (const std::string& entry : entries) set(entry);
    return result;
}

// Both lists are taken by value, which gives the argument arrays writable strings of their own for
// the length of the call. With null actions the child keeps this process's standard streams.
pid_t spawn(std::vector<std::string> command, std::vector<std::string> environment, posix_spawn_file_actions_t* actions) {
    std::vector<char*> arguments = argumentsOf(command);
    std::vector<char*> variables = argumentsOf(environment);
    pid_t child = -1;
    if (posix_spawnp(&child, arguments[0], actions, nullptr, arguments.data(), variables.data()) != 0)
        throw std::runtime_error("cannot start " + command[0]);
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is reported the way shells do it: SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window may go between two requests (the game's own come and go): such an error is no failure
// of the test, whose next look sees the window gone.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

Display* connection(void* x) { return static_cast<Display*>(x); }

// The mapped top-level window titled "kestrom", or 0.
Window findGameWindow(Display* x) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Only direct children of the root are listed. That is enough here, as no window manager is
    // started that would put the game's window inside a frame of its own.
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(x, children[i], &title) != 0 && title != nullptr) {
            // An unmapped window does not count: the server refuses it the input focus and has no
            // picture of it.
            if (std::strcmp(title, "kestrom") == 0 && XGetWindowAttributes(x, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Moves the mask down to bit 0 and the pixel with it: pixel 0x123456 with mask 0xFF00 shifts by 8
// and gives 0x34. The test for a zero mask keeps the loop from running forever. The value is not
// scaled, so a full 0 to 255 needs an 8-bit mask, as on the 24-bit screen asked for below.
int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<int>((pixel >> shift) & mask);
}

}  // namespace

XDisplay::XDisplay(int width, int height) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server inherits the write end, whose number it gets after -displayfd, and has no use for
    // the read end.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                    environmentWith({}), &actions);
    // This process must also close its own copy of the write end before reading. Otherwise a
    // server that dies early would leave the read waiting instead of giving it an end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string number;
    char c;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number.push_back(c);  // written once the server listens
    ::close(pipeEnds[0]);
    // End of file without a digit means that the server went away before it was ready.
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
}

XDisplay::~XDisplay() { stop(); }

void XDisplay::stop() {
    // The guard makes a second stop harmless, such as the destructor's after an explicit one. It
    // also matters because kill with -1 would signal every process the user may signal.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitFor(server_);
    }
    server_ = -1;
}

// Blocks until the command ends and returns its exit code, or 128 plus the signal.
int XDisplay::run(const std::vector<std::string>& command) const {
    return waitFor(spawn(command, environmentWith({"DISPLAY=" + name_}), nullptr));
}

WindowGame::WindowGame(const XDisplay& display, std::vector<std::string> extraEnvironment,
                       const std::vector<std::string>& arguments)
    : display_(display) {
    // mkdtemp writes the final name over the X's, so it needs a string it may change.
    std::string pattern = "/tmp/kestrom-window-XXXXXX";
    directory_ = ::mkdtemp(pattern.data());
    // The Russian edition, whatever the developer's own language, as the golden cabinet shows it.
    std::vector<std::string> environment = {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                            "LC_ALL=C.UTF-8", "LANGUAGE="};
    // Added after the defaults, so a test's own entry wins over them, and a bare name unsets one.
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (directory_ + "/stdout").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (directory_ + "/stderr").c_str(), O_WRONLY | O_CREAT, 0644);
    // The game starts inside the temporary directory, so files it writes under relative names
    // disappear with it.
    posix_spawn_file_actions_addchdir_np(&actions, directory_.c_str());
    std::vector<std::string> command = {KESTROM_WINDOW_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    game_ = spawn(command, environmentWith(environment), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The handler holds for the whole process. Without it, Xlib's default one would end the test
    // program at the first request to a vanished window.
    XSetErrorHandler(ignoreXError);
    x_ = XOpenDisplay(display.name().c_str());
    if (x_ == nullptr) throw std::runtime_error("cannot connect to " + display.name());
}

WindowGame::~WindowGame() {
    // A known exit code means the process was already waited for, and its number may belong to
    // another by now. The game must be gone before its directory is removed.
    if (!exitCode_ && game_ > 0) {
        kill(game_, SIGKILL);
        waitFor(game_);
    }
    disconnect();
    std::filesystem::remove_all(directory_);
}

bool WindowGame::waitForWindow(std::chrono::milliseconds timeout) {
    return eventually([&] { return (window_ = findGameWindow(connection(x_))) != 0; }, timeout);
}

unsigned long WindowGame::gameWindow() {
    XWindowAttributes attributes{};
    // The attributes are asked for only to see whether the stored id still exists; if not, the
    // search runs again and may give 0.
    if (window_ == 0 || XGetWindowAttributes(connection(x_), window_, &attributes) == 0) window_ = findGameWindow(connection(x_));
    return window_;
}

// gameWindow() refreshes window_ before it is used here, and a missing window gives an empty
// picture.
Picture WindowGame::capture() { return gameWindow() == 0 ? Picture{} : captureWindow(window_); }

Picture WindowGame::captureScreen() { return captureWindow(DefaultRootWindow(connection(x_))); }

void WindowGame::resize(int x, int y, int width, int height) {
    XMoveResizeWindow(connection(x_), gameWindow(), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Waits until the server has handled the request, not until the game has redrawn.
    XSync(connection(x_), False);
}

// A window wholly on the screen, pixel for pixel; nothing when it is gone or reaches past the edges.
Picture WindowGame::captureWindow(unsigned long window) {
    Display* x = connection(x_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes) == 0) return {};
    // The server refuses an area that reaches off the screen; with the error ignored, that comes
    // back as null.
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    Picture picture{attributes.width, attributes.height, {}};
    // Three bytes a pixel, row by row from the top: 720 x 400 takes 864000.
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int column = 0; column < picture.width; ++column) {
            unsigned long pixel = XGetPixel(image, column, y);
            picture.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, image->red_mask)));
            picture.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, image->green_mask)));
            picture.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return picture;
}

// Without a window manager nobody else hands out the focus, and xdotool's keys go to the window
// that has it. So this comes before type and keys.
void WindowGame::focus() {
    XSetInputFocus(connection(x_), gameWindow(), RevertToParent, CurrentTime);
    XSync(connection(x_), False);
}

void WindowGame::type(const std::string& utf8) { display_.run({"xdotool", "type", "--delay", "40", utf8}); }

void WindowGame::keys(const std::vector<std::string>& keyNames) {
    std::vector<std::string> command = {"xdotool", "key", "--delay", "60"};
    command.insert(command.end(), keyNames.begin(), keyNames.end());
    display_.run(command);
}

// Asks the game to close as a window manager would, with a WM_DELETE_WINDOW message; the process
// is not killed and may take its time. exitCode tells when it has ended.
void WindowGame::close() {
    Display* x = connection(x_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gameWindow();
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window_, False, NoEventMask, &event);
    XSync(x, False);
}

// May be called more than once. An Xlib connection whose server has gone ends the whole process
// when next used, so disconnect before stopping the display.
void WindowGame::disconnect() {
    if (x_ != nullptr) XCloseDisplay(connection(x_));
    x_ = nullptr;
}

std::optional<int> WindowGame::exitCode(std::chrono::milliseconds timeout) {
    eventually([&] {
        int status = 0;
        // WNOHANG makes each look return at once. The status can be collected only once, so it is
        // stored, and later calls answer from exitCode_. If the time runs out first, the result
        // stays empty.
        if (!exitCode_ && waitpid(game_, &status, WNOHANG) == game_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Tells a real death by signal from a game that itself returned a code such as 137.
            endedBySignal_ = WIFSIGNALED(status);
        }
        return exitCode_.has_value();
    }, timeout);
    return exitCode_;
}

// Can be read while the game still runs, but then holds only what it has written out so far.
std::string WindowGame::standardOutput() const { return readWhole(directory_ + "/stdout"); }
std::string WindowGame::standardError() const { return readWhole(directory_ + "/stderr"); }
