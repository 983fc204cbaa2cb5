// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replay_file.h"

#include <array>
#include <charconv>

#include "platform/seed_text.h"
#include "platform/utf8.h"

namespace {

// Turns a recorded game into text of one line per event, and back again. Going out, replayText
// writes the head and the events, and adds a CRC-32 line after the head, after each round's end
// and after the end line. Coming in, readReplay takes the head through readHeader, walks the
// remaining lines with the same Reader, and holds events back until a check line proves them. Both
// directions form their check lines with crc32Update and replayCheckLine, so a change to the
// written form must be matched in the reading. A refused text gives an error and no partial
// replay.
constexpr std::string_view formatLine = "kestrom-replay ";
constexpr std::string_view checkWord = "check ";

struct Modifier {
    std::string_view prefix;
    bool KeyEvent::*held;
};
// Writing and reading both walk this table in order, so a name carries its modifiers as Shift+,
// Ctrl+, Alt+, each at most once.
constexpr Modifier modifiers[] = {{"Shift+", &KeyEvent::shift}, {"Ctrl+", &KeyEvent::ctrl}, {"Alt+", &KeyEvent::alt}};

// The CRC of each single byte value, worked out at compile time with the bit-reversed CRC-32
// polynomial, so crc32Update needs one lookup a byte instead of eight shifts.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// std::to_chars writes no leading zeros, so the text is padded to eight digits: 0x2a becomes
// "0000002a". Check lines are compared as text and need this fixed width.
std::string hexOf(std::uint32_t value) {
    char digits[9] = {};
    auto [end, error] = std::to_chars(digits, digits + 8, value, 16);
    std::string text(digits, end);
    return std::string(8 - text.size(), '0') + text;
}

// Empty bytes become "-", because the reader splits the line at spaces and needs a word in this
// place.
std::string bytesInHex(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        // Without the cast, a byte from 0x80 up could be negative where char is signed and would
        // index outside the digits.
        auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text.empty() ? "-" : text;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A piece of the file for a message, quoted: at most a few characters, and none that a terminal
// would take for a control (an escape sequence in a file must not reach the screen).
std::string shown(std::string_view text) {
    constexpr std::size_t longest = 24;
    std::string safe;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < longest; ++characters) {
        // decodeUtf8 moves at past the character it reads; the loop itself only counts characters,
        // so the limit never splits a multi-byte one.
        char32_t c = decodeUtf8(text, at);
        appendUtf8(safe, c < 32 || (c >= 127 && c < 160) ? U'?' : c);
    }
    return quoted(characters == longest && safe.size() < text.size() ? safe + "..." : safe);
}

// --- reading ---

struct Reader {
    std::string_view text;
    std::size_t at = 0;  // the start of the next line
    int lineNumber = 0;
};

std::string onLine(const Reader& reader, const std::string& problem) {
    return "line " + std::to_string(reader.lineNumber) + ": " + problem;
}

// The next line without its line end; false at the end of the text.
bool nextLine(Reader& reader, std::string_view& line, std::string& error) {
    // False with error left empty is a clean end; false with error set means the last line has no
    // line end. Callers must look at error to tell the two apart.
    if (reader.at >= reader.text.size()) return false;
    std::size_t end = reader.text.find('\n', reader.at);
    // Counted before the line end is looked for, so that the message names the unfinished line
    // itself.
    ++reader.lineNumber;
    if (end == std::string_view::npos) {
        error = onLine(reader, "the file is cut short");
        return false;
    }
    line = reader.text.substr(reader.at, end - reader.at);
    reader.at = end + 1;
    return true;
}

// The whole text must be the number: empty text, a sign, trailing characters and a value too large
// for Number all fail. Leading zeros pass. After a false return value may still have changed, as
// "12x" stores 12 first.
template <typename Number>
bool readNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && text.front() != '-' && text.front() != '+' && error == std::errc() && stop == end;
}

