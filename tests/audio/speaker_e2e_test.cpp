// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker as a player hears it. The real game plays through SDL's disk driver, which writes
// the samples the game renders as they are: 32-bit float, mono, 48 kHz, the format the game asks
// for and the disk driver grants, one recording of the whole run however often the device closes
// in a silence and opens again. Read back after the game has exited (and closed the device): a
// spin's clicks after the device had closed, a losing round's falling sweep, silence with the
// sound switched off. Without an audio device the game plays on silently and nothing is written
// over its screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sample_analysis.h"
#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

constexpr double rate = 48000;
constexpr double samplesPerMs = rate / 1000;

// A seed whose first round with a stake of 1 is lost.
constexpr const char* losingSeed = "KESTROM_SEED=43200000";

std::vector<std::string> diskAudio(bool filterOff) {
    std::vector<std::string> environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=speaker.raw", losingSeed};
    if (filterOff) environment.push_back("KESTROM_SPEAKER_FILTER=off");
    return environment;
}

std::vector<float> readSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL's audio threads in the game (SDLAudioP2 ...): the device's feeder runs only while it is open.
int sdlAudioThreads(TmuxGame& game) {
    int pid = game.processId();
    if (pid < 0) return -1;
    int threads = 0;
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("SDLAudio")) ++threads;
    }
    return threads;
}

bool lostLit(TmuxGame& game) { return game.cell(49, 21).foreground == 10; }
bool wonLit(TmuxGame& game) { return game.cell(35, 21).foreground == 10; }

// Plays rounds with a stake of 1 until one is lost; the number of rounds played.
int playUntilLost(TmuxGame& game) {
    for (int round = 1; round <= 8; ++round) {
        game.sendText("1");
        EXPECT_TRUE(game.waitForText(43, 7, "1"));
        game.sendKeys("Enter");
        std::this_thread::sleep_for(3500ms);  // the screen is not polled while the game times its sound
        // Over once a label is lit and the next round's stake line is blank again.
        bool over = game.waitFor([&] { return (lostLit(game) || wonLit(game)) && game.text(43, 7, 1) == " "; }, 15s);
        EXPECT_TRUE(over) << "round " << round << " did not end";
        if (!over || lostLit(game)) return round;
    }
    ADD_FAILURE() << "no round lost";
    return 0;
}

void leave(TmuxGame& game) {
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
    game.sendText("1");
    ASSERT_EQ(game.waitForExit(), 1);
}

double hzOf(const std::vector<float>& samples, std::size_t first, std::size_t end) {
    return cyclesPerSample(samples, first, end) * rate;
}

double msOf(std::size_t samples) { return static_cast<double>(samples) / samplesPerMs; }

// An interval the game timed, as its sound shows it: on the game's millisecond grid (the speaker
// places every change at its exact sample) and of its nominal length, or longer by whole
// milliseconds where the game itself fell behind: its clock then catches up with the wall
// clock, which it does only once it is more than 10 ms late. Those slips are counted.
::testing::AssertionResult timedByTheGame(std::size_t samples, int nominalMs, int& slips) {
    double ms = msOf(samples);
    double whole = std::round(ms);
    if (std::abs(ms - whole) > 0.05) return ::testing::AssertionFailure() << ms << " ms: off the millisecond grid";
    if (whole == nominalMs) return ::testing::AssertionSuccess();
    if (whole >= nominalMs + 10 && whole <= nominalMs + 40) {
        ++slips;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ms << " ms instead of " << nominalMs;
}

// The device closes about 2 s into the silence at the stake prompt and opens again at the
// stake's first key; the spin then clicks on every sample, the first click too.
TEST(SpeakerOnDisk, AfterTheDeviceClosedASpinClicksAndALosingRoundSweepsDown) {
    TmuxGame game(diskAudio(true));
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    EXPECT_TRUE(game.waitFor([&] { return sdlAudioThreads(game) == 0; }, 10s)) << "the device stays open in the silence";
    game.sendText("2");
    ASSERT_TRUE(game.waitForText(43, 7, "2"));
    EXPECT_TRUE(game.waitFor([&] { return sdlAudioThreads(game) == 1; }, 2s)) << "a key does not open the device";
    game.sendKeys("BSpace");
    ASSERT_TRUE(game.waitForText(43, 7, " "));
    int rounds = playUntilLost(game);
    ASSERT_GT(rounds, 0);
    std::this_thread::sleep_for(500ms);
    ASSERT_NO_FATAL_FAILURE(leave(game));

    std::vector<float> samples = readSamples(game.directory() + "/speaker.raw");
    std::vector<Burst> bursts = findBursts(samples, static_cast<std::size_t>(samplesPerMs));
    ASSERT_GE(bursts.size(), 31u * static_cast<std::size_t>(rounds)) << "30 clicks and a sweep a round";
    // The losing round was the last: its 30 clicks and its sweep end the file. A sound's first
    // and last samples are the half steps at its start and stop.
    std::vector<Burst> clicks(bursts.end() - 31, bursts.end() - 1);
    Burst sweep = bursts.back();
    int slips = 0;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        EXPECT_NEAR(hzOf(samples, clicks[i].first, clicks[i].end), 1000, 10);
        EXPECT_TRUE(timedByTheGame(clicks[i].end - 1 - clicks[i].first, 5, slips));
        if (i > 0) {
            EXPECT_TRUE(timedByTheGame(clicks[i].first - clicks[i - 1].first, 105, slips));
        }
    }
    EXPECT_TRUE(timedByTheGame(sweep.end - 1 - sweep.first, 210, slips));
    EXPECT_LE(slips, 2) << "the 61 intervals have their nominal length, but for a rare stall of the machine";
    // 21 steps of 10 ms, from 1000 Hz down to 800 Hz.
    auto stepHz = [&](std::size_t first) { return hzOf(samples, first, first + static_cast<std::size_t>(10 * samplesPerMs)); };
    EXPECT_NEAR(stepHz(sweep.first), 1000, 10);
    EXPECT_NEAR(stepHz(sweep.end - 1 - static_cast<std::size_t>(10 * samplesPerMs)), 800, 8);
    double previous = stepHz(sweep.first);
    for (std::size_t first = sweep.first; first + 10 * samplesPerMs < sweep.end; first += static_cast<std::size_t>(10 * samplesPerMs)) {
        EXPECT_LE(stepHz(first), previous * 1.003) << "rising " << msOf(first - sweep.first) << " ms into the sweep";
        previous = stepHz(first);
    }
    // The disk driver paces itself with sleeps, so a loaded machine writes less than the wall
    // clock's idle time; a device closed at the sweep would have written a block or two at most.
    EXPECT_GT(msOf(samples.size() - sweep.end), 150.0) << "the file goes on to the exit";
}

