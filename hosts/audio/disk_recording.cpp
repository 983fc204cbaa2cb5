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

// The recording: its file, and the pipe and thread that carry the driver's samples into it.
struct DiskRecording {
    RecordingFile file;
    int pipeRead = -1;
    int pipeWrite = -1;
    std::thread relay;
    bool recordedBefore = false;  // a session has ended: the next one follows after a silence
    std::uint32_t lastEnded = 0;  // when it ended, on the host's clock
};

DiskRecording recording;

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
    if (const char* path = std::getenv("SDL_DISKAUDIOFILE")) recording.file.path = path;
}

std::string beginDiskSession() {
    RecordingFile& file = recording.file;
    if (file.descriptor < 0) file.descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int ends[2];
    if (file.descriptor < 0 || pipe2(ends, O_CLOEXEC) != 0) return {};
    recording.pipeRead = ends[0];
    recording.pipeWrite = ends[1];
    return "/proc/self/fd/" + std::to_string(recording.pipeWrite);
}

void startDiskSession(bool opened, int bytesPerFrame, int framesPerSecond) {
    closeDescriptor(recording.pipeWrite);
    if (!opened) {
        closeDescriptor(recording.pipeRead);
        return;
    }
    if (recording.recordedBefore) {
        std::int64_t silentFrames = std::int64_t{hostNow() - recording.lastEnded} * framesPerSecond / 1000;
        lseek(recording.file.descriptor, static_cast<off_t>(silentFrames * bytesPerFrame), SEEK_CUR);
    }
    recording.relay = std::thread(relaySamples, recording.pipeRead, recording.file.descriptor);
}

void finishDiskSession() {
    if (recording.relay.joinable()) recording.relay.join();
    closeDescriptor(recording.pipeRead);
    recording.lastEnded = hostNow();
    recording.recordedBefore = true;
}
