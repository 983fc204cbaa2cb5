// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's synthesis on rendered buffers: the timer's frequencies at a moderate level,
// changes at their exact samples whatever the block size, retunes that keep the phase, little
// aliasing, the speaker's filter, the anchor that keeps the latency from drifting, and the
// queue's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "hosts/audio/speaker_synth.h"
#include "sample_analysis.h"

namespace {

constexpr int rate = 48000;
constexpr int framesPerMs = rate / 1000;
constexpr double latencyMs = 25;

// The frame a change stamped at ms lands on, for sounds posted before rendering starts.
constexpr std::size_t frameOf(std::uint32_t ms) { return static_cast<std::size_t>((ms + latencyMs) * framesPerMs); }

// A device that calls for a block every block frames; its clock runs slowness times the
// nominal duration of what it has played (1 = exactly in time, 1.02 = 2 % slow), from the wall
// time it was opened at.
struct Device {
    std::unique_ptr<SpeakerSynth> synth = std::make_unique<SpeakerSynth>();
    std::vector<float> samples;
    bool filtered;
    int block;
    double slowness;
    double openedAtMs = 0;

    explicit Device(bool filtered = false, int block = 480, double slowness = 1)
        : filtered(filtered), block(block), slowness(slowness) {
        startSpeakerSynth(*synth, {rate, latencyMs, filtered});
    }
    // Closed, then opened again at the wall time: its samples start anew.
    void reopen(double atMs) {
        startSpeakerSynth(*synth, {rate, latencyMs, filtered});
        samples.clear();
        openedAtMs = atMs;
    }
    double wallMs() const { return openedAtMs + static_cast<double>(samples.size()) * 1000.0 / rate * slowness; }
    void post(std::uint32_t time, std::uint16_t hz) { postSpeakerChange(*synth, time, hz); }
    void renderFrames(std::size_t frames) {
        std::size_t target = samples.size() + frames;
        while (samples.size() < target) {
            std::size_t length = std::min<std::size_t>(block, target - samples.size());
            double wall = wallMs();
            samples.resize(samples.size() + length);
            renderSpeaker(*synth, samples.data() + samples.size() - length, static_cast<int>(length), wall);
        }
    }
    void renderUntilWall(double ms) {
        while (wallMs() < ms) renderFrames(static_cast<std::size_t>(block));
    }
};

std::vector<float> play(const std::vector<SpeakerChange>& changes, std::size_t frames, int block = 480,
                        bool filtered = false) {
    Device device(filtered, block);
    for (SpeakerChange change : changes) device.post(change.time, change.hz);
    device.renderFrames(frames);
    return device.samples;
}

double hzOf(const std::vector<float>& samples, std::size_t first, std::size_t end) {
    return cyclesPerSample(samples, first, end) * rate;
}

double rms(const std::vector<float>& samples, std::size_t first, std::size_t end) {
    double sum = 0;
    for (std::size_t i = first; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - first));
}

bool silentFrom(const std::vector<float>& samples, std::size_t first, std::size_t end) {
    return std::all_of(samples.begin() + static_cast<long>(first), samples.begin() + static_cast<long>(end),
                       [](float s) { return s == 0; });
}

