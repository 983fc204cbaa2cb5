// SPDX-License-Identifier: GPL-2.0-or-later
// The tmux harness: a private server per game, its socket in the game's temporary directory;
// a wrapper shell in the pane that records the exit status and the terminal modes the game left
// behind; and capture-pane -e parsed back into cells with VGA colours through the renderer's palette.
#include "tmux_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "hosts/terminal/terminal_colours.h"

namespace {

// Wraps text in single quotes for sh. A quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'. Empty text gives '', which still counts as an
// argument.
std::string shellQuote(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Hands back what the command wrote to its standard output. The exit status is dropped, so a
// command that fails silently looks like one that had nothing to print.
std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, length);
    pclose(pipe);
    return output;
}

// A file that cannot be opened reads as an empty string; terminalModesAsBefore and processId count
// on that.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The SGR state while reading capture-pane -e output.
struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool foregroundAnsi = false;  // set by 30-37, which bold turns bright

    ScreenCell cell(std::string glyph) const {
        int ink = foreground;
        // Bold brightens just the eight basic colours: ink 4 becomes 12, while the default -1 and
        // colours set by 38 or 90-97 stay as they are. The swap for reverse comes after, so a
        // brightened ink ends up as the background.
        if (bold && foregroundAnsi && ink >= 0 && ink < 8) ink += 8;
        if (reverse) return {std::move(glyph), background, ink, true};
        return {std::move(glyph), ink, background, false};
    }
};

void applySgr(Pen& pen, const std::vector<int>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        int p = parameters[i];
        auto extended = [&](int& colour) {
            // Moving i past the colour's arguments keeps the loop from taking them for codes: in
            // 38;5;1 the 1 would otherwise switch bold on. A list cut short leaves both the colour
            // and i unchanged.
            if (i + 2 < parameters.size() && parameters[i + 1] == 5) {
                colour = vgaFromTerminalColour(parameters[i + 2]);
                i += 2;
            } else if (i + 4 < parameters.size() && parameters[i + 1] == 2) {
                colour = nearestVga({parameters[i + 2], parameters[i + 3], parameters[i + 4]});
                i += 4;
            }
        };
        if (p == 0) {
            pen = Pen{};
        } else if (p == 1) {
            pen.bold = true;
        } else if (p == 22) {
            pen.bold = false;
        } else if (p == 7) {
            pen.reverse = true;
        } else if (p == 27) {
            pen.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen.foreground = vgaFromTerminalColour(p - 30);
            pen.foregroundAnsi = true;
        } else if (p >= 90 && p <= 97) {
            // 91 becomes terminal colour 1 + 8 = 9, bright already, so bold must not add another 8
            // to it.
            pen.foreground = vgaFromTerminalColour(p - 90 + 8);
            pen.foregroundAnsi = false;
        } else if (p == 38) {
            extended(pen.foreground);
            pen.foregroundAnsi = false;
        } else if (p == 39) {
            pen.foreground = -1;
        } else if (p >= 40 && p <= 47) {
            pen.background = vgaFromTerminalColour(p - 40);
        } else if (p >= 100 && p <= 107) {
            pen.background = vgaFromTerminalColour(p - 100 + 8);
        } else if (p == 48) {
            extended(pen.background);
        } else if (p == 49) {
            pen.background = -1;
        }
    }
}

// Skips an escape sequence at text[pos] (pos on the ESC), applying it when it is SGR.
void readEscape(const std::string& text, std::size_t& pos, Pen& pen) {
    ++pos;
    if (pos >= text.size()) return;
    if (text[pos] == ']') {  // OSC, up to BEL or ESC backslash
        while (pos < text.size() && text[pos] != '\a' && !(text[pos] == '\\' && text[pos - 1] == '\033')) ++pos;
        ++pos;
        return;
    }
    // Any other escape is taken to be two bytes long, ESC and this one.
    if (text[pos] != '[') {
        ++pos;
        return;
    }
    ++pos;
    std::vector<int> parameters;
    int value = 0;
    bool any = false;
    // The sequence runs up to its final byte, 0x40 to 0x7E. "1;34m" collects {1, 34}; bytes that
    // are neither digits nor separators are passed over.
    while (pos < text.size() && !(text[pos] >= 0x40 && text[pos] <= 0x7E)) {
        if (text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            any = true;
        } else if (text[pos] == ';' || text[pos] == ':') {
            parameters.push_back(any ? value : 0);
            value = 0;
            any = false;
        }
        ++pos;
    }
    // The last parameter has no separator behind it. When there are no parameters, as in ESC [ m,
    // this yields {0}, which resets the pen.
    parameters.push_back(any ? value : 0);
    if (pos < text.size() && text[pos] == 'm') applySgr(pen, parameters);
    ++pos;
}

