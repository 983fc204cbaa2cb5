// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replay_speed.h"

namespace {

constexpr double slowestSpeed = 0.1, fastestSpeed = 100;

}  // namespace

// Read digit by digit: the C library's readers follow the locale's decimal mark, and the page's
// C++ library has no std::from_chars for floating point.
std::optional<double> parseReplaySpeed(std::string_view text) {
    if (text == "max") return replayAsFastAsPossible;
    double speed = 0, place = 1;
    bool digits = false, point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (point) {
            place /= 10;
            speed += (c - '0') * place;
        } else {
            speed = speed * 10 + (c - '0');
        }
    }
    if (!digits || !(speed >= slowestSpeed && speed <= fastestSpeed)) return std::nullopt;
    return speed;
}