TEST(SpeakerSynth, PlaysTheTimersFrequencyAtAModerateLevel) {
    struct Case {
        std::uint16_t hz;
        double sounds;  // 1193182 Hz divided by the whole divisor
    };
    for (Case c : {Case{1000, 1000.1526}, Case{800, 800.2562}, Case{2200, 2201.4428}, Case{18, 18.2065}}) {
        SCOPED_TRACE(c.hz);
        std::vector<float> samples = play({{0, c.hz}}, frameOf(0) + 2 * rate);
        std::size_t start = frameOf(0) + 1;
        EXPECT_NEAR(hzOf(samples, start, samples.size()), c.sounds, c.sounds * 1e-4);
        float peak = *std::max_element(samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
        EXPECT_LE(std::abs(peak), 0.5f) << "well below full scale";
        EXPECT_GE(rms(samples, start, samples.size()), 0.1) << "still clearly audible";
    }
}

TEST(SpeakerSynth, SilenceAndTonesBeyondHearingRestAtZero) {
    for (std::uint16_t hz : {0, 30000, 65535}) {
        std::vector<float> samples = play({{0, hz}, {100, hz}}, static_cast<std::size_t>(rate) / 2, 480, true);
        EXPECT_TRUE(silentFrom(samples, 0, samples.size())) << hz;
    }
}

// Clicks, 1 ms siren steps and 10 ms glide steps, rendered in blocks of different sizes.
TEST(SpeakerSynth, ChangesLandOnTheirExactSampleWhateverTheBlockSize) {
    std::vector<SpeakerChange> changes = {{100, 1000}, {105, 0}, {205, 1000}, {210, 0}};
    for (std::uint32_t step = 0; step < 40; ++step) changes.push_back({300 + step, static_cast<std::uint16_t>(1100 + 10 * step)});
    for (std::uint32_t step = 0; step < 5; ++step) changes.push_back({340 + 10 * step, static_cast<std::uint16_t>(1000 - 10 * step)});
    changes.push_back({390, 0});
    std::size_t frames = frameOf(400);
    std::vector<float> reference = play(changes, frames, 480);
    for (int block : {64, 4096, 1}) EXPECT_EQ(play(changes, frames, block), reference) << "blocks of " << block;

    std::vector<Burst> bursts = findBursts(reference, 48);
    ASSERT_EQ(bursts.size(), 3u);
    struct Expected {
        std::uint32_t on, off;
    };
    Expected expected[] = {{100, 105}, {205, 210}, {300, 390}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bursts[i].first, frameOf(expected[i].on)) << i;
        EXPECT_EQ(bursts[i].end, frameOf(expected[i].off) + 1) << i << ": the last sample is the half step";
    }
}

// The analytic square whose phase runs on through the retune: every sample away from its edges
// has its sign. A phase reset or a gap would break it.
TEST(SpeakerSynth, ARetuneKeepsThePhaseWithoutAGap) {
    const std::uint32_t retuneMs = 51;
    const double first = 1193182.0 / (1193182 / 700), second = 1193182.0 / (1193182 / 1500);
    std::vector<float> samples = play({{0, 700}, {retuneMs, 1500}, {101, 0}}, frameOf(101) + 100);
    std::size_t start = frameOf(0), retune = frameOf(retuneMs), stop = frameOf(101);
    int checked = 0;
    for (std::size_t i = start; i < stop; ++i) {
        double n = static_cast<double>(i - start);
        double cycles = i < retune ? first * n / rate
                                   : first * static_cast<double>(retune - start) / rate + second * static_cast<double>(i - retune) / rate;
        double inCycle = cycles - std::floor(cycles);
        double edgeDistance = std::min({inCycle, std::abs(inCycle - 0.5), 1 - inCycle}) * rate / (i < retune ? first : second);
        if (edgeDistance <= 1.0) continue;
        ASSERT_EQ(samples[i] > 0, inCycle < 0.5) << "sample " << i - start << " of the tone";
        ASSERT_NE(samples[i], 0.0f);
        ++checked;
    }
    EXPECT_GT(checked, static_cast<int>(stop - start) * 9 / 10);
}

// The amplitude of samples at frequency hz, through a Blackman-Harris window.
double amplitudeAt(const std::vector<float>& samples, double hz) {
    double re = 0, im = 0, weights = 0;
    const double n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double x = 2 * std::numbers::pi * static_cast<double>(i) / (n - 1);
        double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        double angle = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += w * samples[i] * std::cos(angle);
        im -= w * samples[i] * std::sin(angle);
        weights += w;
    }
    return 2 * std::hypot(re, im) / weights;
}

// The power of the harmonics of a square at f that lie above the Nyquist frequency and fold
// back below limitHz, relative to the fundamental's, in dB.
double aliasDb(const std::vector<float>& samples, double f, double limitHz) {
    double fundamental = amplitudeAt(samples, f), power = 0;
    for (int k = 1; k < 400; k += 2) {
        if (k * f < rate / 2.0) continue;  // a true harmonic
        double folded = std::fmod(k * f, rate);
        if (folded > rate / 2.0) folded = rate - folded;
        if (folded < limitHz) power += std::pow(amplitudeAt(samples, folded), 2);
    }
    return 10 * std::log10(power / (fundamental * fundamental));
}

