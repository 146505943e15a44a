#include "GameWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canzovo.h"
#include "GR_System.h"
#include "GameContext.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "Keys.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "SystemSkin.h"
#include "ZD_System.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// Bars of the pixel tests: item i fills its text place with index kBarFirst + i.
constexpr uint8_t kBarFirst = 150;

// A list whose items are short texts (every third one disabled), or solid bars
// by which the pixel tests tell the rows apart. It notes every item it draws.
class ListWindow : public TZavWindow {
public:
    struct Drawn {
        int32_t x, y, index;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    void DrawItem(int32_t x, int32_t y, int32_t index) override {
        drawn.push_back({x, y, index});
        if (bars) {
            ContentsSheet.FillRect(Bounds(x, y, 8, 16), static_cast<uint8_t>(kBarFirst + index));
            return;
        }
        const std::string text = index < static_cast<int32_t>(names.size())
                                     ? names[index]
                                     : "Item " + std::to_string(index + 1);
        DrawText(x, y, text, index % 3 == 2 ? 3 : 0, false);
    }

    std::vector<std::string> names;
    std::vector<Drawn> drawn;
    bool bars = false;
};

// The headless back end with the sound library, the system state (which owns
// the system graphic, here with the skin drawn by code), the input object and
// a screen board.
class Windows : public ::testing::Test {
protected:
    Windows() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        context.emplace();
        DbSystem->CursorSound.FileName = "Cursor";
        system = ZavgSystem;
        PaintSkin(SystemGraphic->Sheet);
        input = MultiInput;
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
    ~Windows() override {
        context.reset();
        UnloadCanzovo();
    }

    TOrvaneBoard& Board() { return *draw->Board; }
    void ClearBoard() { Board().FillRect({0, 0, 320, 240}, SystemGraphic->BackgroundColor()); }
    // A list of Count items in Columns columns, set up at once.
    void Open(ListWindow& window, int32_t columns, int32_t count, int32_t width, int32_t height,
              int32_t x = 0, int32_t y = 0) {
        window.Columns = columns;
        window.Setup(x, y, width, height, false);
        window.ItemCount = count;
        window.Refresh();
    }
    // The cursor sounds played since the last look.
    int CursorSounds() {
        int count = 0;
        const auto& lines = session.Platform().TraceLines();
        for (; seen_ < lines.size(); ++seen_)
            if (lines[seen_].find("CanzovoPlaySoundEx Cursor ") != std::string::npos) ++count;
        return count;
    }
    // One frame of the main loop for the input: time passes, then its update.
    void NextInputFrame() {
        session.Platform().AdvanceClock(17);
        input->Update();
    }

    HeadlessSession session;
    std::optional<TZavGameContext> context;
    TZavgSystem* system = nullptr;
    TMultiInput* input = nullptr;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};

private:
    size_t seen_ = 0;
};

uint8_t At(const TOrvaneSheet& sheet, int x, int y) {
    return sheet.RowPointer(y)[x];
}

// ---------------------------------------------------------------- geometry and contents

TEST_F(Windows, SetupLaysOutCellsInColumnsAndARingOfOneRowMore) {
    ListWindow window;
    window.Columns = 2;
    window.Setup(10, 20, 320, 88, true);
    EXPECT_EQ(window.ColumnWidth, 160);
    EXPECT_EQ(window.VisibleRows, 4);
    EXPECT_EQ(window.CellWidth, 144);
    EXPECT_EQ(window.ItemCount, 4);
    EXPECT_EQ(window.OpenState, 1);
    EXPECT_EQ(window.ContentsSheet.GetHeight(), 88 + 16);
    EXPECT_TRUE(window.ContentsSheet.Transparent);
    EXPECT_TRUE(window.IsShown());
    EXPECT_FALSE(window.IsOpen());

    window.ItemCount = 20;
    window.SetTopRow(3);
    // Item 7 is row 3, column 1: the cell spans ColumnWidth - 8 from 160 + 4.
    EXPECT_EQ(window.CursorRect(7), Rect(164, 8, 316, 24));
    EXPECT_EQ(window.ItemRect(7), Rect(164, 8 + 3 * 16, 316, 8 + 4 * 16));
    // Row 5 wraps to the ring's first slot.
    EXPECT_EQ(window.ItemRect(10), Rect(4, 8, 156, 24));
    EXPECT_EQ(window.CursorRect(10), Rect(4, 8 + 2 * 16, 156, 8 + 3 * 16));
}

