#include "platform/window/window_keys.h"

#include "platform/cp866.h"

namespace {

WindowKey plain(std::uint8_t character, std::uint8_t scanCode) { return {WindowKey::Kind::key, character, scanCode}; }
WindowKey extended(std::uint8_t scanCode) { return {WindowKey::Kind::key, 0, scanCode}; }

// The PC's scan codes of the letters A-Z, in alphabetical order (SDL numbers them so).
constexpr std::uint8_t letterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct KeyScan {
    SDL_Keycode key;
    std::uint8_t scanCode;
};

constexpr KeyScan cursorKeys[] = {
    {SDLK_UP, 72},   {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79},  {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
};

// F1-F10 give 59-68; with Shift, Ctrl or Alt the PC gives the rows that follow.
WindowKey functionKey(int n, Uint16 modifiers) {
    int base = (modifiers & KMOD_LALT) != 0 ? 104 : (modifiers & KMOD_CTRL) != 0 ? 94 : (modifiers & KMOD_SHIFT) != 0 ? 84 : 59;
    return extended(static_cast<std::uint8_t>(base + n - 1));
}

bool isLetter(SDL_Scancode place) { return place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z; }

// Alt with a letter, a digit, "-" or "=": 0 and the key's code for Alt.
WindowKey altKey(SDL_Scancode place) {
    if (isLetter(place)) return extended(letterScanCodes[place - SDL_SCANCODE_A]);
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0) return extended(static_cast<std::uint8_t>(120 + place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_MINUS) return extended(130);
    if (place == SDL_SCANCODE_EQUALS) return extended(131);
    return {};
}

// Ctrl with a letter: its control code, 1 for A to 26 for Z; Ctrl-C is Ctrl-Break.
WindowKey ctrlKey(SDL_Scancode place) {
    if (place == SDL_SCANCODE_C) return {WindowKey::Kind::ctrlBreak};
    if (isLetter(place)) {
        int letter = place - SDL_SCANCODE_A;
        return plain(static_cast<std::uint8_t>(letter + 1), letterScanCodes[letter]);
    }
    return {};
}

WindowKey keyOfItsOwn(SDL_Keycode key, Uint16 modifiers) {
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return plain(13, 28);
    case SDLK_BACKSPACE:
        return plain(8, 14);
    case SDLK_ESCAPE:
        return plain(27, 1);
    case SDLK_TAB:
        return shift ? extended(15) : plain(9, 15);
    case SDLK_F12:
        return extended(134);
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return functionKey(key - SDLK_F1 + 1, modifiers);
    for (const KeyScan& cursor : cursorKeys) {
        if (cursor.key == key) return extended(cursor.scanCode);
    }
    return {};
}

// The glyphs that code page 866 shows for the codes the game and the console act on (bell,
// Backspace, Tab, line feed, Enter, Ctrl-Z, Esc): typed as characters, they are dropped like a
// character the PC lacks, so that a typed "♪" never presses Enter nor a "←" Esc.
bool isControlGlyph(int code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 || code == 27;
}

}  // namespace

WindowKey decodeKeyPress(const SDL_Keysym& key) {
    bool alt = (key.mod & KMOD_LALT) != 0;  // the right Alt is AltGr on many layouts: it types
    bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)))
        return {WindowKey::Kind::toggleFullScreen};
    if (ctrl && key.scancode == SDL_SCANCODE_PAUSE) return {WindowKey::Kind::ctrlBreak};
    WindowKey own = keyOfItsOwn(key.sym, key.mod);
    if (own.kind != WindowKey::Kind::none) return own;
    if (alt) return altKey(key.scancode);
    if (ctrl) return ctrlKey(key.scancode);
    return {};
}

std::string typedCodes(std::string_view utf8) {
    std::string codes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        int code = unicodeToCp866(decodeUtf8(utf8, pos));
        if (code >= 0 && !isControlGlyph(code)) codes.push_back(static_cast<char>(code));
    }
    return codes;
}