// The lead byte's high bits give the character's length: 0xE2 >> 4 is 0xE, so three bytes. A stray
// continuation byte counts as one, so a scan moves forward whatever it meets.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

const char* kestromBinary() { return KESTROM_BINARY; }

// Builds one shell command around the game and starts it as the pane of a new tmux session. The
// files that the wrapper leaves in root_ are what waitForExit, terminalIntact and
// terminalModesAsBefore read later.
TmuxGame::TmuxGame(std::vector<std::string> environment, std::vector<std::string> arguments, int columns, int rows,
                   std::string workingDirectory, PaneOptions options)
    : columns_(columns), rows_(rows) {
    char pattern[] = "/tmp/kestrom-e2e-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array.
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    root_ = pattern;
    socket_ = root_ + "/tmux.socket";  // a server of its own, removed with the directory
    directory_ = workingDirectory.empty() ? root_ + "/play" : workingDirectory;
    statusFile_ = root_ + "/status";
    std::filesystem::create_directory(directory_);

    // Silent unless a test asks for a sound driver: a developer's sound card stays quiet.
    std::string game = options.launcher.empty() ? "" : options.launcher + " ";
    // LC_ALL and the LC_ variables outrank LANG, and LANGUAGE outranks it for messages, so
    // inherited ones are removed. The test's own entries follow these defaults, and env lets the
    // later assignment win.
    game += "env -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG=C.UTF-8 SDL_AUDIODRIVER=dummy";
    for (const std::string& entry : environment) game += " " + shellQuote(entry);
    game += " " + shellQuote(kestromBinary());
    for (const std::string& argument : arguments) game += " " + shellQuote(argument);
    if (!options.redirections.empty()) game += " " + options.redirections;
    if (!options.prelude.empty()) game = options.prelude + "; " + game;
    // The order matters: the exit status goes to a .part file, the terminal modes are saved, and
    // then the rename makes the status visible. Whoever sees the status file therefore finds it
    // complete and the modes already written. The final sleep keeps the pane open, so the last
    // screen can still be read.
    std::string wrapper = "cd " + shellQuote(directory_) + " && " + game + "; echo $? > " +
                          shellQuote(statusFile_ + ".part") + "; stty -a > " + shellQuote(root_ + "/stty") +
                          " 2>&1; mv " + shellQuote(statusFile_ + ".part") + " " + shellQuote(statusFile_) +
                          "; exec sleep 100000";
    wrapper = "stty -a > " + shellQuote(root_ + "/stty.before") + " 2>&1; " + wrapper;
    std::string screenOption = options.alternateScreen ? "" : " \\; set-option -g -w alternate-screen off";
    // An interactive shell takes the wrapper's place, so no status or stty file appears:
    // waitForExit runs to its timeout and terminalIntact returns false.
    std::string paneCommand = options.interactiveShell ? "exec env PS1='$ ' bash --norc --noprofile -i" : wrapper;
    // The options are set ahead of new-session in the same tmux call, so that the pane starts with
    // them.
    tmux("start-server \\; set-option -g default-terminal tmux-256color \\; set-option -g default-shell /bin/sh" +
         screenOption + " \\; new-session -d -s game -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
         shellQuote(paneCommand));
    // tmux() hides errors, so an empty pane id is the sign of a failed start. The clean-up is done
    // here because a constructor that throws gets no destructor call.
    if (trimmed(tmux("display-message -p -t game '#{pane_pid}'")).empty()) {
        tmux("kill-server");
        std::filesystem::remove_all(root_);
        throw std::runtime_error("tmux did not start the game's session; is tmux installed?");
    }
    if (options.interactiveShell) {
        sendText("cd " + shellQuote(directory_) + " && " + game);
        sendKeys("Enter");
    }
}