std::optional<std::string> bytesFromHex(std::string_view hex) {
    if (hex == "-") return std::string();
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t k = 0; k < hex.size(); k += 2) {
        unsigned value = 0;
        auto [stop, error] = std::from_chars(hex.data() + k, hex.data() + k + 2, value, 16);
        // Both digits of the pair must be used up: "3g" stops after the 3 and is refused. "3036"
        // gives the two bytes "06".
        if (error != std::errc() || stop != hex.data() + k + 2) return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

bool isPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = decodeUtf8(name, at);
        // U+FFFD is refused along with control characters, so a name that decodes to the
        // replacement character is never taken.
        if (c == U'\uFFFD' || c < 32 || c == 127) return false;
    }
    return true;
}

// A name between quotes that end the line: `"bob.sav"`.
std::optional<std::string> quotedName(std::string_view text) {
    // Three characters is the least: two quotes with something between them. Only the outer quotes
    // are taken off, so a quote inside the name stays part of it.
    if (text.size() < 3 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string_view name = text.substr(1, text.size() - 2);
    if (!isPlainName(name)) return std::nullopt;
    return std::string(name);
}

// Cuts the first word off text and leaves what follows the space. With no space the whole text is
// the word and text becomes empty; two spaces in a row give an empty word next.
std::string_view firstWord(std::string_view& text) {
    std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    return word;
}

// One event line after its time; an error text when it is none.
std::string readEvent(std::string_view rest, ReplayEvent& event) {
    std::string_view kind = firstWord(rest);
    if (kind == "key") {
        // The rest is taken whole rather than by word, since the typed character may itself be a
        // space. A key line has no file name, so it returns before the name is read.
        std::optional<KeyEvent> key = replayKeyNamed(rest);
        if (!key) return "no key of the keyboard is named " + shown(rest);
        event.kind = ReplayEvent::Kind::key;
        event.key = *key;
        return "";
    }
    if (kind == "file") {
        std::string_view answer = firstWord(rest);
        if (answer == "found") {
            std::optional<std::string> bytes = bytesFromHex(firstWord(rest));
            if (!bytes) return "the bytes of a saved game are not in hexadecimal";
            event.kind = ReplayEvent::Kind::fileFound;
            event.bytes = *bytes;
        } else if (answer == "missing") {
            event.kind = ReplayEvent::Kind::fileMissing;
        } else if (answer == "replaces") {
            std::optional<std::string> path = bytesFromHex(firstWord(rest));
            // Unlike the bytes of a found file, a path may not be empty, so "-" is refused here by
            // isPlainName.
            if (!path || !isPlainName(*path)) return "the path of a replaced file is not in hexadecimal";
            event.kind = ReplayEvent::Kind::fileReplaced;
            event.bytes = *path;
        } else {
            return "a file is found, missing or replaces one, not " + shown(answer);
        }
    } else if (kind == "saved") {
        std::string_view answer = firstWord(rest);
        event.kind = ReplayEvent::Kind::saved;
        if (answer == "error") {
            // The ok answer leaves event.error at its initial 0, which replayEventLine writes back
            // as ok; an error of 0 is therefore refused.
            if (!readNumber(firstWord(rest), event.error) || event.error <= 0 || event.error > 255)
                return "a save's error is a number from 1 to 255";
        } else if (answer != "ok") {
            return "a save answered ok or error, not " + shown(answer);
        }
    } else {
        return "no happening of a game is called " + shown(kind);
    }
    // The name comes last in each of these lines, so it can hold spaces without being split.
    std::optional<std::string> name = quotedName(rest);
    if (!name) return "a file's name is one line of text between quotes";
    event.name = *name;
    return "";
}

struct Header {
    std::string_view word;
    std::string* value;
};

std::string readHeader(Reader& reader, Replay& replay) {
    std::string error;
    std::string_view line;
    // Tested before any line is read, so that a foreign file is told it is no replay rather than
    // that it is cut short.
    if (!reader.text.starts_with(formatLine)) return "this is no replay of kestrom";
    if (!nextLine(reader, line, error)) return error;
    std::string_view version = line.substr(formatLine.size());
    int number = 0;
    // Comparing with std::to_string refuses spellings readNumber would accept, such as "02" for 2.
    if (!readNumber(version, number) || std::to_string(number) != version || number < oldestReplayFormatVersion ||
        number > replayFormatVersion)
        return "the replay is of another format (version " + shown(version) + "; this game reads versions " +
               std::to_string(oldestReplayFormatVersion) + " to " + std::to_string(replayFormatVersion) + ")";
    std::string seed;
    // The head's lines must stand in just this order. The seed goes through a local string first,
    // because it still has to be parsed into a number.
    for (Header header :
         {Header{"game", &replay.gameVersion}, Header{"seed", &seed}, Header{"language", &replay.language}}) {
        // An empty error here means the text ended cleanly between two head lines, which is still
        // a file cut short.
        if (!nextLine(reader, line, error)) return error.empty() ? onLine(reader, "the file is cut short") : error;
        std::string_view rest = line;
        if (firstWord(rest) != header.word || rest.empty() || !isPlainName(rest))
            return onLine(reader, "\"" + std::string(header.word) + " ...\" expected");
        *header.value = rest;
        if (header.value == &seed) {
            std::optional<std::uint64_t> parsed = parseSeed(seed);
            if (!parsed) return onLine(reader, "the seed must be " + std::string(seedRule));
            replay.seed = *parsed;
        }
    }
    return "";
}

}  // namespace

