#include "Logos.h"

#include <gtest/gtest.h>

#include "Exception.h"
#include "GoldenBoard.h"
#include "OrvaneSheet.h"

namespace {

class LogoPicture : public ::testing::TestWithParam<int> {};

// Each logo loads as the title scene loads it and looks as drawn.
TEST_P(LogoPicture, LoadsAsAScreenSizedSheetAndMatchesItsImage) {
    TOrvaneSheet sheet;
    sheet.AutoSize = true; // the sheet takes the picture's own size
    sheet.LoadFromXyzResource(LogoResource(GetParam()), true);
    ASSERT_EQ(sheet.GetWidth(), 320);
    ASSERT_EQ(sheet.GetHeight(), 240);
    TOrvaneBoard board;
    board.SetSize(320, 240);
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_TRUE(MatchesGolden(board, "scenes", "logo" + std::to_string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Logos, LogoPicture, ::testing::Values(1, 2, 3));

TEST(Logos, OnlyOneToThreeExist) {
    EXPECT_THROW(LogoResource(0), Exception);
    EXPECT_THROW(LogoResource(4), Exception);
}

} // namespace