TEST_F(Windows, RefreshDrawsTheVisibleItemsAtTheirRingPlacesAndAScrollOnlyTheEnteringRow) {
    ListWindow window;
    Open(window, 2, 9, 320, 64); // 3 rows of 2; rows 0 to 4
    using D = ListWindow::Drawn;
    EXPECT_EQ(window.drawn,
              (std::vector<D>{
                  {8, 8, 0}, {168, 8, 1}, {8, 24, 2}, {168, 24, 3}, {8, 40, 4}, {168, 40, 5}}));
    window.drawn.clear();
    window.SetTopRow(1);
    EXPECT_EQ(window.drawn,
              (std::vector<D>{
                  {8, 24, 2}, {168, 24, 3}, {8, 40, 4}, {168, 40, 5}, {8, 56, 6}, {168, 56, 7}}));

    // Down from item 7 enters row 4: item 8 in the ring's first slot, and the
    // place of the missing item 9 only emptied.
    window.ContentsSheet.FillRect(window.ItemRect(9), 99);
    window.SetActive(true);
    window.SetIndex(7);
    window.drawn.clear();
    input->Repeated = ibDown;
    window.Update();
    EXPECT_EQ(window.ItemIndex, 8);
    EXPECT_EQ(window.drawn, (std::vector<D>{{8, 8, 8}}));
    EXPECT_TRUE(window.ContentsSheet.IsRectEmpty(window.ItemRect(9)));
}

TEST_F(Windows, ImmediateTextShowsAtOnceOnlyWhileTheListIsNotScrolled) {
    ListWindow window;
    Open(window, 1, 0, 120, 64);
    const TRect area = Bounds(8, 10, 13, 13);
    window.DrawText(8, 8, "AB", 0, true);
    bool changed = false;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            changed |= At(window.ComposedSheet, x, y) != At(window.BackgroundSheet, x, y);
    EXPECT_TRUE(changed);

    ListWindow scrolled;
    Open(scrolled, 1, 0, 120, 64);
    scrolled.SetTopRow(1);
    scrolled.DrawText(8, 8, "AB", 0, true);
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            ASSERT_EQ(At(scrolled.ComposedSheet, x, y), At(scrolled.BackgroundSheet, x, y));
}

// ---------------------------------------------------------------- the cursor

struct MoveCase {
    const char* name;
    int32_t columns, count, height; // height 48: 2 rows, 64: 3, 80: 4
    int32_t from, topRow;
    uint16_t button;
    int32_t to, topRowAfter, scrollAfter;
};