// Inverting on entry and exit lets calls be chained: the result for one piece, passed in with the
// next piece, gives the CRC of both joined. readReplay relies on this to go over each byte once.
std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes) {
    crc = ~crc;
    for (char c : bytes) crc = crcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string replayKeyName(const KeyEvent& event) {
    std::string name;
    for (const Modifier& modifier : modifiers) {
        if (event.*modifier.held) name += modifier.prefix;
    }
    // A named key wins; the character is written only when key is PcKey::none.
    if (event.key != PcKey::none) return name + std::string(pcKeyName(event.key));
    std::string character;
    appendUtf8(character, event.character);
    return name + quoted(character);
}

std::optional<KeyEvent> replayKeyNamed(std::string_view name) {
    KeyEvent event;
    for (const Modifier& modifier : modifiers) {
        // A prefix is taken off only if something follows it, so the name left to look up is never
        // empty because of a modifier.
        if (name.starts_with(modifier.prefix) && name.size() > modifier.prefix.size()) {
            event.*modifier.held = true;
            name.remove_prefix(modifier.prefix.size());
        }
    }
    if (name.size() >= 3 && name.front() == '"' && name.back() == '"') {
        std::string_view inner = name.substr(1, name.size() - 2);
        std::size_t at = 0;
        char32_t character = decodeUtf8(inner, at);
        // Exactly one character may stand between the quotes: at must have reached the end after
        // one decode. The quote key itself, written as three quotes, passes.
        if (at != inner.size() || character == U'\uFFFD' || character < 32) return std::nullopt;
        event.character = character;
        return event;
    }
    event.key = pcKeyNamed(name);
    if (event.key == PcKey::none) return std::nullopt;
    return event;
}

// Writes the current format version and no check line; replayText adds that itself.
std::string replayHeaderText(const Replay& replay) {
    return std::string(formatLine) + std::to_string(replayFormatVersion) + "\n" + "game " + replay.gameVersion + "\n" +
           "seed " + std::to_string(replay.seed) + "\n" + "language " + replay.language + "\n";
}

std::string replayEventLine(const ReplayEvent& event) {
    // A round's end keeps its number in time, and the word stands before it, so it is written
    // apart from the lines that begin with a time.
    if (event.kind == ReplayEvent::Kind::roundEnd) return "round " + std::to_string(event.time) + "\n";
    std::string line = std::to_string(event.time) + " ";
    switch (event.kind) {
    case ReplayEvent::Kind::key: return line + "key " + replayKeyName(event.key) + "\n";
    case ReplayEvent::Kind::fileFound:
        return line + "file found " + bytesInHex(event.bytes) + " " + quoted(event.name) + "\n";
    case ReplayEvent::Kind::fileMissing: return line + "file missing " + quoted(event.name) + "\n";
    case ReplayEvent::Kind::fileReplaced:
        return line + "file replaces " + bytesInHex(event.bytes) + " " + quoted(event.name) + "\n";
    case ReplayEvent::Kind::saved:
        return line + "saved " + (event.error == 0 ? "ok" : "error " + std::to_string(event.error)) + " " +
               quoted(event.name) + "\n";
    case ReplayEvent::Kind::roundEnd: break;
    }
    return line;
}

std::string replayEndLine() { return "end\n"; }

std::string replayCheckLine(std::uint32_t crcSoFar) { return std::string(checkWord) + hexOf(crcSoFar) + "\n"; }

std::string replayText(const Replay& replay) {
    std::string text = replayHeaderText(replay);
    // Each check covers all the text so far, earlier check lines included. The CRC is worked out
    // before the new line is appended, so a check never covers itself.
    auto check = [&text] { text += replayCheckLine(crc32Update(0, text)); };
    check();
    for (const ReplayEvent& event : replay.events) {
        text += replayEventLine(event);
        if (event.kind == ReplayEvent::Kind::roundEnd) check();
    }
    // Events after the last round's end get a check only through this block; in a replay that has
    // not ended they stay unchecked, and readReplay refuses such a text.
    if (replay.ended) {
        text += replayEndLine();
        check();
    }
    return text;
}

ReplayOrError readReplay(std::string_view text) {
    Replay replay;
    Reader reader{text};
    if (std::string error = readHeader(reader, replay); !error.empty()) return {std::nullopt, error};
    std::vector<ReplayEvent> unchecked;  // read since the last check line
    std::uint32_t lastTime = 0;
    std::uint32_t rounds = 0;
    bool checked = false, ended = false;
    bool checkDue = true;   // after the head, a round's end and the end, as the recording writes them
    std::uint32_t crc = 0;  // of the text up to crcEnd
    std::size_t crcEnd = 0;
    std::string error;
    for (std::string_view line; nextLine(reader, line, error);) {
        // reader.at already stands past the line end, so the line's length and one more are taken
        // off: "end" starting at 100 leaves at on 104, and 104 - 3 - 1 is 100.
        std::size_t lineStart = reader.at - line.size() - 1;
        if (line.starts_with(checkWord)) {
            if (!checkDue)
                return {std::nullopt, onLine(reader, "a check stands only after the head, a round's end or the end")};
            checkDue = false;
            // Only the bytes since the last check line are added. crcEnd starts at 0, so the first
            // check takes in the head, and each later one takes in the check line before it.
            crc = crc32Update(crc, text.substr(crcEnd, lineStart - crcEnd));
            crcEnd = lineStart;
            // The line is compared with the one the writer would make, so capital digits or
            // trailing text fail as well as a wrong sum.
            if (std::string(line) + "\n" != replayCheckLine(crc))
                return {std::nullopt, onLine(reader, "the file was changed after it was recorded (its check fails)")};
            replay.events.insert(replay.events.end(), unchecked.begin(), unchecked.end());
            unchecked.clear();
            checked = true;
            // The end counts only once the check after it has matched.
            replay.ended = ended;
            continue;
        }
        if (ended) return {std::nullopt, onLine(reader, "nothing may follow the end but its check")};
        // Every line but a check clears this, so a file whose last line is not a check is refused
        // after the loop.
        checked = false;
        checkDue = false;
        if (line == "end") {
            ended = checkDue = true;
            continue;
        }
        ReplayEvent event;
        std::string_view rest = line;
        std::string_view first = firstWord(rest);
        if (first == "round") {
            // Rounds count up from 1 without gaps or repeats. The number sits in event.time but is
            // not compared with lastTime, which follows the clock only.
            if (!readNumber(rest, event.time) || event.time != rounds + 1)
                return {std::nullopt, onLine(reader, "round " + std::to_string(rounds + 1) + " expected")};
            ++rounds;
            checkDue = true;
            event.kind = ReplayEvent::Kind::roundEnd;
            unchecked.push_back(event);
            continue;
        }
        if (!readNumber(first, event.time)) return {std::nullopt, onLine(reader, "a line starts with its time in ms")};
        // Equal times are allowed, as several events can fall in the same millisecond.
        if (event.time < lastTime) return {std::nullopt, onLine(reader, "the time runs back")};
        lastTime = event.time;
        if (std::string problem = readEvent(rest, event); !problem.empty())
            return {std::nullopt, onLine(reader, problem)};
        unchecked.push_back(event);
    }
    if (!error.empty()) return {std::nullopt, error};
    if (!checked) return {std::nullopt, "the file is cut short after line " + std::to_string(reader.lineNumber)};
    return {std::move(replay), ""};
}
