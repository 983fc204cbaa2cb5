// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/key_sequences.h"

#include "hosts/terminal/terminfo.h"

#include <string>
#include <vector>

namespace {

// Maps whole escape sequences to PC keys by exact comparison. registerKeySequences asks terminfo
// for the sequence behind each capability name and stores the answers; findKeySequence searches
// those, then the built-in table, so the terminal's own entry wins where both know a sequence.
// Until registration the built-in table answers alone. Cutting the input into sequences and taking
// off modifiers is left to the caller.
struct KeySequence {
    std::string_view sequence;
    KeyEvent key;
};

constexpr KeyEvent fKey(int n) { return {functionKey(n)}; }
// The third value of backTab is its shift flag, so Shift+Tab arrives with the modifier already
// set.
constexpr KeyEvent up{PcKey::up}, down{PcKey::down}, left{PcKey::left}, right{PcKey::right}, home{PcKey::home},
    end{PcKey::end}, pageUp{PcKey::pageUp}, pageDown{PcKey::pageDown}, insert{PcKey::insert}, del{PcKey::del},
    centre{PcKey::keypadCentre}, enter{PcKey::enter}, backTab{PcKey::tabKey, 0, true};

// One key may have several forms: up is both CSI A and SS3 A. The decoding of modifiers builds on
// these rows too: for CSI 1;2P it looks up CSI P, which is not here, then SS3 P, which is F1.
constexpr KeySequence commonSequences[] = {
    // xterm (SS3 and CSI forms), screen, tmux
    // clang-format off
    {"\033OP", fKey(1)}, {"\033OQ", fKey(2)}, {"\033OR", fKey(3)}, {"\033OS", fKey(4)},
    {"\033[15~", fKey(5)}, {"\033[17~", fKey(6)}, {"\033[18~", fKey(7)},
    {"\033[19~", fKey(8)}, {"\033[20~", fKey(9)}, {"\033[21~", fKey(10)},
    {"\033[23~", fKey(11)}, {"\033[24~", fKey(12)},
    {"\033[A", up}, {"\033[B", down}, {"\033[C", right}, {"\033[D", left},
    {"\033OA", up}, {"\033OB", down}, {"\033OC", right}, {"\033OD", left},
    {"\033[H", home}, {"\033[F", end}, {"\033OH", home}, {"\033OF", end},
    {"\033[2~", insert}, {"\033[3~", del}, {"\033[5~", pageUp}, {"\033[6~", pageDown},
    {"\033[E", centre}, {"\033OE", centre}, {"\033[Z", backTab},
    // rxvt and the VT220 family
    {"\033[11~", fKey(1)}, {"\033[12~", fKey(2)}, {"\033[13~", fKey(3)},
    {"\033[14~", fKey(4)}, {"\033[1~", home}, {"\033[4~", end}, {"\033[7~", home}, {"\033[8~", end},
    // the Linux console
    {"\033[[A", fKey(1)}, {"\033[[B", fKey(2)}, {"\033[[C", fKey(3)},
    {"\033[[D", fKey(4)}, {"\033[[E", fKey(5)}, {"\033[G", centre},
    // the keypad in application mode, as the PC's keypad without Num Lock
    {"\033Ow", home}, {"\033Ox", up}, {"\033Oy", pageUp}, {"\033Ot", left}, {"\033Ou", centre},
    {"\033Ov", right}, {"\033Oq", end}, {"\033Or", down}, {"\033Os", pageDown}, {"\033Op", insert},
    {"\033On", del}, {"\033OM", enter}, {"\033Ok", {PcKey::keypadPlus}}, {"\033Om", {PcKey::keypadMinus}},
    {"\033Oj", {PcKey::keypadStar}}, {"\033Oo", {PcKey::keypadSlash}},
};

struct Capability {
    const char* name;
    KeyEvent key;
};

// When a terminal gives two capabilities the same sequence, the earlier row decides, as the lookup
// stops at the first match.
constexpr Capability keyCapabilities[] = {
    {"kf1", fKey(1)},  {"kf2", fKey(2)},   {"kf3", fKey(3)},   {"kf4", fKey(4)},
    {"kf5", fKey(5)},  {"kf6", fKey(6)},   {"kf7", fKey(7)},   {"kf8", fKey(8)},
    {"kf9", fKey(9)},  {"kf10", fKey(10)}, {"kf11", fKey(11)}, {"kf12", fKey(12)},
    {"kcuu1", up},            {"kcud1", down},           {"kcub1", left},           {"kcuf1", right},
    {"khome", home},          {"kend", end},             {"kpp", pageUp},           {"knp", pageDown},
    {"kich1", insert},        {"kdch1", del},            {"ka1", home},             {"ka3", pageUp},
    {"kb2", centre},          {"kc1", end},              {"kc3", pageDown},         {"kcbt", backTab},
    {"kent", enter},
    // clang-format on
};

// Owns its text, unlike KeySequence, whose views point at literals: the string read from terminfo
// is a local of the registering loop.
struct LearnedSequence {
    std::string sequence;
    KeyEvent key;
};

std::vector<LearnedSequence> terminalSequences;

}  // namespace

KeyEvent findKeySequence(std::string_view sequence) {
    for (const LearnedSequence& known : terminalSequences) {
        if (known.sequence == sequence) return known.key;
    }
    for (const KeySequence& known : commonSequences) {
        if (known.sequence == sequence) return known.key;
    }
    return {};
}

void registerKeySequences() {
    // Starting empty keeps a repeated call from leaving stale or duplicate entries.
    terminalSequences.clear();
    for (const Capability& capability : keyCapabilities) {
        std::string sequence = terminfoString(capability.name);
        // The decoder asks only about sequences that begin with Esc, so a key sent as a plain byte
        // could not be found here.
        if (sequence.empty() || sequence[0] != '\033') continue;
        terminalSequences.push_back({sequence, capability.key});
    }
}