class CursorMoves : public Windows, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CursorMoves, MoveOnceWithOneSoundAndScrollByARow) {
    const MoveCase& c = GetParam();
    ListWindow window;
    Open(window, c.columns, c.count, 160, c.height);
    window.SetActive(true);
    window.SetIndex(c.from);
    window.SetTopRow(c.topRow);
    CursorSounds();
    input->Repeated = c.button;
    window.Update();
    EXPECT_EQ(window.ItemIndex, c.to);
    EXPECT_EQ(window.TopRow, c.topRowAfter);
    // The first frame of a scroll has moved it 4 pixels already.
    EXPECT_EQ(window.ScrollOffset, c.scrollAfter);
    EXPECT_EQ(CursorSounds(), c.to != c.from ? 1 : 0);
    for (const auto& d : window.drawn) {
        EXPECT_GE(d.index, 0);
        EXPECT_LT(d.index, c.count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CursorMoves,
    ::testing::ValuesIn(std::vector<MoveCase>{
        // One column that fits its window wraps.
        {"FitDown", 1, 3, 80, 0, 0, ibDown, 1, 0, 0},
        {"FitDownWraps", 1, 3, 80, 2, 0, ibDown, 0, 0, 0},
        {"FitUpWraps", 1, 3, 80, 0, 0, ibUp, 2, 0, 0},
        {"FitRightDoesNothing", 1, 3, 80, 1, 0, ibRight, 1, 0, 0},
        // A longer one stops at both ends and scrolls.
        {"LongDownScrolls", 1, 6, 64, 2, 0, ibDown, 3, 1, -12},
        {"LongDownAtEnd", 1, 6, 64, 5, 3, ibDown, 5, 3, 0},
        {"LongUpAtStart", 1, 6, 64, 0, 0, ibUp, 0, 0, 0},
        {"LongUpScrolls", 1, 6, 64, 1, 1, ibUp, 0, 0, 12},
        // Two columns of 5 items, 2 rows shown: a whole row down, clamped to the last item.
        {"ColumnsDownFrom2", 2, 5, 48, 2, 0, ibDown, 4, 1, -12},
        {"ColumnsDownFrom3", 2, 5, 48, 3, 0, ibDown, 4, 1, -12},
        {"ColumnsDownFrom4", 2, 5, 48, 4, 1, ibDown, 4, 1, 0},
        {"ColumnsDownFrom3AllRowsShown", 2, 5, 48, 3, 1, ibDown, 3, 1, 0},
        {"ColumnsDownFrom0", 2, 5, 48, 0, 0, ibDown, 2, 0, 0},
        {"ColumnsUpInTheFirstRow", 2, 5, 48, 1, 0, ibUp, 1, 0, 0},
        {"ColumnsUpScrolls", 2, 5, 48, 2, 1, ibUp, 0, 0, 12},
        {"ColumnsRightToTheNextRow", 2, 5, 48, 1, 0, ibRight, 2, 0, 0},
        {"ColumnsRightScrolls", 2, 5, 48, 3, 0, ibRight, 4, 1, -12},
        {"ColumnsRightAtTheLast", 2, 5, 48, 4, 1, ibRight, 4, 1, 0},
        {"ColumnsLeftAtTheFirst", 2, 5, 48, 0, 0, ibLeft, 0, 0, 0},
        {"ColumnsLeftScrolls", 2, 5, 48, 2, 1, ibLeft, 1, 0, 12},
        // An empty list: nothing to move over.
        {"EmptyDown", 1, 0, 64, 0, 0, ibDown, 0, 0, 0},
        {"EmptyColumnsRight", 2, 0, 64, 0, 0, ibRight, 0, 0, 0},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windows, HoldingADirectionRepeatsTheMoveWithOneSoundEach) {
    ListWindow window;
    Open(window, 1, 3, 160, 80);
    window.SetActive(true);
    session.Platform().PressKey(vk::Down);
    std::vector<int> moves;
    std::vector<int32_t> indices;
    for (int frame = 1; frame <= 40; ++frame) {
        NextInputFrame();
        const int32_t before = window.ItemIndex;
        window.Update();
        if (window.ItemIndex != before) {
            moves.push_back(frame);
            indices.push_back(window.ItemIndex);
        }
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 24, 28, 32, 36, 40}));
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(CursorSounds(), 6);
}

TEST_F(Windows, AScrollTakesFourUpdatesWithoutReadingKeysOrShowingTheCursor) {
    ListWindow window;
    Open(window, 1, 10, 160, 64);
    window.SetActive(true);
    window.SetIndex(2);
    input->Repeated = ibDown;
    std::vector<int32_t> offsets;
    for (int i = 0; i < 5; ++i) {
        window.Update();
        offsets.push_back(window.ScrollOffset);
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{-12, -8, -4, 0, -12}));
    // The down key held through the scroll moved only once before it and once after.
    EXPECT_EQ(window.ItemIndex, 4);
    EXPECT_EQ(window.TopRow, 2);
}

TEST_F(Windows, ASetupInTheMiddleOfAScrollShowsTheNewListInPlace) {
    ListWindow window;
    window.bars = true;
    Open(window, 1, 10, 160, 64);
    window.SetActive(true);
    window.SetIndex(2);
    input->Repeated = ibDown;
    window.Update();
    input->Repeated = 0;
    ASSERT_EQ(window.ScrollOffset, -12);
    Open(window, 1, 10, 160, 64); // a window without a cursor would never finish the scroll
    EXPECT_EQ(window.ScrollOffset, 0);
    window.Draw();
    EXPECT_EQ(At(window.ComposedSheet, 8, 8), kBarFirst);
}

TEST_F(Windows, SetIndexKeepsToTheItemsAndScrollsTheCursorIntoView) {
    ListWindow window;
    Open(window, 1, 10, 160, 64);
    window.SetIndex(50);
    EXPECT_EQ(window.ItemIndex, 9);
    EXPECT_EQ(window.TopRow, 7);
    window.SetIndex(1);
    EXPECT_EQ(window.TopRow, 1);
    window.SetIndex(-4);
    EXPECT_EQ(window.ItemIndex, 0);
    EXPECT_EQ(window.TopRow, 0);

    ListWindow columns;
    Open(columns, 3, 20, 240, 48);
    columns.SetIndex(19); // row 6
    EXPECT_EQ(columns.TopRow, 5);

    ListWindow empty;
    Open(empty, 1, 0, 160, 64);
    empty.SetIndex(3);
    EXPECT_EQ(empty.ItemIndex, 0);
    EXPECT_EQ(empty.TopRow, 0);
    EXPECT_TRUE(empty.drawn.empty());
}

// The frame of the cursor at the top of item 0's cell: which of the two pictures shows.
int CursorPicture(const ListWindow& window) {
    const TRect cell = window.CursorRect(0);
    const uint8_t edge = At(window.ComposedSheet, cell.Left + 2, cell.Top);
    return edge == kCursorEdge ? 0 : edge == kCursorEdge1 ? 1 : -1;
}

TEST_F(Windows, TheActiveCursorBlinksEveryTenFramesAndAnInactiveOneShowsItsSecondPicture) {
    ListWindow window;
    Open(window, 1, 3, 160, 80);
    window.SetActive(true);
    std::vector<int> pictures = {CursorPicture(window)};
    for (int update = 1; update <= 31; ++update) {
        window.Update();
        pictures.push_back(CursorPicture(window));
    }
    // After updates 1..10 the first picture, 11..20 the second, 21..30 the first.
    std::vector<int> expected(32, 0);
    for (int update = 11; update <= 20; ++update)
        expected[update] = 1;
    expected[31] = 1;
    EXPECT_EQ(pictures, expected);

    // A move starts the blink again with the first picture.
    input->Repeated = ibDown;
    window.Update();
    input->Repeated = 0;
    EXPECT_EQ(window.CursorBlink, 1);

    window.SetActive(false);
    EXPECT_TRUE(window.CursorVisible);
    for (int update = 0; update < 25; ++update) {
        window.Update();
        const TRect cell = window.CursorRect(window.ItemIndex);
        ASSERT_EQ(At(window.ComposedSheet, cell.Left + 2, cell.Top), kCursorEdge1) << update;
    }
    window.SetCursorVisible(false);
    EXPECT_FALSE(window.CursorActive);
    const TRect cell = window.CursorRect(window.ItemIndex);
    EXPECT_EQ(At(window.ComposedSheet, cell.Left + 2, cell.Top),
              At(window.BackgroundSheet, cell.Left + 2, cell.Top));
}

// ---------------------------------------------------------------- the ring while scrolling

// Every row of the view shows the item row that lies there in a list laid out
// in one long strip, seen from TopRow x 16 + ScrollOffset, in both columns;
// except that while a scroll down brings the top row to the ring's first slot,
// the row leaving at the top shows as bare skin.
void ExpectStripView(const ListWindow& window, const std::string& where) {
    const int32_t view = window.TopRow * 16 + window.ScrollOffset;
    const bool leavingRowBare =
        window.ScrollOffset < 0 && window.TopRow % (window.VisibleRows + 1) == 0;
    for (int32_t y = 8; y < 8 + window.VisibleRows * 16; ++y) {
        const int32_t row = (view + y - 8) / 16;
        for (int32_t c = 0; c < window.Columns; ++c) {
            const int32_t index = row * window.Columns + c;
            const uint8_t pixel = At(window.ComposedSheet, c * window.ColumnWidth + 8, y);
            if (leavingRowBare && row < window.TopRow)
                ASSERT_EQ(pixel, At(window.BackgroundSheet, c * window.ColumnWidth + 8, y))
                    << where << " y " << y << " column " << c;
            else if (index < window.ItemCount)
                ASSERT_EQ(pixel, kBarFirst + index) << where << " y " << y << " column " << c;
            else
                ASSERT_LT(pixel, kBarFirst) << where << " y " << y << " column " << c;
        }
    }
}

struct RingCase {
    int32_t columns, height, count;
};

class RingScroll : public Windows, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingScroll, EveryFrameShowsTheRowsInOrderButARowLeavingTheLastSlotGoesAtOnce) {
    const RingCase& c = GetParam();
    ListWindow window;
    window.bars = true;
    Open(window, c.columns, c.count, 200, c.height);
    const int32_t lastTop = (c.count + c.columns - 1) / c.columns - window.VisibleRows;
    // Down through the whole list, row by row, so the ring wraps several times.
    for (int32_t top = 0; top < lastTop; ++top) {
        window.ScrollDown();
        for (int32_t offset : {-16, -12, -8, -4, 0}) {
            window.ScrollOffset = offset;
            window.ComposeScrolled();
            ExpectStripView(window, "down to " + std::to_string(window.TopRow) + " offset " +
                                        std::to_string(offset));
        }
    }
    for (int32_t top = lastTop; top > 0; --top) {
        window.ScrollUp();
        for (int32_t offset : {16, 12, 8, 4, 0}) {
            window.ScrollOffset = offset;
            window.ComposeScrolled();
            ExpectStripView(window, "up to " + std::to_string(window.TopRow) + " offset " +
                                        std::to_string(offset));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RingScroll,
                         ::testing::Values(RingCase{1, 48, 9}, RingCase{1, 64, 11},
                                           RingCase{2, 64, 15}, RingCase{2, 80, 21}));

// ---------------------------------------------------------------- opening and closing

// Rows of the board that the window covers in its middle column, as the first
// row and the count; the board was cleared to black before.
std::pair<int, int> CoveredRows(TOrvaneBoard& board, int x) {
    int first = -1, count = 0;
    for (int y = 0; y < board.GetHeight(); ++y)
        if (board.RowPointer(y)[x] != 0) {
            if (first < 0) first = y;
            ++count;
        }
    return {first, count};
}

struct AnimationCase {
    int32_t height;
    // The rows cut off at the top and again at the bottom: after Setup and each
    // of the 7 updates of the opening, and after Close and each update of the closing.
    std::vector<int32_t> openingCuts, closingCuts;
};

class WindowAnimation : public Windows, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(WindowAnimation, TheWindowGrowsFromItsMiddleLineAndShrinksBackInSevenFrames) {
    const AnimationCase& c = GetParam();
    constexpr int kTop = 10;
    ListWindow window;
    const auto expectCut = [&](int32_t cut, const std::string& when) {
        Board().FillRect({0, 0, 320, 240}, 0);
        window.Draw();
        const auto [first, count] = CoveredRows(Board(), 100);
        if (count == 0) {
            EXPECT_EQ(cut * 2, c.height) << when;
            return;
        }
        EXPECT_EQ(first, kTop + cut) << when;
        EXPECT_EQ(count, c.height - 2 * cut) << when;
    };

    window.Setup(0, kTop, 320, c.height, true);
    for (size_t frame = 0; frame < c.openingCuts.size(); ++frame) {
        if (frame > 0) window.Update();
        EXPECT_EQ(window.OpenState, static_cast<int32_t>(frame + 1));
        expectCut(c.openingCuts[frame], "opening frame " + std::to_string(frame));
    }
    EXPECT_TRUE(window.IsOpen());

    window.Close();
    for (size_t frame = 0; frame < c.closingCuts.size(); ++frame) {
        if (frame > 0) window.Update();
        EXPECT_EQ(window.Closing, static_cast<int32_t>(frame + 1));
        EXPECT_TRUE(window.IsShown());
        expectCut(c.closingCuts[frame], "closing frame " + std::to_string(frame));
    }
    window.Update();
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(window.Closing, 0);
    EXPECT_EQ(window.OpenState, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowAnimation,
    ::testing::Values(
        // s = 1/2, 3/7, 5/14, 2/7, 3/14, 1/7, 1/14, 0 of 80 rows, truncated.
        AnimationCase{80, {40, 34, 28, 22, 17, 11, 5, 0}, {5, 11, 17, 22, 28, 34, 40}},
        // A multiple of 14 cuts whole eighths: the arithmetic must not lose one.
        AnimationCase{112, {56, 48, 40, 32, 24, 16, 8, 0}, {8, 16, 24, 32, 40, 48, 56}},
        // An odd height keeps its middle row when squeezed the most.
        AnimationCase{33, {16, 14, 11, 9, 7, 4, 2, 0}, {2, 4, 7, 9, 11, 14, 16}}));

TEST_F(Windows, CloseOnAHiddenWindowDoesNothingAndHideEndsAnOpenOne) {
    ListWindow window;
    window.Close();
    EXPECT_EQ(window.Closing, 0);
    EXPECT_FALSE(window.IsShown());

    Open(window, 1, 3, 160, 80);
    EXPECT_TRUE(window.IsOpenOpaque());
    window.ComposedSheet.Transparent = true; // as the message window's see-through option makes it
    EXPECT_TRUE(window.IsOpen());
    EXPECT_FALSE(window.IsOpenOpaque());
    window.SetActive(true);
    window.Hide();
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.CursorVisible);
    EXPECT_FALSE(window.CursorActive);
    EXPECT_EQ(window.ContentsSheet.GetWidth(), 0);
    EXPECT_EQ(window.BackgroundSheet.GetWidth(), 0);
    window.Draw(); // nothing to draw, nothing drawn
}

TEST_F(Windows, ASetupWhileClosingLetsTheCloseRunOutUnlessItBeganInTheSameFrame) {
    ListWindow window;
    Open(window, 1, 3, 160, 80);
    window.Close();
    window.Setup(0, 0, 160, 80, true);
    EXPECT_EQ(window.Closing, 0);
    EXPECT_EQ(window.OpenState, 1);

    window.Close();
    for (int i = 0; i < 3; ++i)
        window.Update();
    window.Setup(0, 0, 160, 80, true);
    EXPECT_EQ(window.Closing, 4);
    for (int i = 0; i < 4; ++i)
        window.Update();
    // The close ran out without hiding the window, which opens from its first step.
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.Closing, 0);
    EXPECT_EQ(window.OpenState, 1);
    for (int i = 0; i < 7; ++i)
        window.Update();
    EXPECT_TRUE(window.IsOpen());
}

TEST_F(Windows, TheCursorReadsNoKeysUntilTheWindowIsOpen) {
    ListWindow window;
    window.Setup(0, 0, 160, 80, true);
    window.ItemCount = 3;
    window.SetActive(true);
    input->Repeated = ibDown;
    for (int i = 0; i < 6; ++i)
        window.Update();
    EXPECT_EQ(window.ItemIndex, 0);
    EXPECT_FALSE(window.IsOpen());
    // The update that ends the opening reads the keys already.
    window.Update();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.ItemIndex, 1);
}