// The server goes first, so that its socket and the pane's files are no longer in use when the
// directory is removed. The error_code overload keeps a failed removal from throwing out of the
// destructor.
TmuxGame::~TmuxGame() {
    tmux("kill-server");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

// Unsetting TMUX and naming a private socket keep this apart from a tmux the tests may be running
// in, and /dev/null replaces the user's configuration. The arguments pass through a shell, so
// callers quote whatever needs it.
std::string TmuxGame::tmux(const std::string& arguments) {
    return runCommand("env -u TMUX LC_ALL=C.UTF-8 tmux -S " + shellQuote(socket_) + " -f /dev/null " + arguments +
                      " 2>/dev/null");
}

void TmuxGame::sendKeys(std::string_view tmuxKeyName) { tmux("send-keys -t game " + shellQuote(tmuxKeyName)); }

// With -l the text is typed literally: "Enter" arrives as five letters, where sendKeys would press
// the key.
void TmuxGame::sendText(std::string_view utf8) { tmux("send-keys -t game -l " + shellQuote(utf8)); }

void TmuxGame::sendBytes(std::string_view bytes) {
    std::string hex;
    char pair[4];
    // The unsigned type keeps bytes from 0x80 up at two hex digits. ESC [ becomes " 1b 5b", and
    // pair holds the space, two digits and the ending zero.
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, " %02x", byte);
        hex += pair;
    }
    tmux("send-keys -t game -H" + hex);
}

void TmuxGame::resetPane() { tmux("send-keys -R -t game"); }

