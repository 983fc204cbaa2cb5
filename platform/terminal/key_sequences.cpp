/*
 * Maps a complete escape sequence to a PC key by exact match. registerKeySequences fills one table
 * from the terminfo entry, and findKeySequence searches it before the fixed table, so the
 * terminal's own definition wins when both hold the same bytes. Until registration has run, only
 * the fixed table answers.
 */
#include "platform/terminal/key_sequences.h"

#include <curses.h>
#include <term.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

struct KeySequence {
    std::string_view sequence;
    PcKey key;
};

// Character 0 marks a key known by its scan code alone. Numbers up to 10 go through
// functionKeyScanCode, 11 gives scanF11 and anything larger gives scanF12, so callers must stay
// within 1 to 12.
constexpr PcKey functionKey(int n) { return {0, n <= 10 ? functionKeyScanCode(n) : n == 11 ? scanF11 : scanF12}; }
constexpr PcKey up{0, scanUp}, down{0, scanDown}, left{0, scanLeft}, right{0, scanRight}, home{0, scanHome},
    end{0, scanEnd}, pageUp{0, scanPageUp}, pageDown{0, scanPageDown}, insert{0, scanInsert}, del{0, scanDelete},
    centre{0, scanKeypadCentre}, backTab{0, scanTab}, enter{keyEnter, scanEnter};

constexpr KeySequence commonSequences[] = {
    // xterm (SS3 and CSI forms), screen, tmux
    {"\033OP", functionKey(1)}, {"\033OQ", functionKey(2)}, {"\033OR", functionKey(3)}, {"\033OS", functionKey(4)},
    {"\033[15~", functionKey(5)}, {"\033[17~", functionKey(6)}, {"\033[18~", functionKey(7)},
    {"\033[19~", functionKey(8)}, {"\033[20~", functionKey(9)}, {"\033[21~", functionKey(10)},
    {"\033[23~", functionKey(11)}, {"\033[24~", functionKey(12)},
    {"\033[A", up}, {"\033[B", down}, {"\033[C", right}, {"\033[D", left},
    {"\033OA", up}, {"\033OB", down}, {"\033OC", right}, {"\033OD", left},
    {"\033[H", home}, {"\033[F", end}, {"\033OH", home}, {"\033OF", end},
    {"\033[2~", insert}, {"\033[3~", del}, {"\033[5~", pageUp}, {"\033[6~", pageDown},
    {"\033[E", centre}, {"\033OE", centre}, {"\033[Z", backTab},
    // rxvt and the VT220 family
    {"\033[11~", functionKey(1)}, {"\033[12~", functionKey(2)}, {"\033[13~", functionKey(3)},
    {"\033[14~", functionKey(4)}, {"\033[1~", home}, {"\033[4~", end}, {"\033[7~", home}, {"\033[8~", end},
    // the Linux console
    {"\033[[A", functionKey(1)}, {"\033[[B", functionKey(2)}, {"\033[[C", functionKey(3)},
    {"\033[[D", functionKey(4)}, {"\033[[E", functionKey(5)}, {"\033[G", centre},
    // the keypad in application mode, as the PC's keypad without Num Lock
    {"\033Ow", home}, {"\033Ox", up}, {"\033Oy", pageUp}, {"\033Ot", left}, {"\033Ou", centre},
    {"\033Ov", right}, {"\033Oq", end}, {"\033Or", down}, {"\033Os", pageDown}, {"\033Op", insert},
    {"\033On", del}, {"\033OM", enter}, {"\033Ok", {'+', scanKeypadPlus}}, {"\033Om", {'-', scanKeypadMinus}},
    {"\033Oj", {'*', scanKeypadStar}}, {"\033Oo", {'/', scanKeypadSlash}},
};

struct Capability {
    const char* name;
    PcKey key;
};

constexpr Capability keyCapabilities[] = {
    {"kf1", functionKey(1)},  {"kf2", functionKey(2)},   {"kf3", functionKey(3)},   {"kf4", functionKey(4)},
    {"kf5", functionKey(5)},  {"kf6", functionKey(6)},   {"kf7", functionKey(7)},   {"kf8", functionKey(8)},
    {"kf9", functionKey(9)},  {"kf10", functionKey(10)}, {"kf11", functionKey(11)}, {"kf12", functionKey(12)},
    {"kcuu1", up},            {"kcud1", down},           {"kcub1", left},           {"kcuf1", right},
    {"khome", home},          {"kend", end},             {"kpp", pageUp},           {"knp", pageDown},
    {"kich1", insert},        {"kdch1", del},            {"ka1", home},             {"ka3", pageUp},
    {"kb2", centre},          {"kc1", end},              {"kc3", pageDown},         {"kcbt", backTab},
    {"kent", enter},
};

// Owns its bytes, unlike KeySequence, whose views point at string literals: the text tigetstr
// returns belongs to the terminfo entry and need not outlive it.
struct LearnedSequence {
    std::string sequence;
    PcKey key;
};

std::vector<LearnedSequence> terminalSequences;

}  // namespace

// The whole sequence must match, so a mere prefix such as Esc [ finds nothing. The result points
// into a table, and a pointer into terminalSequences holds only until registerKeySequences runs
// again.
const PcKey* findKeySequence(std::string_view sequence) {
    for (const LearnedSequence& known : terminalSequences) {
        if (known.sequence == sequence) return &known.key;
    }
    for (const KeySequence& known : commonSequences) {
        if (known.sequence == sequence) return &known.key;
    }
    return nullptr;
}

void registerKeySequences() {
    // Emptied first, so that a second call replaces the entries instead of doubling them.
    terminalSequences.clear();
    for (const Capability& capability : keyCapabilities) {
        const char* sequence = tigetstr(capability.name);
        // tigetstr gives nullptr for a capability the entry lacks and -1 for a name that is not a
        // string capability, so both are ruled out before the first byte is read. Text that does
        // not begin with Esc is no escape sequence and is left out.
        if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || sequence[0] != '\033') continue;
        terminalSequences.push_back({sequence, capability.key});
    }
}
