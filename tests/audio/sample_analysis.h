// SPDX-License-Identifier: GPL-2.0-or-later
// Reading rendered speaker samples back: the sounds in them (runs of non-zero samples) and a
// stretch's frequency from its zero crossings.
#pragma once

#include <cstddef>
#include <vector>

struct Burst {
    std::size_t first = 0;  // the first non-zero sample
    std::size_t end = 0;    // one past the last non-zero sample
};

// The sounds: runs of non-zero samples separated by at least minimumGap zero samples.
inline std::vector<Burst> findBursts(const std::vector<float>& samples, std::size_t minimumGap) {
    std::vector<Burst> bursts;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (bursts.empty() || i - bursts.back().end >= minimumGap) {
            bursts.push_back({i, i + 1});
        } else {
            bursts.back().end = i + 1;
        }
    }
    return bursts;
}

// The frequency of samples[first, end) in cycles per sample, from the first to the last sign
// change (placed between its two samples by linear interpolation); 0 with fewer than three.
inline double cyclesPerSample(const std::vector<float>& samples, std::size_t first, std::size_t end) {
    double firstCrossing = 0, lastCrossing = 0;
    int crossings = 0;
    for (std::size_t i = first + 1; i < end && i < samples.size(); ++i) {
        float a = samples[i - 1], b = samples[i];
        if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
            double at = static_cast<double>(i - 1) + a / (a - b);
            if (crossings++ == 0) firstCrossing = at;
            lastCrossing = at;
        }
    }
    if (crossings < 3) return 0;
    return (crossings - 1) / (2 * (lastCrossing - firstCrossing));
}
