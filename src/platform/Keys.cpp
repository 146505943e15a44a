/*
 * Turns a written key name into a virtual-key code by trying fixed names, single letters and
 * digits, keypad digits and function keys in that order, with 0 when none fits.
 */
#include "Keys.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 0x7F would give where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const std::pair<const char*, int> kNamedKeys[] = {
    {"return", vk::Return},       {"enter", vk::Return},         {"escape", vk::Escape},
    {"space", vk::Space},         {"backspace", vk::Back},       {"tab", vk::Tab},
    {"left", vk::Left},           {"right", vk::Right},          {"up", vk::Up},
    {"down", vk::Down},           {"insert", vk::Insert},        {"delete", vk::Delete},
    {"home", vk::Home},           {"end", vk::End},              {"pageup", vk::Prior},
    {"pagedown", vk::Next},       {"pause", vk::Pause},          {"left shift", vk::Shift},
    {"right shift", vk::Shift},   {"left ctrl", vk::Control},    {"right ctrl", vk::Control},
    {"left alt", vk::Menu},       {"right alt", vk::Menu},       {"keypad enter", vk::Return},
    {"keypad *", vk::Multiply},   {"keypad +", vk::Add},         {"keypad -", vk::Subtract},
    {"keypad .", vk::Decimal},    {"keypad /", vk::Divide},      {"mouse left", vk::LButton},
    {"mouse right", vk::RButton},
};

} // namespace

int VirtualKeyFromName(const std::string& name) {
    const std::string n = Lower(name);
    for (const auto& [keyName, code] : kNamedKeys)
        if (n == keyName) return code;
    // "z" gives 0x41 + 25 = 0x5A.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return vk::LetterA + (n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return vk::Digit0 + (n[0] - '0');
    // "keypad 7" is eight characters with the digit at index 7, so it gives 0x60 + 7 = 0x67.
    if (n.size() == 8 && n.rfind("keypad ", 0) == 0 && n[7] >= '0' && n[7] <= '9')
        return vk::Numpad0 + (n[7] - '0');
    // A lone "f" has already been taken as a letter. "f12" gives 0x70 + 12 - 1 = 0x7B, while "f0"
    // and "f13" fall through to 0.
    if (n.size() >= 2 && n[0] == 'f') {
        int number = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return 0;
            number = number * 10 + (n[i] - '0');
        }
        if (number >= 1 && number <= 12) return vk::F1 + number - 1;
    }
    return 0;
}
