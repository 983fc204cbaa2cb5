// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/language.h"
#include "platform/wall_clock.h"

namespace {

struct Recording {
    bool active = false;
    int fd = -1;
    Replay header;  // the version; the seed and language once the game has chosen them
    bool headerWritten = false;
    std::string written;      // everything written to the file so far
    std::string pending;      // the lines of the round under way
    std::uint32_t crc = 0;    // of written
    std::string writeError;   // why the file could not be written whole, once it could not
    std::string pendingSave;  // the saved game a save under way writes
    std::string foundPath;    // the saved game the last search found ("" for none) ...
    std::string foundBytes;   // ... and what it held, which the load then reads
};

struct Playback {
    bool active = false;
    Replay replay;
    double speed = 1;
    std::size_t nextKey = 0;   // the next event to look at for a key
    std::size_t nextFile = 0;  // ... for a file or a save
    std::atomic<std::uint32_t> now{0};
    std::uint32_t anchorWall = 0;  // the wall clock when the replay's clock stood at anchorTime
    std::uint32_t anchorTime = 0;
    bool paused = false;
    bool leaving = false;               // the viewer left
    std::atomic<bool> finished{false};  // played to its end: its clock runs with the wall from then
    std::uint32_t finishedWall = 0;
    const ReplayEvent* lastFound = nullptr;  // the saved game the last search found
    ReplayPacer pacer = nullptr;
    ReplayEnd end = nullptr;
};

Recording recording;
Playback playback;
RoundEnd roundEndHook = nullptr;
bool drewSinceRound = false;
int rounds = 0;

constexpr std::string_view savedGameExtension = ".sav";

// How far behind its pace a replay may fall (a busy machine) before it takes up the pace from
// where it is rather than hurrying to make the time good.
constexpr double lateMs = 250;

void writeOut(std::string_view text) {
    // The file is emptied at the first write, not when opened: a program that refuses to start
    // after --record (no terminal, a bad seed setting) leaves an earlier recording there whole.
    if (recording.written.empty() && recording.fd >= 0 && ::ftruncate(recording.fd, 0) != 0) {
        recording.writeError = std::strerror(errno);
    }
    recording.written += text;
    recording.crc = crc32Update(recording.crc, text);
    while (recording.fd >= 0 && !text.empty() && recording.writeError.empty()) {
        ssize_t wrote = ::write(recording.fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            recording.writeError = std::strerror(errno);
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

// What the round recorded, then a check of the whole file.
void writeChecked(std::string_view lines) {
    writeOut(lines);
    writeOut(replayCheckLine(recording.crc));
}

void flushRound() {
    if (!recording.headerWritten || recording.pending.empty()) return;
    writeChecked(recording.pending);
    recording.pending.clear();
}

void record(ReplayEvent event) {
    if (!recording.active) return;
    event.time = logicalNow();
    recording.pending += replayEventLine(event);
}

// What the recording has not yet written, when the program ends.
void finishRecordingAtExit() {
    if (!recording.active) return;
    stopRecording();
    if (!recording.writeError.empty()) {
        std::string message = "kestrom: the replay could not be written whole: " + recording.writeError + "\n";
        [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
    }
}

bool isKey(const ReplayEvent& event) { return event.kind == ReplayEvent::Kind::key; }
bool isFileAnswer(const ReplayEvent& event) {
    return event.kind == ReplayEvent::Kind::fileFound || event.kind == ReplayEvent::Kind::fileMissing ||
           event.kind == ReplayEvent::Kind::fileReplaced || event.kind == ReplayEvent::Kind::saved;
}

const ReplayEvent* nextKeyEvent() {
    const auto& events = playback.replay.events;
    while (playback.nextKey < events.size() && !isKey(events[playback.nextKey])) ++playback.nextKey;
    return playback.nextKey < events.size() ? &events[playback.nextKey] : nullptr;
}

// The replay's keys up to time, in order; one that finds the buffer full waits for room, as
// every key recorded was one the buffer took.
void deliverKeysUpTo(std::uint32_t time) {
    for (const ReplayEvent* key = nextKeyEvent(); key && key->time <= time; key = nextKeyEvent()) {
        if (!enterKey(key->key)) return;
        ++playback.nextKey;
    }
}

// A replay that turns out not to fit its game: the program ends with 2 and why.
[[noreturn]] void abandonReplay(const std::string& why) {
    playback.leaving = true;
    hostExit(2, why);
}

// The next answer about a saved game; a replay whose answers do not follow its game ends.
const ReplayEvent* peekFileAnswer() {
    const auto& events = playback.replay.events;
    while (playback.nextFile < events.size() && !isFileAnswer(events[playback.nextFile])) ++playback.nextFile;
    return playback.nextFile < events.size() ? &events[playback.nextFile] : nullptr;
}

const ReplayEvent& nextFileAnswer(ReplayEvent::Kind wanted, const std::string& name) {
    const auto& events = playback.replay.events;
    peekFileAnswer();
    bool saving = wanted == ReplayEvent::Kind::saved;
    if (playback.nextFile == events.size() || (events[playback.nextFile].kind == ReplayEvent::Kind::saved) != saving ||
        events[playback.nextFile].name != name)
        abandonReplay("kestrom: the replay's saved games do not follow its keys (at \"" + name + "\")\n");
    return events[playback.nextFile++];
}

}  // namespace

// --- recording ---

bool startRecording(const std::string& path, const std::string& gameVersion, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::string("cannot write the replay '") + path + "': " + std::strerror(errno);
        return false;
    }
    startRecordingInMemory(gameVersion);
    recording.fd = fd;
    static bool exitHandled = [] { return std::atexit(finishRecordingAtExit) == 0; }();
    (void)exitHandled;
    return true;
}

void startRecordingInMemory(const std::string& gameVersion) {
    recording = Recording{};
    recording.active = true;
    recording.header.gameVersion = gameVersion;
}

std::string recordedReplayText() { return recording.written; }

void stopRecording() {
    if (!recording.active) return;
    if (recording.headerWritten) writeChecked(recording.pending + replayEndLine());
    recording.pending.clear();
    recording.active = false;
    if (recording.fd >= 0) ::close(recording.fd);
    recording.fd = -1;
}

// --- playing back ---

void startPlayback(const Replay& replay, double speed) {
    playback.replay = replay;
    playback.speed = speed;
    playback.nextKey = playback.nextFile = 0;
    playback.now = 0;
    playback.anchorWall = wallClockMs();
    playback.anchorTime = 0;
    playback.paused = false;
    playback.leaving = false;
    playback.finished = false;
    playback.lastFound = nullptr;
    playback.active = true;
    rounds = 0;
    drewSinceRound = false;
}

bool replayPlaying() { return playback.active; }
std::uint32_t replayNow() {
    std::uint32_t now = playback.now.load(std::memory_order_relaxed);
    return playback.finished ? now + (wallClockMs() - playback.finishedWall) : now;
}
double replaySpeed() { return playback.speed; }
bool replayAtFullSpeed() { return playback.speed == 1; }

void setReplayPacer(ReplayPacer pacer) { playback.pacer = pacer; }
void setReplayEnd(ReplayEnd end) { playback.end = end; }

void replayWait(std::uint32_t deadline, bool wakeOnKey) {
    std::uint32_t now = replayNow();
    deliverKeysUpTo(now);
    if (wakeOnKey && (keyboardHasKey() || breakPending())) return;
    std::uint32_t target = std::max(now, deadline);
    if (wakeOnKey) {
        const ReplayEvent* next = nextKeyEvent();
        if (!next) hostExit(0);  // the replay is over
        if (next->time <= deadline) target = std::max(now, next->time);
    }
    if (playback.pacer) playback.pacer(target);
    playback.now = target;
    deliverKeysUpTo(target);
}

int msUntilReplayTime(std::uint32_t time) {
    if (playback.speed == replayAsFastAsPossible) return 0;
    std::uint32_t wall = wallClockMs();
    double due = playback.anchorWall + (static_cast<double>(time) - playback.anchorTime) / playback.speed;
    if (wall - due > lateMs) {  // the host stood still (suspended, too small): the replay goes on from here
        playback.anchorWall = wall;
        playback.anchorTime = time;
        return 0;
    }
    return static_cast<int>(due - wall);
}

std::uint32_t replayTimeShown(std::uint32_t time) {
    int msLeft = msUntilReplayTime(time);
    if (msLeft <= 0) return time;
    double behind = msLeft * playback.speed;
    return time - static_cast<std::uint32_t>(std::min<double>(behind, time - replayNow()));
}

void replayViewerKey(const KeyEvent& event) {
    bool space = event.key == PcKey::none && event.character == U' ' && !event.ctrl && !event.alt;
    if (!space || playback.finished) leaveReplay();
    playback.paused = !playback.paused;
    if (!playback.paused) {  // the pace goes on from here
        playback.anchorWall = wallClockMs();
        playback.anchorTime = replayNow();
    }
}

bool replayPaused() { return playback.paused; }

void leaveReplay() {
    playback.leaving = true;
    hostExit(0);
}

ReplayEnding endOfReplay(int code, std::string_view finalText) {
    if (!playback.active || playback.leaving) return {code, finalText};
    if (!playback.finished) {
        playback.finishedWall = wallClockMs();
        playback.finished = true;
        if (playback.end) playback.end();
    }
    return {0, {}};  // the replayed game's code and last words are not the viewer's
}

void setRoundEndHook(RoundEnd hook) { roundEndHook = hook; }

void resetReplays() {
    if (recording.fd >= 0) ::close(recording.fd);
    recording = Recording{};
    playback.active = false;
    playback.replay = Replay{};
    playback.pacer = nullptr;
    playback.end = nullptr;
    roundEndHook = nullptr;
    drewSinceRound = false;
    rounds = 0;
}

// --- the places that call in ---

std::uint64_t seedForGame() {
    if (playback.active) return playback.replay.seed;
    std::uint64_t seed = hostSeed();
    if (recording.active && !recording.headerWritten) {
        recording.header.seed = seed;
        recording.header.language = textLanguage();
        recording.headerWritten = true;
        writeChecked(replayHeaderText(recording.header));
        flushRound();  // nothing yet, but a key typed before the game began
    }
    return seed;
}

void noteKeyEntered(const KeyEvent& event) {
    ReplayEvent entered;
    entered.kind = ReplayEvent::Kind::key;
    entered.key = event;
    record(entered);
}

void noteRandomDrawn() { drewSinceRound = true; }

void noteKeyAsked() {
    if (!drewSinceRound) return;
    drewSinceRound = false;
    ++rounds;
    if (recording.active) {
        ReplayEvent round;
        round.kind = ReplayEvent::Kind::roundEnd;
        round.time = static_cast<std::uint32_t>(rounds);
        recording.pending += replayEventLine(round);
        flushRound();
    }
    if (roundEndHook) roundEndHook(rounds);
}

bool isSavedGameName(std::string_view name) {
    return name.size() >= savedGameExtension.size() && name.ends_with(savedGameExtension);
}

std::optional<std::string> replayedSearch(std::string_view name) {
    if (!playback.active || !isSavedGameName(name)) return std::nullopt;
    const ReplayEvent& answer = nextFileAnswer(ReplayEvent::Kind::fileFound, std::string(name));
    playback.lastFound = answer.kind == ReplayEvent::Kind::fileFound ? &answer : nullptr;
    return playback.lastFound ? answer.name : std::string();
}

void noteSearch(std::string_view name, const std::string& found) {
    if (!recording.active || !isSavedGameName(name)) return;
    ReplayEvent answer;
    answer.kind = found.empty() ? ReplayEvent::Kind::fileMissing : ReplayEvent::Kind::fileFound;
    answer.name = name;
    recording.foundPath = found;
    if (!found.empty()) {
        // As much as a load could read: beyond it, any saved game is refused alike.
        // Non-blocking and of a regular file only, as a load opens it.
        int fd = ::open(found.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            char bytes[1024];
            ssize_t got = ::read(fd, bytes, sizeof bytes);
            if (got > 0) answer.bytes.assign(bytes, static_cast<std::size_t>(got));
        }
        if (fd >= 0) ::close(fd);
    }
    recording.foundBytes = answer.bytes;
    record(answer);
}

// The load reads the bytes the search found: those the replay holds, or while recording those
// the search read and the recording keeps (the file is read once, and a change between the
// search and the load cannot make the game read what its replay does not hold).
std::FILE* openReplayedFile(const std::string& path) {
    const std::string* bytes = nullptr;
    if (playback.active && playback.lastFound && playback.lastFound->name == path) bytes = &playback.lastFound->bytes;
    if (recording.active && !recording.foundPath.empty() && recording.foundPath == path) bytes = &recording.foundBytes;
    if (!bytes) return nullptr;
    if (bytes->empty()) return std::fopen("/dev/null", "rb");
    return ::fmemopen(const_cast<char*>(bytes->data()), bytes->size(), "rb");
}

std::optional<std::string> replayedReplacement(const std::string& name) {
    if (!playback.active || !isSavedGameName(name)) return std::nullopt;
    const ReplayEvent* answer = peekFileAnswer();
    if (!answer || answer->kind != ReplayEvent::Kind::fileReplaced || answer->name != name) return name;
    ++playback.nextFile;
    return answer->bytes;
}

// Only a link is recorded: a name that is its own file needs no line.
void noteReplacement(const std::string& name, const std::string& replaced) {
    if (!recording.active || !isSavedGameName(name) || replaced.empty() || replaced == name) return;
    ReplayEvent answer;
    answer.kind = ReplayEvent::Kind::fileReplaced;
    answer.name = name;
    answer.bytes = replaced;
    record(answer);
}

bool replayingSaves() { return playback.active; }

int replayedSaveResult(const std::string& name) { return nextFileAnswer(ReplayEvent::Kind::saved, name).error; }

void noteSaveStarted(const std::string& path) {
    if (recording.active && isSavedGameName(path)) recording.pendingSave = path;
}

void noteSaveEnded(int error) {
    if (recording.pendingSave.empty()) return;
    ReplayEvent answer;
    answer.kind = ReplayEvent::Kind::saved;
    answer.name = recording.pendingSave;
    answer.error = error;
    recording.pendingSave.clear();
    record(answer);
}
