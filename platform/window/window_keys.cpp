/*
 * Turns one key press into at most one WindowKey by trying groups of keys in a fixed order. The
 * full-screen keys and Ctrl-Break come first, then the keys recognised by keycode, then Alt and
 * last Ctrl with a key recognised by its place. A press that none of them takes comes back as
 * Kind::none. Typed text goes separately through typedCodes, and no function here keeps state
 * between calls.
 */
#include "platform/window/window_keys.h"

#include "platform/keyboard.h"
#include "platform/utf8.h"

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
    {SDLK_UP, scanUp},         {SDLK_DOWN, scanDown},         {SDLK_LEFT, scanLeft},     {SDLK_RIGHT, scanRight},
    {SDLK_HOME, scanHome},     {SDLK_END, scanEnd},           {SDLK_PAGEUP, scanPageUp}, {SDLK_PAGEDOWN, scanPageDown},
    {SDLK_INSERT, scanInsert}, {SDLK_DELETE, scanDelete},
};

// F1-F10 give 59-68; with Shift 84-93, with Ctrl 94-103, with Alt 104-113.
WindowKey functionKey(int n, Uint16 modifiers) {
    // One modifier counts, Alt before Ctrl before Shift: Ctrl+Shift+F3 gives 61 + 35 = 96.
    int shifted = (modifiers & KMOD_LALT) != 0 ? 45 : (modifiers & KMOD_CTRL) != 0 ? 35 : (modifiers & KMOD_SHIFT) != 0 ? 25 : 0;
    return extended(static_cast<std::uint8_t>(functionKeyScanCode(n) + shifted));
}

bool isLetter(SDL_Scancode place) { return place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z; }

// Alt with a letter, a digit, "-" or "=": 0 and the key's code for Alt.
WindowKey altKey(SDL_Scancode place) {
    if (isLetter(place)) return extended(letterScanCodes[place - SDL_SCANCODE_A]);
    // SDL numbers the digit places 1 to 9 and then 0, so 1 gives 120, 9 gives 128 and 0 gives 129.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0) return extended(static_cast<std::uint8_t>(120 + place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_MINUS) return extended(130);
    if (place == SDL_SCANCODE_EQUALS) return extended(131);
    return {};
}

// Ctrl with a letter: its control code, 1 for A to 26 for Z; Ctrl-C is Ctrl-Break.
WindowKey ctrlKey(SDL_Scancode place) {
    // Tested before the letters, or Ctrl-C would come back as character 3.
    if (place == SDL_SCANCODE_C) return {WindowKey::Kind::ctrlBreak};
    if (isLetter(place)) {
        int letter = place - SDL_SCANCODE_A;
        return plain(static_cast<std::uint8_t>(letter + 1), letterScanCodes[letter]);
    }
    return {};
}

// Runs before the Alt and Ctrl lookups, so Ctrl+Enter still gives plain Enter; only Tab and F1-F10
// look at the modifiers.
WindowKey keyOfItsOwn(SDL_Keycode key, Uint16 modifiers) {
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return plain(keyEnter, scanEnter);
    case SDLK_BACKSPACE:
        return plain(keyBackspace, scanBackspace);
    case SDLK_ESCAPE:
        return plain(keyEscape, scanEscape);
    case SDLK_TAB:
        return shift ? extended(scanTab) : plain(keyTab, scanTab);
    case SDLK_F12:
        return extended(scanF12);
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return functionKey(key - SDLK_F1 + 1, modifiers);
    for (const KeyScan& cursor : cursorKeys) {
        if (cursor.key == key) return extended(cursor.scanCode);
    }
    return {};
}

}  // namespace

WindowKey decodeKeyPress(const SDL_Keysym& key) {
    bool alt = (key.mod & KMOD_LALT) != 0;  // the right Alt is AltGr on many layouts: it types
    bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // Must precede keyOfItsOwn, which would take Alt+Enter as a plain Enter.
    if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)))
        return {WindowKey::Kind::toggleFullScreen};
    if (ctrl && key.scancode == SDL_SCANCODE_PAUSE) return {WindowKey::Kind::ctrlBreak};
    WindowKey own = keyOfItsOwn(key.sym, key.mod);
    if (own.kind != WindowKey::Kind::none) return own;
    // With both held Alt wins, and a place altKey does not know gives none instead of falling
    // through to Ctrl.
    if (alt) return altKey(key.scancode);
    if (ctrl) return ctrlKey(key.scancode);
    return {};
}

std::string typedCodes(std::string_view utf8) {
    std::string codes;
    // The loop has no step of its own: it ends only because decodeUtf8 moves pos past what it
    // reads.
    for (std::size_t pos = 0; pos < utf8.size();) {
        int code = typedCharacterCode(decodeUtf8(utf8, pos));
        if (code >= 0) codes.push_back(static_cast<char>(code));
    }
    return codes;
}
