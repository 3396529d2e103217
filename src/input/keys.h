// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys the cube answers to, as the view hands them over: the digits of the main row and of
// the keypad turn slices (5 also switches the key layout), the letters of the nine slices turn
// them as cubers name them (with Shift the other way), the arrows turn the view, and Enter
// resets it. The view maps its toolkit's keys to these.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tesseron {

enum class Key : std::uint8_t {
    Other, // a key the cube does not answer to
    Enter,
    Left,
    Up,
    Right,
    Down,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Pad1,
    Pad2,
    Pad3,
    Pad4,
    Pad5,
    Pad6,
    Pad7,
    Pad8,
    Pad9,
    // U R F D L B M E S, and the same with Shift.
    LetterU,
    LetterR,
    LetterF,
    LetterD,
    LetterL,
    LetterB,
    LetterM,
    LetterE,
    LetterS,
    ShiftU,
    ShiftR,
    ShiftF,
    ShiftD,
    ShiftL,
    ShiftB,
    ShiftM,
    ShiftE,
    ShiftS,
};

// The letters of the slice keys, in the order of their keys.
constexpr std::string_view SliceLetters = "URFDLBMES";

// The main row's key of digit 1..9, and the keypad's.
constexpr Key DigitKey(int digit) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + digit - 1);
}
constexpr Key PadKey(int digit) {
    return static_cast<Key>(static_cast<int>(Key::Pad1) + digit - 1);
}

// The digit 1..9 of a key of either row, or 0 for any other key.
constexpr int DigitOfKey(Key key) {
    if (key >= Key::Digit1 && key <= Key::Digit9)
        return static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1;
    if (key >= Key::Pad1 && key <= Key::Pad9)
        return static_cast<int>(key) - static_cast<int>(Key::Pad1) + 1;
    return 0;
}

constexpr bool IsArrowKey(Key key) { return key >= Key::Left && key <= Key::Down; }

// The key of an upper-case slice letter, with Shift or without; Key::Other for any other
// character.
constexpr Key LetterKey(char letter, bool shift) {
    const std::size_t at = SliceLetters.find(letter);
    if (at == std::string_view::npos) return Key::Other;
    const int first = static_cast<int>(shift ? Key::ShiftU : Key::LetterU);
    return static_cast<Key>(first + static_cast<int>(at));
}

constexpr bool IsLetterKey(Key key) { return key >= Key::LetterU && key <= Key::ShiftS; }
constexpr bool IsShiftedLetterKey(Key key) { return key >= Key::ShiftU && key <= Key::ShiftS; }

// The slice letter of a letter key, or 0 for any other key.
constexpr char LetterOfKey(Key key) {
    if (!IsLetterKey(key)) return 0;
    const int first = static_cast<int>(IsShiftedLetterKey(key) ? Key::ShiftU : Key::LetterU);
    return SliceLetters[static_cast<std::size_t>(static_cast<int>(key) - first)];
}

} // namespace tesseron
