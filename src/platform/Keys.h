#pragma once

#include <string>

// Keys are named by the virtual-key codes of the original platform, so the
// input object's key map keeps its numbers. Both back ends translate their
// own key events into these codes.
namespace vk {
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Pause = 0x13;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21;
constexpr int Next = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30; // '0'..'9' are 0x30..0x39
constexpr int LetterA = 0x41; // 'A'..'Z' are 0x41..0x5A
constexpr int Numpad0 = 0x60; // keypad digits are 0x60..0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70; // F1..F12 are 0x70..0x7B
constexpr int F4 = 0x73;
constexpr int F5 = 0x74;
constexpr int F9 = 0x78;
constexpr int F10 = 0x79;
constexpr int F12 = 0x7B;
constexpr int Count = 256;
} // namespace vk

// The key named as SDL names it ("Down", "Z", "Return", "Left Shift", "Keypad 2"),
// or 0 when the name is unknown. Letter case of the name does not matter.
int VirtualKeyFromName(const std::string& name);