void TmuxGame::resize(int columns, int rows) {
    tmux("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    columns_ = columns;
    rows_ = rows;
}

// Turns the captured pane into exactly rows_ rows of columns_ cells, each character taking one
// cell. Escapes change the pen and add no cell; missing rows and cells are filled with blanks in
// the default colours.
std::vector<std::vector<ScreenCell>> TmuxGame::screenCells() {
    std::string output = tmux("capture-pane -p -e -N -t game");
    std::vector<std::vector<ScreenCell>> screen;
    Pen pen;  // capture-pane carries the attributes over from one line to the next
    std::vector<ScreenCell> line;
    for (std::size_t pos = 0; pos < output.size();) {
        unsigned char byte = static_cast<unsigned char>(output[pos]);
        if (byte == '\033') {
            readEscape(output, pos, pen);
        } else if (byte == '\n') {
            screen.push_back(std::move(line));
            line.clear();
            ++pos;
        } else {
            std::size_t length = utf8Length(byte);
            line.push_back(pen.cell(output.substr(pos, length)));
            pos += length;
        }
    }
    if (!line.empty()) screen.push_back(std::move(line));
    screen.resize(static_cast<std::size_t>(rows_));
    for (auto& row : screen) row.resize(static_cast<std::size_t>(columns_), ScreenCell{" ", -1, -1});
    return screen;
}

std::vector<std::string> TmuxGame::screenLines() {
    std::vector<std::string> lines;
    for (const auto& row : screenCells()) {
        std::string line;
        for (const ScreenCell& cell : row) line += cell.glyph;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Takes 1-based places on the game's 80x25 screen, which is centred in the terminal. At 100x31 the
// offsets are 10 and 3, so column 1, row 1 is read at x 10, y 3. Places outside the terminal give
// a default cell.
ScreenCell TmuxGame::cell(int column, int row) {
    int x = (columns_ - 80) / 2 + column - 1, y = (rows_ - 25) / 2 + row - 1;
    auto screen = screenCells();
    if (y < 0 || y >= rows_ || x < 0 || x >= columns_) return {};
    return screen[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

std::string TmuxGame::text(int column, int row, int length) {
    int x = (columns_ - 80) / 2 + column - 1, y = (rows_ - 25) / 2 + row - 1;
    auto screen = screenCells();
    std::string result;
    if (y < 0 || y >= rows_) return result;
    for (int i = x; i < x + length && i < columns_; ++i) {
        // Cells left of the terminal are skipped, so the result can be shorter than length.
        if (i >= 0) result += screen[static_cast<std::size_t>(y)][static_cast<std::size_t>(i)].glyph;
    }
    return result;
}

// The condition is tested before the clock, so it gets at least one try even with a timeout of
// zero.
bool TmuxGame::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(25ms);
    }
}

bool TmuxGame::waitForText(int column, int row, std::string_view utf8, std::chrono::milliseconds timeout) {
    int length = 0;
    // Counts characters, not bytes, since text() measures in cells: two Cyrillic letters are four
    // bytes but length 2.
    for (std::size_t pos = 0; pos < utf8.size(); pos += utf8Length(static_cast<unsigned char>(utf8[pos]))) ++length;
    return waitFor([&] { return text(column, row, length) == utf8; }, timeout);
}

// True once the cell has been seen both blank and with a glyph, in either order.
bool TmuxGame::blinks(int column, int row, std::chrono::milliseconds timeout) {
    bool shown = false, hidden = false;
    return waitFor(
        [&] {
            (cell(column, row).glyph == " " ? hidden : shown) = true;
            return shown && hidden;
        },
        timeout);
}

// Gives nothing on a timeout. The number is the shell's $?, so a game killed by signal 9 reports
// 137.
std::optional<int> TmuxGame::waitForExit(std::chrono::milliseconds timeout) {
    struct stat status{};
    if (!waitFor([&] { return stat(statusFile_.c_str(), &status) == 0; }, timeout)) return std::nullopt;
    return std::stoi(readFile(statusFile_));
}

bool TmuxGame::terminalIntact() {
    std::istringstream modes(readFile(root_ + "/stty"));
    std::set<std::string> flags;
    for (std::string word; modes >> word;) flags.insert(word);
    // stty writes a mode that is off with a leading minus, so "-echo" does not match "echo". The
    // modes file is complete once waitForExit has returned a status.
    bool modesRestored = flags.count("echo") && flags.count("icanon") && flags.count("icrnl") && flags.count("opost");
    return modesRestored && cursorVisible() && trimmed(tmux("display-message -p -t game '#{alternate_on}'")) == "0";
}

// Counts from 0, as tmux does; {-1, -1} stands for no answer.
std::pair<int, int> TmuxGame::cursorPosition() {
    std::string position = trimmed(tmux("display-message -p -t game '#{cursor_x} #{cursor_y}'"));
    std::istringstream fields(position);
    int column = -1, row = -1;
    fields >> column >> row;
    return {column, row};
}

bool TmuxGame::cursorVisible() { return paneFlag("cursor_flag"); }

bool TmuxGame::paneFlag(std::string_view name) {
    return trimmed(tmux("display-message -p -t game '#{" + std::string(name) + "}'")) == "1";
}

// Looks for a direct child of the pane's shell whose command name is kestrom. env replaces itself
// with the game, so no process stands between them; a launcher that stays as the parent would make
// this return -1.
int TmuxGame::processId() {
    std::string pane = trimmed(tmux("display-message -p -t game '#{pane_pid}'"));
    if (pane.empty()) return -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = readFile(entry.path() / "stat");
        // The command name in parentheses may itself hold spaces or parentheses, so the fields are
        // counted from the last one. After "42 (a) b) S 7" is cut there, S is the state and 7 the
        // parent.
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state, parent;
        fields >> state >> parent;
        if (parent == pane && trimmed(readFile(entry.path() / "comm")) == "kestrom") return std::stoi(name);
    }
    return -1;
}

const std::string& TmuxGame::directory() { return directory_; }

std::optional<long> TmuxGame::processValue(std::string_view file, std::string_view key) {
    int pid = processId();
    if (pid < 0) return std::nullopt;
    std::istringstream lines(readFile("/proc/" + std::to_string(pid) + "/" + std::string(file)));
    for (std::string line; std::getline(lines, line);) {
        // Requiring the colon right behind the key keeps a key from matching a longer name that
        // starts with it. stol skips the blanks and stops at a unit: "VmRSS:  1234 kB" gives 1234.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':') {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return std::nullopt;
}

// Returns once the game's count of bytes read has grown by the size of the paste, so it needs a
// running game: without one it returns false at once, and if the game ends midway the count
// becomes 0 and the wait runs out.
bool TmuxGame::paste(std::string_view utf8) {
    std::optional<long> readBefore = processValue("io", "rchar");
    if (!readBefore) return false;
    std::string path = root_ + "/paste";
    std::ofstream(path, std::ios::binary) << utf8;
    tmux("load-buffer -b paste " + shellQuote(path) + " \\; paste-buffer -d -b paste -t game");
    long readAfter = *readBefore + static_cast<long>(utf8.size());
    return waitFor([&] { return processValue("io", "rchar").value_or(0) >= readAfter; }, 20s);
}

bool TmuxGame::terminalModesAsBefore() {
    std::string before = readFile(root_ + "/stty.before");
    // The check for an empty file keeps two unreadable ones from passing as equal.
    return !before.empty() && before == readFile(root_ + "/stty");
}
