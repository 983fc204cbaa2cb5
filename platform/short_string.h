// SPDX-License-Identifier: GPL-2.0-or-later
// A length-prefixed string of fixed capacity, the game's text type: no heap, value semantics,
// bytes in code page 866. Appending past the capacity drops what does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t Capacity>
struct ShortString {
    static_assert(Capacity > 0 && Capacity <= 255);

    std::uint8_t length = 0;
    char chars[Capacity] = {};

    constexpr ShortString() = default;
    constexpr ShortString(std::string_view text) { assign(text); }

    constexpr void assign(std::string_view text) {
        length = 0;
        for (char c : text) push(c);
    }
    constexpr void push(char c) {
        if (length < Capacity) chars[length++] = c;
    }
    constexpr void push(std::string_view text) {
        for (char c : text) push(c);
    }
    constexpr void popBack() {
        if (length > 0) --length;
    }
    constexpr void clear() { length = 0; }
    constexpr bool empty() const { return length == 0; }
    constexpr std::size_t size() const { return length; }
    constexpr std::string_view view() const { return {chars, length}; }
    constexpr operator std::string_view() const { return view(); }

    friend constexpr bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
};
