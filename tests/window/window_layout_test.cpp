// Where the 720 x 400 screen goes: the starting scale and the letterbox.
#include <gtest/gtest.h>

#include "platform/window/window_layout.h"

namespace {

TEST(WindowLayout, StartsAtTheLargestWholeScaleTheDesktopHoldsUpToThree) {
    struct Case {
        int width, height, scale;
    } cases[] = {{1024, 768, 1}, {1440, 800, 2}, {1600, 900, 2}, {1920, 1050, 2}, {2160, 1200, 3},
                 {3840, 2160, 3}, {1439, 2000, 1}, {640, 480, 1}};
    for (const Case& c : cases) EXPECT_EQ(startScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(WindowLayout, TheScreenIsCentredAtTheLargestWholeScaleThatFits) {
    struct Case {
        int width, height;
        Frame frame;
    } cases[] = {
        {720, 400, {0, 0, 720, 400}},
        {1000, 500, {140, 50, 720, 400}},
        {1920, 1080, {240, 140, 1440, 800}},  // full screen on a 1080p desktop: scale 2
        {2560, 1440, {200, 120, 2160, 1200}},
        {3000, 800, {780, 0, 1440, 800}},     // the height decides
        {700, 390, {-10, -5, 720, 400}},       // smaller than the screen: its middle
    };
    for (const Case& c : cases) {
        Frame frame = letterboxedFrame(c.width, c.height);
        EXPECT_EQ(frame.x, c.frame.x) << c.width << "x" << c.height;
        EXPECT_EQ(frame.y, c.frame.y) << c.width << "x" << c.height;
        EXPECT_EQ(frame.width, c.frame.width) << c.width << "x" << c.height;
        EXPECT_EQ(frame.height, c.frame.height) << c.width << "x" << c.height;
    }
}

}  // namespace
