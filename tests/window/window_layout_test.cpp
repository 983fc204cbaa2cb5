// SPDX-License-Identifier: GPL-2.0-or-later
// Where the text screen goes: the window's size at start and the letterbox, with the 8-dot screen
// wherever 720 pixels do not fit.
#include <gtest/gtest.h>

#include <ostream>

#include "hosts/window/window_layout.h"

bool operator==(const Frame& a, const Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.cellWidth == b.cellWidth;
}
std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << f.width << " x " << f.height << " at " << f.x << "," << f.y << " in " << f.cellWidth << "-dot cells";
}

namespace {

struct Case {
    int width, height;
    Frame frame;
};

TEST(WindowLayout, StartsAtTheLargestWholeScaleTheDesktopHoldsUpToThree) {
    Case cases[] = {
        {1024, 768, {0, 0, 720, 400, 9}},   {1440, 800, {0, 0, 1440, 800, 9}},  {1600, 900, {0, 0, 1440, 800, 9}},
        {1920, 1050, {0, 0, 1440, 800, 9}}, {2160, 1200, {0, 0, 2160, 1200, 9}}, {3840, 2160, {0, 0, 2160, 1200, 9}},
        {1439, 2000, {0, 0, 720, 400, 9}},  {720, 400, {0, 0, 720, 400, 9}},
        {640, 480, {0, 0, 640, 400, 8}},    // a 640 x 480 desktop: the 8-dot screen, whole
        {719, 1000, {0, 0, 640, 400, 8}},   {800, 399, {0, 0, 638, 398, 8}},  // not even 640 x 400: shrunk to fit
    };
    for (const Case& c : cases) EXPECT_EQ(startFrame(c.width, c.height), c.frame) << c.width << "x" << c.height;
}

TEST(WindowLayout, TheScreenIsCentredAtTheLargestScaleThatFits) {
    Case cases[] = {
        {720, 400, {0, 0, 720, 400, 9}},
        {1000, 500, {140, 50, 720, 400, 9}},
        {1920, 1080, {240, 140, 1440, 800, 9}},  // full screen on a 1080p desktop: scale 2
        {2560, 1440, {200, 120, 2160, 1200, 9}},
        {3840, 2400, {120, 200, 3600, 2000, 9}},  // no cap of 3 in full screen
        {3000, 800, {780, 0, 1440, 800, 9}},     // the height decides
        {640, 480, {0, 40, 640, 400, 8}},        // full screen on a 640 x 480 desktop
        {700, 390, {38, 0, 624, 390, 8}},        // smaller than 640 x 400: all of it, shrunk
        {320, 200, {0, 0, 320, 200, 8}},
        {0, 0, {0, 0, 0, 0, 8}},                 // a window with no area yet draws nothing
    };
    for (const Case& c : cases) EXPECT_EQ(letterboxedFrame(c.width, c.height), c.frame) << c.width << "x" << c.height;
}

}  // namespace