// A 2200 Hz square has harmonics above 24 kHz that fold back into the band; a naive square
// leaves them at 1/k of the fundamental: -15 dB in all below 16 kHz, -13 dB in all.
TEST(SpeakerSynth, ASquareAtTwentyTwoHundredHertzHardlyAliases) {
    const double f = 1193182.0 / (1193182 / 2200);
    auto tone = [](bool filtered) {
        std::vector<float> samples = play({{0, 2200}}, frameOf(0) + static_cast<std::size_t>(rate) / 2, 480, filtered);
        samples.erase(samples.begin(), samples.begin() + static_cast<long>(frameOf(0) + 1));
        return samples;
    };
    EXPECT_LT(aliasDb(tone(false), f, 16000), -35) << "where it can be heard";
    EXPECT_LT(aliasDb(tone(true), f, rate / 2.0), -33) << "what the speaker plays";
}

TEST(SpeakerSynth, TheSpeakersFilterSoftensTheEdgesAndRestsAtZero) {
    std::vector<SpeakerChange> tone = {{0, 1000}, {500, 0}};
    std::size_t frames = frameOf(700);
    std::vector<float> bare = play(tone, frames), filtered = play(tone, frames, 480, true);
    std::size_t first = frameOf(100), end = first + 300 * framesPerMs;  // 300 ms of steady tone
    EXPECT_NEAR(rms(filtered, first, end), rms(bare, first, end), 0.15 * rms(bare, first, end));
    auto steepest = [&](const std::vector<float>& s) {
        double largest = 0;
        for (std::size_t i = first + 1; i < end; ++i) largest = std::max(largest, double(std::abs(s[i] - s[i - 1])));
        return largest;
    };
    EXPECT_LT(steepest(filtered), 0.6 * steepest(bare));
    EXPECT_TRUE(silentFrom(filtered, frameOf(600), frames)) << "100 ms after the stop it rests at zero";
}

// A small speaker passes no DC: a square too low for it to hold (18 Hz, half cycles of 27 ms)
// comes out as a click at each edge that dies away before the next.
TEST(SpeakerSynth, TheSpeakersFilterPassesNoDc) {
    std::vector<float> samples = play({{0, 18}}, frameOf(0) + static_cast<std::size_t>(rate), 480, true);
    std::size_t halfCycle = static_cast<std::size_t>(rate / 18.2065 / 2);
    std::size_t edge = frameOf(0) + 10 * halfCycle;
    float atEdge = 0, late = 0;
    for (std::size_t i = edge; i < edge + 48; ++i) atEdge = std::max(atEdge, std::abs(samples[i]));
    for (std::size_t i = edge + halfCycle / 2; i < edge + halfCycle - 48; ++i) late = std::max(late, std::abs(samples[i]));
    EXPECT_GT(atEdge, 0.2f);
    EXPECT_LT(late, 0.1f * atEdge);
}

// A stop stamped ahead (a beep) is replaced by a change the game makes before it.
TEST(SpeakerSynth, AChangeReplacesAStopStampedAfterIt) {
    std::vector<Burst> beep = findBursts(play({{0, 800}, {150, 0}}, frameOf(400)), 48);
    ASSERT_EQ(beep.size(), 1u);
    EXPECT_EQ(beep[0].end - beep[0].first, 150u * framesPerMs + 1);

    std::vector<float> samples = play({{0, 800}, {150, 0}, {20, 1000}, {300, 0}}, frameOf(400));
    std::vector<Burst> joined = findBursts(samples, 48);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].first, frameOf(0));
    EXPECT_EQ(joined[0].end, frameOf(300) + 1);
    EXPECT_NEAR(hzOf(samples, frameOf(30), frameOf(290)), 1000.15, 0.5);
}