TEST(SpeakerOnDisk, WithTheSoundSwitchedOffTheSameRoundWritesOnlySilence) {
    TmuxGame game(diskAudio(false));
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    game.sendKeys("F4");
    ASSERT_TRUE(game.waitFor([&] { return game.text(75, 25, 3) == "   "; })) << "the sound indicator stays on";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(playUntilLost(game), 1) << "not the same round as with sound";
    ASSERT_NO_FATAL_FAILURE(leave(game));
    double playedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::vector<float> samples = readSamples(game.directory() + "/speaker.raw");
    EXPECT_GT(msOf(samples.size()), 0.8 * playedMs) << "the recording covers the round, the device closed or not";
    EXPECT_TRUE(findBursts(samples, 1).empty()) << "a sample is not zero";
}

// No device, no driver, a file that cannot be written: the game is silent and its screen clean,
// during the game and after it.
struct Soundless {
    const char* name;
    std::vector<std::string> environment;
};

void PrintTo(const Soundless& soundless, std::ostream* out) { *out << soundless.environment.back(); }

class SpeakerWithoutDevice : public ::testing::TestWithParam<Soundless> {};

INSTANTIATE_TEST_SUITE_P(Soundless, SpeakerWithoutDevice,
                         ::testing::Values(Soundless{"alsa", {"SDL_AUDIODRIVER=alsa"}},
                                           Soundless{"unknown_driver", {"SDL_AUDIODRIVER=nonesuch"}},
                                           Soundless{"unwritable_file", {"SDL_AUDIODRIVER=disk",
                                                                         "SDL_DISKAUDIOFILE=no/such/directory/speaker.raw"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SpeakerWithoutDevice, TheGamePlaysSilentlyOnACleanScreen) {
    auto chatter = [](TmuxGame& game) {
        for (const std::string& line : game.screenLines()) {
            for (const char* word : {"ALSA", "SDL", "audio", "rror", "lib"}) {
                if (line.find(word) != std::string::npos) return line;
            }
        }
        return std::string();
    };
    TmuxGame game(GetParam().environment);
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    EXPECT_EQ(chatter(game), "");
    EXPECT_EQ(game.text(1, 1, 2), "╔═");
    EXPECT_EQ(game.text(1, 25, 5), "  F1 ");
    game.sendText("0");
    ASSERT_TRUE(game.waitForText(43, 7, "0"));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return (lostLit(game) || wonLit(game)) && game.text(43, 7, 1) == " "; }, 15s));
    EXPECT_EQ(chatter(game), "");
    ASSERT_NO_FATAL_FAILURE(leave(game));
    EXPECT_EQ(chatter(game), "") << "after the exit";
    EXPECT_TRUE(game.terminalIntact());
}

}  // namespace