// ---------------------------------------------------------------- arrows

TEST_F(Windows, TheScrollArrowsShowTwentyFramesAndHideTwenty) {
    ListWindow window;
    Open(window, 2, 20, 200, 64, 40, 30);
    window.SetTopRow(2);
    const uint16_t arrow = SystemGraphic->Sheet.Colors[kArrow];
    // The widest row of each arrow: row 6 of the up arrow, row 1 of the down arrow.
    const auto arrowsShown = [&] {
        ClearBoard();
        window.Draw();
        const int x = 40 + 100 - 8 + 8;
        const bool up = Board().RowPointer(30 + 6)[x] == arrow;
        const bool down = Board().RowPointer(30 + 64 - 8 + 1)[x] == arrow;
        EXPECT_EQ(up, down);
        return up;
    };
    std::vector<int> shown;
    for (int update = 0; update <= 80; ++update) {
        if (update > 0) window.Update();
        if (arrowsShown()) shown.push_back(update);
    }
    std::vector<int> expected;
    for (int update = 0; update <= 80; ++update)
        if (update / 20 % 2 == 0) expected.push_back(update);
    EXPECT_EQ(shown, expected);

    // No rows above: no up arrow; no rows below: no down arrow.
    window.SetTopRow(0);
    ClearBoard();
    window.Draw();
    EXPECT_NE(Board().RowPointer(36)[140], arrow);
    window.SetTopRow(7);
    ClearBoard();
    window.Draw();
    EXPECT_NE(Board().RowPointer(30 + 57)[140], arrow);
    EXPECT_EQ(Board().RowPointer(36)[140], arrow);
}

