// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replay_runs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "hosts/vga/font_file.h"
#include "hosts/shared/host_loop.h"
#include "platform/language.h"
#include "platform/replay.h"
#include "hosts/vga/screen_picture.h"

namespace {

// A replay of an hour's game is a few tens of KB; far beyond is no replay.
constexpr std::size_t largestReplay = 16 * 1024 * 1024;

// Exit code 2 marks something refused before play begins, whereas a picture that fails to be
// written later exits with 1. Since it never returns, the code after a failed check may rely on
// what was checked.
[[noreturn]] void refuse(const std::string& problem) {
    std::fprintf(stderr, KESTROM_PROGRAM ": %s\n", problem.c_str());
    std::exit(2);
}

Replay readReplayFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) refuse("cannot read the replay '" + path + "': " + std::strerror(errno));
    // What the file holds, a piece at a time: no more than the bound is ever kept (a device or
    // a pipe may have no end).
    std::string text;
    char piece[64 * 1024];
    // The last piece is usually short: read then fails, yet gcount still tells how many bytes
    // came, so they are kept. A file of 100 KB gives 65536 bytes, then 36864 from a failed read,
    // then 0, which ends the loop.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > largestReplay) refuse("'" + path + "' is far too large for a replay");
    }
    // Reaching the end also leaves the stream failed, so only bad(), a real read error, is tested
    // here.
    if (in.bad()) refuse("cannot read the replay '" + path + "': " + std::strerror(errno));
    ReplayOrError read = readReplay(text);
    if (!read.replay) refuse("'" + path + "' is no replay this game plays: " + read.error);
    return *read.replay;
}

// Empty until startReplay has run, and then useReplayedLanguage changes nothing.
std::string replayedLanguage;

void startReplay(const std::string& path, double speed) {
    Replay replay = readReplayFile(path);
    startPlayback(replay, speed);
    replayedLanguage = replay.language;
}

// --- pictures ---

struct Pictures {
    std::string directory;
    Font font;
};
// Kept at file level because the two hooks get at most a round number, so they must find the
// directory and the font here.
Pictures pictures;

void writePicture(const std::string& name) {
    std::string path = pictures.directory + "/" + name;
    if (writeScreenPicture(path, pictures.font)) return;
    std::fprintf(stderr, KESTROM_PROGRAM ": cannot write the picture '%s'\n", path.c_str());
    std::exit(1);
}

// Four digits with leading zeros make round 7 round-0007.png, so the names sort in playing order
// up to round 9999.
void writeRoundPicture(int round) {
    char name[32];
    std::snprintf(name, sizeof name, "round-%04d.png", round);
    writePicture(name);
}

[[noreturn]] void writeLastPicture() {
    writePicture("last.png");
    std::exit(0);
}

}  // namespace

void useReplayedLanguage() {
    if (!replayedLanguage.empty()) chooseLanguage(replayedLanguage);
}

void recordInto(const std::string& path, const char* gameVersion) {
    std::string error;
    if (!startRecording(path, gameVersion, error)) refuse(error);
}

void playReplayFile(const std::string& path, double speed) {
    startReplay(path, speed);
    setReplayPacer(paceReplay);
    setReplayEnd(holdReplayScreen);
}

void turnReplayIntoPictures(const std::string& path, const std::string& directory) {
    FontOrError font = readFontFile(fontFilePath());
    if (!font.font) refuse(font.error);
    // A directory that already exists is accepted and used again. EEXIST also comes for a plain
    // file of that name, which is why stat looks at it next.
    if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
        refuse("cannot make the directory '" + directory + "': " + std::strerror(errno));
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) refuse("'" + directory + "' is no directory");
    // Filled before the hooks are set, as they read it at the first round's end.
    pictures = {directory, *font.font};
    startReplay(path, replayAsFastAsPossible);
    setRoundEndHook(writeRoundPicture);
    setReplayEnd(writeLastPicture);
}
