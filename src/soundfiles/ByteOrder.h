#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace soundfiles {

// Whole numbers stored in a file's bytes; the caller has checked that they are there.
inline uint16_t Little16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1])
                                                                   << 8);
}

inline uint32_t Little32(std::string_view s, size_t at) {
    return Little16(s, at) | static_cast<uint32_t>(Little16(s, at + 2)) << 16;
}

inline uint16_t Big16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 |
                                 static_cast<uint8_t>(s[at + 1]));
}

inline uint32_t Big32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(Big16(s, at)) << 16 | Big16(s, at + 2);
}

} // namespace soundfiles
