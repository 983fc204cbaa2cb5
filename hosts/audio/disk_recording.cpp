// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/audio/disk_recording.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/host.h"

namespace {

// The recording's file, open from the first session to the exit.
struct RecordingFile {
    std::string path = "sdlaudio.raw";
    int descriptor = -1;
    ~RecordingFile() {
        if (descriptor >= 0) close(descriptor);
    }
};

RecordingFile file;
int pipeRead = -1;
int pipeWrite = -1;
std::thread relay;
bool recordedBefore = false;  // a session has ended: the next one follows after a silence
std::uint32_t lastEnded = 0;  // when it ended, on the host's clock

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// Copies the pipe into the file until the driver closes its end. Once the file takes no more
// (a full disk) the pipe is still drained, so that the driver never waits on it.
void relaySamples(int from, int to) {
    pthread_setname_np(pthread_self(), "kestrom-record");
    char buffer[16384];
    bool writable = true;
    for (;;) {
        ssize_t length = read(from, buffer, sizeof buffer);
        if (length == 0) return;
        if (length < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (ssize_t done = 0; writable && done < length;) {
            ssize_t written = write(to, buffer + done, static_cast<std::size_t>(length - done));
            if (written > 0) {
                done += written;
            } else if (errno != EINTR) {
                writable = false;
            }
        }
    }
}

}  // namespace

void nameDiskRecording() {
    if (const char* path = std::getenv("SDL_DISKAUDIOFILE")) file.path = path;
}

std::string beginDiskSession() {
    if (file.descriptor < 0) file.descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int ends[2];
    if (file.descriptor < 0 || pipe2(ends, O_CLOEXEC) != 0) return {};
    pipeRead = ends[0];
    pipeWrite = ends[1];
    return "/proc/self/fd/" + std::to_string(pipeWrite);
}

void startDiskSession(bool opened, int bytesPerFrame, int framesPerSecond) {
    closeDescriptor(pipeWrite);
    if (!opened) {
        closeDescriptor(pipeRead);
        return;
    }
    if (recordedBefore) {
        std::int64_t silentFrames = std::int64_t{hostNow() - lastEnded} * framesPerSecond / 1000;
        lseek(file.descriptor, static_cast<off_t>(silentFrames * bytesPerFrame), SEEK_CUR);
    }
    relay = std::thread(relaySamples, pipeRead, file.descriptor);
}

void finishDiskSession() {
    if (relay.joinable()) relay.join();
    closeDescriptor(pipeRead);
    lastEnded = hostNow();
    recordedBefore = true;
}
