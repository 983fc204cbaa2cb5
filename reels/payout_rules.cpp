// SPDX-License-Identifier: GPL-2.0-or-later
// The payout of a round: the reels' combination tested against the 49 payout rules, in order,
// the winnings added to the purse and the paying line's code kept in `outcome`.
#include "reels/payout_rules.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game_state.h"
#include "reels/effects.h"

namespace {

// What a test compares: a reel, the symbol "$", or the family's symbol k ("$" for 0, else the
// character of code k).
enum class Operand : std::uint8_t { reel1, reel2, reel3, dollar, symbolK };

struct Test {
    Operand left;
    bool equal;  // false: the two must differ
    Operand right;
};

constexpr Test same(Operand left, Operand right) { return {left, true, right}; }
constexpr Test differ(Operand left, Operand right) { return {left, false, right}; }

struct RuleTests {
    std::uint8_t count;
    Test tests[5];
};

// Rules that share their tests but for the symbol k: the templates are tested for each k from
// firstK to lastK in turn, all templates of one k before the next. A rule that holds pays
// bet × (multiplier − multiplierDropPerK × k) / divisor and sets code codeBase + k.
struct RuleFamily {
    std::uint8_t firstK, lastK;
    std::int16_t codeBase;
    std::int32_t multiplier, multiplierDropPerK, divisor;
    bool playsSiren;  // three of a kind: effect 3 when sound is on
    std::uint8_t templateCount;
    RuleTests templates[3];
};

constexpr Operand r1 = Operand::reel1, r2 = Operand::reel2, r3 = Operand::reel3;
constexpr Operand dollar = Operand::dollar, k = Operand::symbolK;

constexpr RuleFamily ruleFamilies[] = {
    // clang-format off
    // Rules 1-7: three of a kind, "$" then glyphs 1-6: bet × 10, then bet × (10 − k); code k.
    {.firstK = 0, .lastK = 6, .codeBase = 0, .multiplier = 10, .multiplierDropPerK = 1, .divisor = 1,
     .playsSiren = true, .templateCount = 1,
     .templates = {{3, {same(r1, r2), same(r1, r3), same(r1, k)}}}},
    // Rules 8-10: one "$", the other two different: bet; code 20.
    {.firstK = 0, .lastK = 0, .codeBase = 20, .multiplier = 1, .multiplierDropPerK = 0, .divisor = 1,
     .playsSiren = false, .templateCount = 3,
     .templates = {{4, {same(r1, dollar), differ(r2, dollar), differ(r3, dollar), differ(r2, r3)}},
                   {4, {differ(r1, dollar), same(r2, dollar), differ(r3, dollar), differ(r1, r3)}},
                   {4, {differ(r1, dollar), differ(r2, dollar), same(r3, dollar), differ(r1, r2)}}}},
    // Rules 11-13: two "$": bet × 3; code 10.
    {.firstK = 0, .lastK = 0, .codeBase = 10, .multiplier = 3, .multiplierDropPerK = 0, .divisor = 1,
     .playsSiren = false, .templateCount = 3,
     .templates = {{3, {differ(r1, dollar), same(r2, dollar), same(r3, dollar)}},
                   {3, {same(r1, dollar), differ(r2, dollar), same(r3, dollar)}},
                   {3, {same(r1, dollar), same(r2, dollar), differ(r3, dollar)}}}},
    // Rules 14-31: one "$" and a pair of glyph k, k = 1-6: bet × 2; code 20 + k.
    {.firstK = 1, .lastK = 6, .codeBase = 20, .multiplier = 2, .multiplierDropPerK = 0, .divisor = 1,
     .playsSiren = false, .templateCount = 3,
     .templates = {{5, {same(r1, dollar), differ(r2, dollar), differ(r3, dollar), same(r2, k), same(r3, k)}},
                   {5, {differ(r1, dollar), same(r2, dollar), differ(r3, dollar), same(r1, k), same(r3, k)}},
                   {5, {differ(r1, dollar), differ(r2, dollar), same(r3, dollar), same(r1, k), same(r2, k)}}}},
    // Rules 32-49: a pair of glyph k without "$", k = 1-6: bet div 2; code 10 + k.
    {.firstK = 1, .lastK = 6, .codeBase = 10, .multiplier = 1, .multiplierDropPerK = 0, .divisor = 2,
     .playsSiren = false, .templateCount = 3,
     .templates = {{4, {differ(r1, k), same(r2, k), same(r3, k), differ(r1, dollar)}},
                   {4, {same(r1, k), same(r2, k), differ(r3, k), differ(r3, dollar)}},
                   {4, {same(r1, k), differ(r2, k), same(r3, k), differ(r2, dollar)}}}},
    // clang-format on
};

constexpr int ruleCount() {
    int count = 0;
    for (const RuleFamily& family : ruleFamilies) count += (family.lastK - family.firstK + 1) * family.templateCount;
    return count;
}
static_assert(ruleCount() == 49);

constexpr std::string_view symbolTexts[7] = {"$", "\x01", "\x02", "\x03", "\x04", "\x05", "\x06"};

std::string_view valueOf(Operand operand, std::uint8_t symbol) {
    switch (operand) {
    case Operand::reel1: return gameState.reel1.view();
    case Operand::reel2: return gameState.reel2.view();
    case Operand::reel3: return gameState.reel3.view();
    case Operand::dollar: return symbolTexts[0];
    case Operand::symbolK: return symbolTexts[symbol];
    }
    return {};
}

bool holds(const RuleTests& rule, std::uint8_t symbol) {
    for (int i = 0; i < rule.count; ++i) {
        const Test& test = rule.tests[i];
        if ((valueOf(test.left, symbol) == valueOf(test.right, symbol)) != test.equal) return false;
    }
    return true;
}

// The purse saturates at the 32-bit limits instead of wrapping round: a win never shows as a loss.
std::int32_t addToPurse(std::int32_t purse, std::int64_t payout) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{purse} + payout, INT32_MIN, INT32_MAX));
}

void pay(const RuleFamily& family, std::uint8_t symbol) {
    std::int64_t multiplier = family.multiplier - family.multiplierDropPerK * symbol;
    gameState.money = addToPurse(gameState.money, std::int64_t{gameState.bet} * multiplier / family.divisor);
    gameState.outcome = static_cast<std::int16_t>(family.codeBase + symbol);
    if (family.playsSiren && gameState.soundEnabled == 1) playEffect(3);
}

}  // namespace

// Every rule is tested; with the seven reel symbols at most one holds.
void scoreReels() {
    for (const RuleFamily& family : ruleFamilies) {
        for (std::uint8_t symbol = family.firstK; symbol <= family.lastK; ++symbol) {
            for (int i = 0; i < family.templateCount; ++i) {
                if (holds(family.templates[i], symbol)) pay(family, symbol);
            }
        }
    }
}
