// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(); }
};

}  // namespace

TEST_F(KeyboardTest, ExtendedKeyArrivesAsZeroThenItsScanCode) {
    scriptFunctionKey(1);
    scriptKey('a');
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), 0);
    EXPECT_TRUE(keyPressed());  // the second half is still waiting
    EXPECT_EQ(readKey(), 59);
    EXPECT_EQ(readKey(), 'a');
}

TEST_F(KeyboardTest, PollingAnEmptyBufferReturnsFalseWithoutTakingTheKey) {
    scriptKeyAt(1000, 'k');
    while (!keyPressed()) {
    }
    EXPECT_GE(hostNow(), 1000u);
    EXPECT_EQ(readKey(), 'k');
}

TEST_F(KeyboardTest, ReadKeyWaitsForTheNextKey) {
    scriptKeyAt(5000, 'x');
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(hostNow(), 5000u);
}

TEST_F(KeyboardTest, TheBufferIsBoundedAndKeepsTheFirstKeys) {
    for (int i = 0; i < keyboardBufferSize; ++i) EXPECT_TRUE(keyboardPush('a' + i % 26, 0));
    EXPECT_FALSE(keyboardPush('!', 0));
    for (int i = 0; i < keyboardBufferSize; ++i) EXPECT_EQ(readKey(), 'a' + i % 26);
    EXPECT_FALSE(keyboardHasKey());
}

TEST_F(KeyboardTest, CtrlBreakEndsTheProgramWithCaretCAndCode255) {
    auto pollThenRead = [] {
        while (!keyPressed()) {
        }
        readKey();
    };
    for (auto part : {+[] { readKey(); }, +[] { keyboardSignalBreak(); writeChar('a'); }, +pollThenRead}) {
        resetPlatform();
        scriptBreak();
        ProgramExit exit = runProgram(part);
        EXPECT_EQ(exit.code, 255);
        EXPECT_EQ(exit.finalText, "^C\r\n");
    }
}

// A host's key event goes in as the PC's key, as Ctrl-Break, or not at all.
TEST_F(KeyboardTest, APressedKeyEventGoesInAsThePcsKeyOrCtrlBreak) {
    EXPECT_TRUE(pressKey({PcKey::f1, 0, true}));
    EXPECT_TRUE(pressKey(typedKey(U'ж')));
    EXPECT_FALSE(pressKey({PcKey::up, 0, false, true}));  // Ctrl+Up: nothing on a PC
    EXPECT_FALSE(pressKey(typedKey(U'€')));
    EXPECT_EQ(readKey(), 0);
    EXPECT_EQ(readKey(), 84);
    EXPECT_EQ(readKey(), 0xA6);
    EXPECT_FALSE(keyboardHasKey());
    EXPECT_FALSE(breakPending());
    EXPECT_TRUE(pressKey({PcKey::c, 0, false, true}));
    EXPECT_TRUE(breakPending());
    EXPECT_FALSE(keyboardHasKey());
}

TEST_F(KeyboardTest, AnExhaustedScriptEndsTheRun) {
    ProgramExit exit = runProgram([] { readKey(); });
    EXPECT_TRUE(exit.scriptExhausted);
}

// What any host's key mapping gives for a typed or pasted character.
TEST(TypedCharacter, GlyphsOfActedOnControlsAreDroppedOtherGlyphsAreTheirCodes) {
    struct Case {
        char32_t typed;
        int code;
    };
    const Case cases[] = {
        {U'A', 'A'}, {U'Я', 0x9F}, {U'╬', 0xCE}, {U'\u00A0', 0xFF},
        {U'☺', 1},   {U'♫', 14},   {U'↑', 24},             // glyphs of controls nothing acts on
        {U'•', -1},  {U'◘', -1},   {U'○', -1}, {U'◙', -1},  // bell, Backspace, Tab, line feed
        {U'♪', -1},  {U'→', -1},   {U'←', -1},             // Enter, Ctrl-Z, Esc
        {U'€', -1},  {U'\r', -1},  {U'\x1B', -1},          // none in the code page; control characters
    };
    for (const Case& c : cases) EXPECT_EQ(typedCharacterCode(c.typed), c.code) << static_cast<std::uint32_t>(c.typed);
}
