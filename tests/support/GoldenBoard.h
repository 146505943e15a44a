#pragma once

#include <gtest/gtest.h>
#include <string>

#include "Bitmap.h"
#include "OrvaneSheet.h"

// Compares a board with tests/GROUP/expected/NAME.png, pixel by pixel after
// widening each 5-6-5 field to 8 bits. With --update-expected the file is
// rewritten instead; on a mismatch the board is written beside the build as
// tests/GROUP-actual/NAME.png for a look.
::testing::AssertionResult MatchesGolden(const TOrvaneBoard& board, const std::string& group,
                                         const std::string& name);
// The same for a 24-bit picture, and for a PNG file the player wrote (a shot).
::testing::AssertionResult MatchesGoldenBitmap(const TBitmap& picture, const std::string& group,
                                               const std::string& name);
::testing::AssertionResult MatchesGoldenShot(const std::string& shotFile, const std::string& group,
                                             const std::string& name);

inline ::testing::AssertionResult MatchesGolden(const TOrvaneBoard& board, const std::string& name) {
    return MatchesGolden(board, "media", name);
}
