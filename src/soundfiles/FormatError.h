#pragma once

#include <stdexcept>

namespace soundfiles {

// Raised by the readers for a file that is not of their format or whose framing
// is broken. The readers sit below the player's platform and inside the sound
// library alike, so they raise a plain standard error that each caller turns
// into its own refusal.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace soundfiles