// The device runs 2 % slow. Within a sound the steps keep their exact lengths; a sound after a
// rest is anchored anew, so it comes as soon after its time as the first one did.
TEST(SpeakerSynth, TheLatencyStaysTheSameWhileTheDeviceClockDrifts) {
    Device device(false, 480, 1.02);
    std::vector<double> latencies;
    for (std::uint32_t start : {1000u, 11000u}) {
        device.renderUntilWall(start);
        std::size_t before = device.samples.size();
        for (std::uint32_t click = 0; click < 3; ++click) {
            device.renderUntilWall(start + 105 * click);
            device.post(start + 105 * click, 1000);
            device.renderUntilWall(start + 105 * click + 5);
            device.post(start + 105 * click + 5, 0);
        }
        device.renderUntilWall(start + 400);
        std::vector<float> sound(device.samples.begin() + static_cast<long>(before), device.samples.end());
        std::vector<Burst> clicks = findBursts(sound, 48);
        ASSERT_EQ(clicks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(clicks[i].end - clicks[i].first, 5u * framesPerMs + 1);
            if (i > 0) {
                EXPECT_EQ(clicks[i].first - clicks[i - 1].first, 105u * framesPerMs);
            }
        }
        double writtenAt = static_cast<double>(before + clicks[0].first) * 1000.0 / rate * 1.02;
        latencies.push_back(writtenAt - start);
    }
    EXPECT_GT(latencies[0], 10.0);
    EXPECT_LT(latencies[0], 40.0);
    EXPECT_NEAR(latencies[1], latencies[0], 2.0) << "without a new anchor it would be 200 ms later";
}

TEST(SpeakerSynth, AChangeFoundLateIsPlayedAtTheStartOfTheBlock) {
    Device device;
    device.post(0, 1000);
    device.renderFrames(200 * framesPerMs);
    device.post(100, 0);  // its place on the timeline is already rendered
    std::size_t late = device.samples.size();
    device.renderFrames(100 * framesPerMs);
    EXPECT_NE(device.samples[late - 1], 0.0f) << "the tone sounded until then";
    EXPECT_NE(device.samples[late], 0.0f) << "the half step";
    EXPECT_TRUE(silentFrom(device.samples, late + 1, device.samples.size()));
}

// Clicks at 2000 and 2105 ms posted while the device was closed, then the device opens: in time
// for the first, a little late (it sounds at once, shortened) or too late for it (it is lost).
// Whatever the first did, the second lands on its own frame: a late start shifts nothing after it.
TEST(SpeakerSynth, ADeviceOpenedLateShiftsNothingAfterTheFirstChange) {
    struct Case {
        double openedAtMs;
        std::vector<std::pair<double, double>> burstsMs;  // from the opening: first and last sample
    };
    const Case cases[] = {
        {1990, {{35, 40}, {140, 145}}},
        {2027, {{0, 3}, {103, 108}}},
        {2040, {{90, 95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openedAtMs);
        Device device;
        device.renderUntilWall(1000);
        device.post(1000, 1000);
        device.post(1005, 0);
        device.renderUntilWall(1200);
        for (std::uint32_t click : {2000u, 2105u}) {
            device.post(click, 1000);
            device.post(click + 5, 0);
        }
        device.reopen(c.openedAtMs);
        device.renderFrames(200 * framesPerMs);
        std::vector<Burst> bursts = findBursts(device.samples, 48);
        ASSERT_EQ(bursts.size(), c.burstsMs.size());
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            EXPECT_EQ(bursts[i].first, static_cast<std::size_t>(c.burstsMs[i].first * framesPerMs)) << i;
            EXPECT_EQ(bursts[i].end - 1, static_cast<std::size_t>(c.burstsMs[i].second * framesPerMs)) << i;
        }
    }
}

// Thousands of changes posted while the callback does not run: the newest survives.
TEST(SpeakerSynth, AFullQueueKeepsTheNewestChange) {
    struct Case {
        std::uint16_t last;
        double sounds;
    };
    for (Case c : {Case{0, 0}, Case{1500, 1500.858}}) {
        SCOPED_TRACE(c.last);
        Device device;
        for (std::uint32_t step = 0; step < 5000; ++step) device.post(step, static_cast<std::uint16_t>(200 + step % 1000));
        device.post(5000, c.last);
        device.renderFrames(frameOf(6000));
        std::size_t tail = frameOf(5500);
        if (c.last == 0) {
            EXPECT_TRUE(silentFrom(device.samples, tail, device.samples.size()));
        } else {
            EXPECT_NEAR(hzOf(device.samples, tail, device.samples.size()), c.sounds, 0.5);
        }
    }
}

}  // namespace