// ---------------------------------------------------------------- pictures

TEST_F(Windows, PictureOpeningAndClosingFrames) {
    ClearBoard();
    const auto item = [](ListWindow& w) { w.names = {"Ax", "Bo", "Cy", "Du", "Ed", "Fi"}; };
    std::vector<std::unique_ptr<ListWindow>> windows;
    // Top row: the opening after 1 to 7 updates; bottom row: the closing after 0 to 6.
    for (int i = 0; i < 7; ++i) {
        auto& w = *windows.emplace_back(std::make_unique<ListWindow>());
        item(w);
        w.Setup(4 + 45 * i, 4, 40, 112, true);
        w.ItemCount = 6;
        w.Refresh();
        w.SetActive(true);
        for (int u = 0; u <= i; ++u)
            w.Update();
        w.Draw();
    }
    for (int i = 0; i < 7; ++i) {
        auto& w = *windows.emplace_back(std::make_unique<ListWindow>());
        item(w);
        w.Setup(4 + 45 * i, 124, 40, 112, false);
        w.ItemCount = 6;
        w.Refresh();
        w.Close();
        for (int u = 0; u < i; ++u)
            w.Update();
        w.Draw();
    }
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "window_open_close"));
}

TEST_F(Windows, PictureListOfTwoColumnsWithTheCursorAndBothArrows) {
    ClearBoard();
    ListWindow window;
    window.names = {"Potion", "Hi-Potion", "Ether",   "Elixir",    "Antidote", "Eye Drops",
                    "Echo",   "Soft",      "Remedy",  "Phoenix",   "Tent",     "Cottage",
                    "Bomb",   "Dart",      "Feather", "Lucky Coin"};
    Open(window, 2, 16, 288, 96, 16, 24);
    window.SetActive(true);
    window.SetIndex(11); // row 5: rows 1 to 5 shown
    EXPECT_EQ(window.TopRow, 1);
    window.Update();
    window.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "window_list_columns"));
}

TEST_F(Windows, PictureAScrollByOneRowFrameByFrame) {
    ClearBoard();
    ListWindow window;
    Open(window, 2, 10, 150, 64);
    window.SetActive(true);
    window.SetIndex(5); // the last visible row
    window.Update();
    // Before, the four updates of the scroll, and the update that shows the cursor again.
    const auto shot = [&](int n) {
        window.WindowX = n % 2 == 0 ? 6 : 164;
        window.WindowY = 8 + 80 * (n / 2);
        window.Draw();
    };
    shot(0);
    input->Repeated = ibDown;
    for (int n = 1; n <= 5; ++n) {
        window.Update();
        input->Repeated = 0;
        shot(n);
    }
    EXPECT_EQ(window.ItemIndex, 7);
    EXPECT_EQ(window.TopRow, 1);
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "window_scroll"));
}

} // namespace
