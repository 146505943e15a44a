#include "GameWindows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canzovo.h"
#include "Exception.h"
#include "GR_System.h"
#include "GameContext.h"
#include "GameDataUnit.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "SceneLinks.h"
#include "SystemSkin.h"
#include "ZD_Player.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// Shift-JIS: four hiragana of two bytes each.
const std::string kA = "\x82\xa0", kI = "\x82\xa2", kU = "\x82\xa4", kE = "\x82\xa6";

// The headless back end with the sound library, two database heroes, the
// system state (its system graphic with the skin drawn by code), the input
// object and a screen board. The field runs (scene 0) unless a test says
// otherwise.
class Messages : public ::testing::Test {
protected:
    Messages() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        context.emplace();
        TZavSystem& db = *DbSystem;
        db.CursorSound.FileName = "Cursor";
        db.DecisionSound.FileName = "Decision";
        db.CancelSound.FileName = "Cancel";
        db.BuzzerSound.FileName = "Buzzer";
        DbPlayer->GetOrCreate(1).Name = "Alex";
        DbPlayer->GetOrCreate(2).Name = "Brea";
        ZavgPlayer->Reset();
        players = ZavgPlayer;
        ZavgSystem->SceneRequest = snField;
        // Only the placement test builds a party character to avoid.
        ZavgSystem->MessageOptions.AvoidParty = 0;
        PaintSkin(SystemGraphic->Sheet);
        input = MultiInput;
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
    ~Messages() override {
        IsTestPlay = 0;
        context.reset();
        UnloadCanzovo();
    }

    TOrvaneBoard& Board() { return *draw->Board; }
    void ClearBoard() { Board().FillRect({0, 0, 320, 240}, SystemGraphic->BackgroundColor()); }

    // A message of these lines in a window that opens at once (as the window of
    // the last message would).
    static void Begin(TZavMessageWindow& window, const std::vector<std::string>& lines) {
        window.WindowWasOpen = true;
        window.BeginMessage();
        for (const std::string& line : lines)
            window.AddLine(line);
    }
    // One update with these buttons newly pressed (and repeated, as on a press frame).
    void Press(TZavMessageWindow& window, uint16_t buttons) {
        input->Pressed = buttons;
        input->Repeated = buttons;
        window.Update();
        input->Pressed = 0;
        input->Repeated = 0;
    }
    // Updates until everything is typed (at most Limit): how many it took.
    static int TypeAll(TZavMessageWindow& window, int limit = 1000) {
        int updates = 0;
        while (window.LineIndex < window.LineCount() && updates < limit) {
            window.Update();
            ++updates;
        }
        return updates;
    }
    // Typed, then the frame of rest after the last unit: the next update takes the answer.
    static void TypeAndRest(TZavMessageWindow& window) {
        TypeAll(window);
        window.Update();
    }
    std::vector<std::string> Sounds() { return session.SoundsPlayed(); }
    // A 48 by 48 face: a skin-coloured disc with two eyes and a mouth on a
    // light backdrop, in palette entries of its own.
    void SetFace(bool right) {
        ZavgSystem->FaceSettings.FileName = "Hero";
        ZavgSystem->FaceSettings.Right = right ? 1 : 0;
        ZavgSystem->FaceAllowed = 1;
        TOrvaneSheet& face = ZavgSystem->MessageFaceSheet;
        face.SetSize(48, 48);
        face.SetPaletteEntry(1, 200, 220, 240);
        face.SetPaletteEntry(2, 240, 190, 150);
        face.SetPaletteEntry(3, 40, 30, 30);
        face.SetPaletteEntry(4, 200, 40, 40);
        face.RebuildColors();
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const int dx = x - 24, dy = y - 24;
                uint8_t index = dx * dx + dy * dy < 20 * 20 ? 2 : 1;
                if ((y >= 16 && y < 20) && ((x >= 15 && x < 19) || (x >= 29 && x < 33))) index = 3;
                if (y >= 31 && y < 33 && x >= 18 && x < 30) index = 4;
                face.RowPointer(y)[x] = index;
            }
    }
    uint16_t BoardPixel(int x, int y) { return Board().RowPointer(y)[x]; }
    uint16_t FacePixel(int x, int y) {
        const TOrvaneSheet& face = ZavgSystem->MessageFaceSheet;
        return face.Colors[face.RowPointer(y)[x]];
    }

    HeadlessSession session;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    std::optional<TZavGameContext> context;
    TMultiInput* input = nullptr;
    TZavgPlayer* players = nullptr;
};

// ---------------------------------------------------------------- preparing lines

struct LineCase {
    const char* name;
    std::string text;
    std::string stored;
};

class PreparedLines : public Messages, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PreparedLines, NamesAndVariablesAreFilledInAndTheTypingCodesKept) {
    ZavgSystem->SetVariable(3, -42);
    ZavgSystem->SetVariable(12, 7);
    ZavgSystem->SetVariable(16, 99);
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {GetParam().text});
    ASSERT_EQ(window.LineCount(), 1);
    EXPECT_EQ(window.Lines[0], GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreparedLines,
    ::testing::ValuesIn(std::vector<LineCase>{
        {"HeroName", "Hi \\N[1]!", "Hi Alex!"},
        {"HeroNameLowerCase", "\\n[2]", "Brea"},
        {"Variable", "\\V[3] gold", "-42 gold"},
        {"VariableLowerCase", "\\v[12]", "7"},
        // The longest start of the bracket that converts counts.
        {"VariableOfTheLongestNumberInTheBracket", "\\V[12ab]", "7"},
        {"VariableBracketWithSpaces", "\\V[ 12 ]", "7"},
        {"VariableInHexadecimalAsTheConversionReadsIt", "\\V[$10]", "99"},
        // Nothing converts, or no bracket: variable -1, which reads 0.
        {"VariableOfNothing", "\\V[x]", "0"},
        {"VariableWithoutBracket", "\\V3", "03"},
        {"VariableBracketNeverClosed", "\\V[12", "7"},
        {"VariableBracketClosedTwice", "\\V[3]]", "-42]"},
        {"BackslashKeptDoubled", "a\\\\b", "a\\\\b"},
        {"HalfSpace", "a\\_b",
         "a\x01"
         "b"},
        {"TypingCodesKept", "\\C[2]\\s[3]\\!\\.\\|\\>\\<\\^\\$\\z",
         "\\C[2]\\s[3]\\!\\.\\|\\>\\<\\^\\$\\z"},
        {"TrailingBackslash", "ab\\", "ab\\"},
        // 0x5C as the second byte of a double-byte character is no code.
        {"DoubleByteWithBackslashTrail", "\x83\x5CN[1]", "\x83\x5CN[1]"},
        {"DoubleByteCutAtTheEnd", "a\x83", "a\x83"},
        {"VariableOfTheStartBeforeASpaceInside", "\\V[3 12]", "-42"},
        // Every start converts, however long: leading zeros do not stop it.
        {"VariableAfterLeadingZeros", "\\V[" + std::string(31, '0') + "12]", "7"},
        {"VariableAfterManyLeadingZeros", "\\V[" + std::string(200000, '0') + "12]", "7"},
        // A bracket far longer than any number converts only its start, quickly.
        {"LongBracket", "\\V[" + std::string(200000, '1') + "]x", "0x"},
        {"LongBracketNeverClosed", "\\V[" + std::string(200000, 'x'), "0"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messages, AHeroIsNamedAsTheGameRenamedIt) {
    players->ById(1).SetName("Zed");
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"\\N[1] and \\N[2]"});
    EXPECT_EQ(window.Lines[0], "Zed and Brea");
}

TEST_F(Messages, HeroZeroIsThePartysLeaderWhileThereIsOne) {
    ZavgPartyInfo->RemoveMember(1); // the database's initial party
    ZavgPartyInfo->AddMember(2);
    ZavgPartyInfo->AddMember(1);
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"\\N[0] leads, \\N[1] follows"});
    EXPECT_EQ(window.Lines[0], "Brea leads, Alex follows");
}

TEST_F(Messages, AnUnknownHeroOrAMissingBracketRaisesInvalidHero) {
    ZavgPartyInfo->RemoveMember(1); // without a leader \\N[0] is hero 0
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {});
    for (const char* text : {"\\N[9]", "\\N", "\\N[x]", "\\N[0]"}) {
        try {
            window.AddLine(text);
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid Hero") << text;
        }
    }
    EXPECT_EQ(window.LineCount(), 0);
}

TEST_F(Messages, AMessageHoldsFourLinesAndChoicesCountAlsoWhenDropped) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"one", "two", "three"});
    window.AddChoice("Yes");
    EXPECT_EQ(window.ContentTop, 3 * 16 + 8);
    window.AddChoice("No");
    window.AddLine("five");
    EXPECT_EQ(window.LineCount(), 4);
    EXPECT_EQ(window.Lines[3], "  Yes");
    EXPECT_EQ(window.ItemCount, 2);
    // The cursor rows stay where the first choice began.
    EXPECT_EQ(window.ContentTop, 3 * 16 + 8);
}

// ---------------------------------------------------------------- typing

struct TypingCase {
    const char* name;
    std::vector<std::string> lines;
    // The updates (from 1) in which typing moved on, up to the last unit.
    std::vector<int> moves;
    int32_t colour = 0, speed = 1;
};

class Typing : public Messages, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, UnitsCodesAndPausesCostTheirFrames) {
    const TypingCase& c = GetParam();
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, c.lines);
    std::vector<int> moves;
    for (int update = 1; window.LineIndex < window.LineCount() && update <= 200; ++update) {
        const int32_t line = window.LineIndex, pos = window.CharPos;
        window.Update();
        if (window.LineIndex != line || window.CharPos != pos) moves.push_back(update);
    }
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(window.TextColour, c.colour);
    EXPECT_EQ(window.TypeSpeed, c.speed);
    // One frame of rest after the last unit.
    EXPECT_EQ(window.WaitFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    ::testing::ValuesIn(std::vector<TypingCase>{
        // At speed 1 two single-byte characters a frame, one double-byte character.
        {"FourSingleBytes", {"abcd"}, {1, 2}},
        {"FourDoubleBytes", {kA + kI + kU + kE}, {1, 2, 3, 4}},
        {"OddSingleBytes", {"abc"}, {1, 2}},
        {"SingleBeforeDoubleByte", {"a" + kA}, {1, 2}},
        // At speed s a unit of n bytes is followed by n x s div 2 frames of waiting.
        {"Speed4DoubleBytes", {"\\S[4]" + kA + kI}, {1, 6}, 0, 4},
        {"Speed4SingleBytes", {"\\S[4]ab"}, {1, 4}, 0, 4},
        {"Speed2SingleBytes", {"\\s[2]abc"}, {1, 3, 5}, 0, 2},
        {"SpeedBelowOne", {"\\S[0]abcd"}, {1, 2}},
        {"SpeedOfNothing", {"\\S[x]abcd"}, {1, 2}},
        {"SpeedAbove20", {"\\S[99]ab"}, {1, 12}, 0, 20},
        // A pause code costs its frame, then 15 or 60 more.
        {"ShortPause", {"a\\.b"}, {1, 2, 18}},
        {"LongPause", {"a\\|b"}, {1, 2, 63}},
        {"PauseAtSpeed3", {"\\S[3]\\.a"}, {1, 17}, 0, 3},
        // Any other code costs its frame and speed - 1 more.
        {"UnknownCodeAtSpeed5", {"\\S[5]\\za"}, {1, 6}, 0, 5},
        {"UnknownCodeAtSpeed1", {"\\za"}, {1, 2}},
        {"BackslashAtTheEnd", {"ab\\"}, {1, 2, 3}},
        // Colour and speed cost nothing; a colour outside 0..19 is ignored.
        {"ColoursAreFree", {"\\C[2]a\\c[4]b"}, {1, 2}, 4},
        {"ColourOutOfRange", {"\\C[3]a\\C[20]b\\C[-1]c"}, {1, 2, 3}, 3},
        {"LastColour", {"\\C[19]ab"}, {1}, 19},
        // \> types the rest of its line at once, and the next line goes by units again.
        {"InstantToTheLineEnd", {"\\>abcdefgh", "abcd"}, {1, 2}},
        {"InstantOff", {"\\>ab\\<cd"}, {1, 2}},
        {"PausesDoNothingWhenInstant", {"\\>a\\.b\\|c"}, {1}},
        // The last unit of a line waits like any other; an empty line costs a frame.
        {"TwoLines", {"ab", "cd"}, {1, 2}},
        {"EmptyLine", {"", "ab"}, {1, 2}},
        {"LineOfCodesOnly", {"\\C[1]", "ab"}, {1, 2}, 1},
        // "$" and a letter is one glyph, "$$" one sign; a backslash is a unit of its own.
        {"GlyphUnits", {"a$Ab$$c"}, {1, 2, 3, 4, 5}},
        {"TypedBackslash", {"a\\\\b"}, {1, 2}},
        // At slower speeds even a glyph goes byte by byte.
        {"GlyphAtSpeed2", {"\\S[2]$A"}, {1, 3}, 0, 2},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messages, TextAdvancesSixPixelsAByteButGlyphsDollarsAndHalfSpacesTheirOwn) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"$Aa$$bc\\_de"});
    std::vector<int32_t> textX;
    while (window.LineIndex < window.LineCount()) {
        window.Update();
        textX.push_back(window.TextX);
    }
    // $A, a, $$, bc, (half space)d, then e ends the line.
    EXPECT_EQ(textX, (std::vector<int32_t>{12, 18, 24, 36, 45, 0}));
}

TEST_F(Messages, ShiftInTestPlayTypesEveryLineAtOnceAndSkipsThePauses) {
    TZavMessageWindow window{*ZavgSystem};
    input->Held = ibShift;
    Begin(window, {"abcdefgh", "a\\.b\\|c", "\\S[20]" + kA + kI});
    // 4 units, then 2 + 15 + 2 + 60 + 1, then 1 + 20 + 1: Shift alone does nothing.
    EXPECT_EQ(TypeAll(window), 106);

    IsTestPlay = 1;
    Begin(window, {"abcdefgh", "a\\.b\\|c", "\\S[20]" + kA + kI});
    EXPECT_EQ(TypeAll(window), 1);
    // The window still waits for a key.
    TypeAndRest(window);
    window.Update();
    EXPECT_TRUE(window.IsOpen());
    Press(window, ibDecision);
    EXPECT_EQ(window.Closing, 1);
}

TEST_F(Messages, WaitKeyStopsTypingUntilAKeyAndTheKeyThenTypesOn) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"ab\\!cd"});
    window.Update();
    window.Update();
    EXPECT_TRUE(window.WaitKey);
    for (int i = 0; i < 30; ++i)
        window.Update();
    EXPECT_EQ(window.CharPos, 4);
    Press(window, ibCancel);
    EXPECT_FALSE(window.WaitKey);
    // The same update typed the rest.
    EXPECT_EQ(window.LineIndex, 1);
    // The frame of rest swallows a press; the next one closes.
    Press(window, ibDecision);
    EXPECT_EQ(window.Closing, 0);
    Press(window, ibDecision);
    EXPECT_EQ(window.Closing, 1);
}

TEST_F(Messages, NoKeyCloseClosesByItselfOnceEverythingIsTyped) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"ab\\^"});
    for (int update = 1; update <= 4; ++update) {
        window.Update();
        EXPECT_EQ(window.Closing, 0) << update;
    }
    window.Update();
    EXPECT_EQ(window.Closing, 1);
    for (int i = 0; i < 7; ++i)
        window.Update();
    EXPECT_FALSE(window.IsShown());
}

TEST_F(Messages, NothingIsTypedWhileTheWindowOpens) {
    TZavMessageWindow window{*ZavgSystem};
    window.BeginMessage();
    window.AddLine("ab");
    EXPECT_EQ(window.OpenState, 1);
    for (int i = 0; i < 6; ++i)
        window.Update();
    EXPECT_EQ(window.CharPos, 0);
    // The update that ends the opening types the first unit.
    window.Update();
    EXPECT_EQ(window.OpenState, 8);
    EXPECT_EQ(window.LineIndex, 1);
}

TEST_F(Messages, WithAFaceTheTextStopsBeingDrawnShortOfItButIsStillConsumed) {
    SetFace(true);
    TZavMessageWindow window{*ZavgSystem};
    // 30 units of two bytes: TextX runs to 360.
    Begin(window, {std::string(60, 'W')});
    TypeAll(window);
    EXPECT_EQ(window.LineIndex, 1);
    // The unit at TextX 216 is drawn from x 224; the one at 228 (past 226) is not.
    EXPECT_FALSE(window.ContentsSheet.IsRectEmpty(Bounds(224, 8, 12, 16)));
    EXPECT_TRUE(window.ContentsSheet.IsRectEmpty(Bounds(237, 0, 320 - 237, 96)));

    // Without a face the area ends at 298, where the sheet's edge ends the text as well.
    ZavgSystem->FaceAllowed = 0;
    Begin(window, {std::string(60, 'W')});
    TypeAll(window);
    EXPECT_FALSE(window.ContentsSheet.IsRectEmpty(Bounds(8 + 288, 8, 12, 16)));
}

// ---------------------------------------------------------------- placement

struct PlaceCase {
    const char* name;
    uint8_t scene;
    int32_t position;
    bool wasOpen;
    int32_t top, openState;
    bool wasOpenAfter;
};

class Placement : public Messages, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, TheFieldPlacesByTheOptionsAndOtherScenesAtTheBottomAtOnce) {
    const PlaceCase& c = GetParam();
    ZavgSystem->SceneRequest = c.scene;
    ZavgSystem->MessageOptions.Position = c.position;
    TZavMessageWindow window{*ZavgSystem};
    window.WindowWasOpen = c.wasOpen;
    window.BeginMessage();
    EXPECT_EQ(window.WindowX, 0);
    EXPECT_EQ(window.WindowY, c.top);
    EXPECT_EQ(window.WindowWidth, 320);
    EXPECT_EQ(window.WindowHeight, 80);
    EXPECT_EQ(window.MessagePosition, c.top / 80);
    EXPECT_EQ(window.OpenState, c.openState);
    EXPECT_EQ(window.WindowWasOpen, c.wasOpenAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Placement,
                         ::testing::ValuesIn(std::vector<PlaceCase>{
                             {"FieldTop", 0, 0, false, 0, 1, true},
                             {"FieldMiddle", 0, 1, false, 80, 1, true},
                             {"FieldBottom", 0, 2, false, 160, 1, true},
                             {"FieldReused", 0, 0, true, 0, 8, true},
                             // A stored position outside the three keeps the window on the screen.
                             {"FieldBelowTheBottom", 0, 7, false, 160, 1, true},
                             {"FieldAboveTheTop", 0, -3, false, 0, 1, true},
                             {"Menu", 1, 0, false, 160, 8, false},
                             {"Battle", 2, 1, false, 160, 8, false},
                             {"BattleReused", 2, 0, true, 160, 8, true},
                             {"Shop", 3, 0, false, 160, 8, false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messages, AvoidingThePartyMovesAMessageAwayFromIt) {
    struct Case {
        int32_t position, screenY, placed;
    };
    for (const Case c : {Case{0, 0, 2}, Case{0, 112, 2}, Case{0, 113, 0}, Case{1, 130, 1},
                         Case{2, 151, 2}, Case{2, 152, 0}, Case{1, 232, 0}, Case{1, 100, 2}})
        EXPECT_EQ(TZavMessageWindow::AvoidingPosition(c.position, c.screenY), c.placed)
            << c.position << " at " << c.screenY;
}

TEST_F(Messages, AvoidingThePartyReadsWhereTheFieldShowsIt) {
    ZavgSystem->MessageOptions.AvoidParty = 1;
    ZavgSystem->MessageOptions.Position = 1;
    ZavgMap->ViewY = 2 * 256; // two tiles down: the party stands 32 pixels higher on the screen
    TZavMessageWindow window{*ZavgSystem};
    std::vector<int32_t> tops;
    for (int32_t y : {8, 9, 10, 11}) { // screen y 112, 128, 144, 160
        ZavgParty->Y = y;
        window.BeginMessage();
        tops.push_back(window.WindowY);
    }
    EXPECT_EQ(tops, (std::vector<int32_t>{160, 80, 80, 0}));
}

TEST_F(Messages, TheTransparentOptionLeavesOnlyTextCursorAndFaceInTheField) {
    ZavgSystem->MessageOptions.Transparent = 1;
    TZavMessageWindow window{*ZavgSystem};
    window.BeginMessage();
    EXPECT_TRUE(window.ComposedSheet.Transparent);
    EXPECT_TRUE(window.ComposedSheet.IsRectEmpty(window.ComposedSheet.BoundsRect()));
    EXPECT_TRUE(window.BackgroundSheet.IsRectEmpty(window.BackgroundSheet.BoundsRect()));
    EXPECT_FALSE(window.IsOpenOpaque());

    // The next message without the option keeps its skin, but the sheet stays see-through.
    ZavgSystem->MessageOptions.Transparent = 0;
    window.BeginMessage();
    EXPECT_FALSE(window.ComposedSheet.IsRectEmpty(window.ComposedSheet.BoundsRect()));
    EXPECT_TRUE(window.ComposedSheet.Transparent);

    ZavgSystem->MessageOptions.Transparent = 1;
    ZavgSystem->SceneRequest = snBattle;
    TZavMessageWindow battle{*ZavgSystem};
    battle.BeginMessage();
    EXPECT_FALSE(battle.ComposedSheet.Transparent);
    EXPECT_FALSE(battle.ComposedSheet.IsRectEmpty(battle.ComposedSheet.BoundsRect()));
}

TEST_F(Messages, BeginMessageClearsTheMessageStateButKeepsTheInnPrice) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"\\C[3]\\S[5]ab\\^"});
    TypeAll(window);
    window.ChoiceCancelValue = 2;
    window.ChoiceResultTarget = TZavgBranchByte{};
    window.NumberValue = 5;
    window.NumberDigits = 2;
    window.NumberVariable = 9;
    window.InnPending = true;
    window.InnPrice = 30;
    window.Columns = 3;
    window.BeginMessage();
    EXPECT_EQ(window.LineCount(), 0);
    EXPECT_EQ(window.Columns, 1);
    EXPECT_EQ(window.ItemCount, 0);
    EXPECT_EQ(window.ContentLeft, 14);
    EXPECT_EQ(window.CellWidth, 292);
    EXPECT_EQ(window.LineIndex + window.CharPos + window.TextX + window.TextColour, 0);
    EXPECT_EQ(window.WaitFrames, 0);
    EXPECT_EQ(window.TypeSpeed, 1);
    EXPECT_FALSE(window.WaitKey);
    EXPECT_FALSE(window.NoKeyClose);
    EXPECT_EQ(window.ChoiceCancelValue, 0);
    EXPECT_FALSE(window.ChoiceResultTarget.has_value());
    EXPECT_EQ(window.NumberValue + window.NumberDigits + window.NumberVariable, 0);
    EXPECT_FALSE(window.InnPending);
    EXPECT_EQ(window.InnPrice, 30);
}

TEST_F(Messages, ANewMessageInTheFrameTheWindowBeganToCloseReusesItWithoutAnimation) {
    TZavMessageWindow window{*ZavgSystem};
    window.BeginMessage();
    window.AddLine("ab");
    for (int i = 0; i < 9; ++i)
        window.Update();
    Press(window, ibDecision);
    ASSERT_EQ(window.Closing, 1);
    window.BeginMessage();
    EXPECT_EQ(window.Closing, 0);
    EXPECT_EQ(window.OpenState, 8);

    // A frame later the field has cleared WindowWasOpen: the next one opens animated.
    window.AddLine("cd");
    TypeAndRest(window);
    Press(window, ibDecision);
    window.Update();
    ASSERT_EQ(window.Closing, 2);
    window.WindowWasOpen = false;
    window.BeginMessage();
    EXPECT_EQ(window.OpenState, 1);
    // The close runs out first, without hiding the window.
    EXPECT_EQ(window.Closing, 2);
    for (int i = 0; i < 6; ++i)
        window.Update();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.Closing, 0);
}

TEST_F(Messages, CloseIsAnimatedButInTheBattleTheWindowGoesAtOnce) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"ab"});
    TypeAll(window);
    window.Close();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.Closing, 1);
    // The closing window shows its skin without the text.
    EXPECT_TRUE(window.ContentsSheet.IsRectEmpty(window.ContentsSheet.BoundsRect()));

    ZavgSystem->SceneRequest = snBattle;
    Begin(window, {"ab"});
    window.Close();
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(window.LineCount(), 0);
    EXPECT_FALSE(window.WindowWasOpen);
}

TEST_F(Messages, HideEndsTheMessageTheGoldWindowAndTheReuse) {
    TZavMessageWindow never{*ZavgSystem};
    never.Hide(); // a window never set up hides too
    EXPECT_FALSE(never.IsShown());

    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"\\$ab"});
    ASSERT_TRUE(window.GoldWindow.IsShown());
    window.Hide();
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.GoldWindow.IsShown());
    EXPECT_EQ(window.LineCount(), 0);
    EXPECT_FALSE(window.WindowWasOpen);
}

// ---------------------------------------------------------------- the gold window

TEST_F(Messages, TheGoldCodeOpensTheGoldWindowAwayFromTheMessageInTheFieldOnly) {
    TZavMessageWindow bottom{*ZavgSystem};
    bottom.BeginMessage();
    bottom.AddLine("\\$Buy?");
    // At once, before any typing.
    EXPECT_TRUE(bottom.GoldWindow.IsShown());
    EXPECT_EQ(bottom.GoldWindow.WindowX, 232);
    EXPECT_EQ(bottom.GoldWindow.WindowY, 0);
    EXPECT_EQ(bottom.GoldWindow.WindowWidth, 88);
    EXPECT_EQ(bottom.GoldWindow.WindowHeight, 32);
    EXPECT_EQ(bottom.GoldWindow.OpenState, 1);

    ZavgSystem->MessageOptions.Position = 0;
    TZavMessageWindow top{*ZavgSystem};
    top.BeginMessage();
    top.AddLine("Buy? \\$");
    EXPECT_FALSE(top.GoldWindow.IsShown());
    TypeAll(top);
    EXPECT_EQ(top.GoldWindow.WindowY, 208);

    // Only the first line opens it when added.
    TZavMessageWindow second{*ZavgSystem};
    Begin(second, {"ab", "\\$cd"});
    EXPECT_FALSE(second.GoldWindow.IsShown());

    ZavgSystem->SceneRequest = snBattle;
    TZavMessageWindow battle{*ZavgSystem};
    Begin(battle, {"\\$Buy?"});
    TypeAll(battle);
    EXPECT_FALSE(battle.GoldWindow.IsShown());
}

TEST_F(Messages, TheGoldWindowOpensOnceAndAgainAtOnceWhenItsCloseBeganThisFrame) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"\\$ab"});
    for (int i = 0; i < 7; ++i)
        window.Update();
    EXPECT_TRUE(window.GoldWindow.IsOpen());
    window.ShowGold();
    EXPECT_EQ(window.GoldWindow.OpenState, 8);

    window.Close();
    EXPECT_EQ(window.GoldWindow.Closing, 1);
    window.BeginMessage();
    window.AddLine("\\$cd");
    EXPECT_EQ(window.GoldWindow.Closing, 0);
    EXPECT_EQ(window.GoldWindow.OpenState, 8);

    // A close begun earlier runs out while the window opens again.
    window.Close();
    window.Update();
    window.BeginMessage();
    window.AddLine("\\$cd");
    EXPECT_EQ(window.GoldWindow.Closing, 2);
    EXPECT_EQ(window.GoldWindow.OpenState, 1);
}

// ---------------------------------------------------------------- choices

// A message with choices, typed, its answer going into a frame's branch byte.
class Choices : public Messages {
protected:
    void Offer(TZavMessageWindow& window, const std::vector<std::string>& lines,
               const std::vector<std::string>& choices, int32_t cancelValue) {
        Begin(window, lines);
        for (const std::string& choice : choices)
            window.AddChoice(choice);
        window.ChoiceCancelValue = cancelValue;
        frame->SetBranchResult(0, 77);
        window.ChoiceResultTarget = frame->BranchByte(0);
        TypeAndRest(window);
        Sounds();
    }
    uint8_t Answer() const { return frame->BranchResult(0); }

    std::unique_ptr<TZavgScriptData> frame = std::make_unique<TZavgScriptData>(1);
};

TEST_F(Choices, TheCursorStartsOnTheFirstChoiceAndWrapsAroundThem) {
    TZavMessageWindow window{*ZavgSystem};
    Offer(window, {"Which way?"}, {"Left", "Right", "Back"}, 0);
    EXPECT_TRUE(window.CursorActive);
    EXPECT_EQ(window.ContentTop, 24);
    EXPECT_EQ(window.CursorRect(0), Rect(10, 24, 310, 40));
    std::vector<int32_t> indices;
    for (uint16_t key : {ibDown, ibDown, ibDown, ibUp}) {
        Press(window, key);
        indices.push_back(window.ItemIndex);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 0, 2}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>(4, "Cursor")));
    Press(window, ibDecision);
    EXPECT_EQ(Answer(), 2);
    EXPECT_EQ(window.Closing, 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Decision"}));
}

TEST_F(Choices, CancelWritesTheCancelValueLessOneOrDoesNothingForZero) {
    TZavMessageWindow window{*ZavgSystem};
    Offer(window, {}, {"Yes", "No"}, 0);
    Press(window, ibCancel);
    EXPECT_EQ(Answer(), 77);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(Sounds().empty());

    Offer(window, {}, {"Yes", "No"}, 5);
    Press(window, ibCancel);
    EXPECT_EQ(Answer(), 4);
    EXPECT_EQ(window.Closing, 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cancel"}));

    // Both keys in one frame: the decision is taken, then the cancel overrides it.
    Offer(window, {}, {"Yes", "No"}, 3);
    Press(window, ibDecision | ibCancel);
    EXPECT_EQ(Answer(), 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Decision", "Cancel"}));
}

TEST_F(Choices, TheInnRefusesTheStayWithTheBuzzerWhileGoldIsShort) {
    TZavMessageWindow window{*ZavgSystem};
    Offer(window, {"A night is 10 gold."}, {"Stay", "Leave"}, 2);
    window.InnPending = true;
    window.InnPrice = 10;
    Press(window, ibDecision);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(Answer(), 77);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Buzzer"}));
    Press(window, ibDown);
    Press(window, ibDecision);
    EXPECT_EQ(Answer(), 1);

    // A free night is never short of gold.
    Offer(window, {"Rest?"}, {"Stay", "Leave"}, 2);
    window.InnPending = true;
    window.InnPrice = 0;
    Press(window, ibDecision);
    EXPECT_EQ(Answer(), 0);
}

TEST_F(Choices, WithAFaceTheCursorRowsMakeRoomForIt) {
    SetFace(false);
    TZavMessageWindow left{*ZavgSystem};
    Offer(left, {"Well?"}, {"Yes", "No"}, 0);
    EXPECT_EQ(left.ContentLeft, 86);
    EXPECT_EQ(left.CellWidth, 220);
    EXPECT_EQ(left.CursorRect(1), Rect(82, 40, 310, 56));

    SetFace(true);
    TZavMessageWindow right{*ZavgSystem};
    Offer(right, {"Well?"}, {"Yes", "No"}, 0);
    EXPECT_EQ(right.ContentLeft, 14);
    EXPECT_EQ(right.CursorRect(1), Rect(10, 40, 238, 56));
}

TEST_F(Choices, AnAnswerToAFrameThatEndedIsDroppedAndAMissingTargetIsAFault) {
    TZavMessageWindow window{*ZavgSystem};
    Offer(window, {}, {"Yes", "No"}, 1);
    frame.reset();
    Press(window, ibDecision);
    EXPECT_EQ(window.Closing, 1);

    frame = std::make_unique<TZavgScriptData>(1);
    Offer(window, {}, {"Yes", "No"}, 1);
    window.ChoiceResultTarget.reset();
    EXPECT_THROW(Press(window, ibDecision), Exception);
}

// ---------------------------------------------------------------- number input

TEST_F(Messages, NumberInputTurnsTheDigitUnderTheCursorAndStoresTheNumber) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {"How many?"});
    window.NumberDigits = 3;
    window.NumberVariable = 5;
    TypeAndRest(window);
    window.Update();
    EXPECT_TRUE(window.CursorActive);
    EXPECT_EQ(window.Columns, 3);
    EXPECT_EQ(window.ItemCount, 3);
    EXPECT_EQ(window.ContentLeft, 20);
    EXPECT_EQ(window.ContentTop, 24);
    EXPECT_EQ(window.CursorRect(1), Rect(28, 24, 42, 40));
    Sounds();

    Press(window, ibUp);
    EXPECT_EQ(window.NumberValue, 100);
    Press(window, ibDown);
    Press(window, ibDown);
    EXPECT_EQ(window.NumberValue, 900);
    Press(window, ibRight);
    Press(window, ibDown);
    EXPECT_EQ(window.NumberValue, 990);
    Press(window, ibRight);
    Press(window, ibRight); // no wrap
    EXPECT_EQ(window.ItemIndex, 2);
    Press(window, ibUp);
    EXPECT_EQ(window.NumberValue, 991);
    // Five digit turns and two moves, each with the cursor sound.
    EXPECT_EQ(Sounds(), (std::vector<std::string>(7, "Cursor")));
    // Cancel does nothing here.
    Press(window, ibCancel);
    EXPECT_TRUE(window.IsOpen());
    Press(window, ibDecision);
    EXPECT_EQ(ZavgSystem->GetVariable(5), 991);
    EXPECT_EQ(window.Closing, 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Decision"}));
}

TEST_F(Messages, ATurnedDigitShowsOverTheOldOneForOneDrawnFrame) {
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {});
    window.NumberDigits = 1;
    window.Update();
    window.Draw();
    const TRect cell = window.CursorRect(0);
    const auto cellPixels = [&] {
        std::vector<uint8_t> pixels;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                pixels.push_back(window.ComposedSheet.RowPointer(y)[x]);
        return pixels;
    };
    // 0 to 8 and back: the cell drawn after each turn is not the one drawn a frame later.
    for (uint16_t key : {ibDown, ibDown, ibUp, ibUp}) {
        Press(window, key);
        window.Draw();
        const auto turned = cellPixels();
        window.Draw();
        EXPECT_NE(turned, cellPixels()) << window.NumberValue;
    }
}

TEST_F(Messages, ANumberInputWithoutLinesStartsAtOnceAndKeepsToNineDigits) {
    SetFace(false);
    TZavMessageWindow window{*ZavgSystem};
    Begin(window, {});
    window.NumberDigits = 12;
    window.NumberVariable = 2;
    window.Update();
    EXPECT_EQ(window.NumberDigits, 9);
    EXPECT_EQ(window.ContentLeft, 92);
    EXPECT_EQ(window.ContentTop, 8);
    Press(window, ibDown);
    EXPECT_EQ(window.NumberValue, 900000000);
    Press(window, ibDecision);
    EXPECT_EQ(ZavgSystem->GetVariable(2), 900000000);
}

// ---------------------------------------------------------------- face and arrow

TEST_F(Messages, TheFaceShowsOnceTheWindowIsOpenOnItsSide) {
    SetFace(false);
    TZavMessageWindow window{*ZavgSystem};
    window.BeginMessage();
    window.AddLine("ab");
    ClearBoard();
    window.Draw();
    EXPECT_NE(BoardPixel(16 + 24, 176 + 24), FacePixel(24, 24));
    for (int i = 0; i < 7; ++i)
        window.Update();
    window.Draw();
    EXPECT_EQ(BoardPixel(16 + 24, 176 + 24), FacePixel(24, 24));
    EXPECT_EQ(BoardPixel(16, 176), FacePixel(0, 0));
    // The text begins beside it.
    EXPECT_FALSE(window.ContentsSheet.IsRectEmpty(Bounds(80, 8, 12, 16)));
    EXPECT_TRUE(window.ContentsSheet.IsRectEmpty(Bounds(8, 8, 12, 16)));

    ZavgSystem->FaceSettings.Right = 1;
    window.Draw();
    EXPECT_EQ(BoardPixel(256 + 24, 176 + 24), FacePixel(24, 24));

    // A pooled message shows no face.
    ZavgSystem->FaceAllowed = 0;
    ClearBoard();
    window.Draw();
    EXPECT_NE(BoardPixel(256 + 24, 176 + 24), FacePixel(24, 24));
}

TEST_F(Messages, TheWaitArrowBlinksWhileAKeyIsAwaitedOnly) {
    const uint16_t arrow = SystemGraphic->Sheet.Colors[kArrow];
    TZavMessageWindow window{*ZavgSystem};
    // The widest row of the down arrow, in the middle of the window's bottom edge.
    const auto arrowShown = [&] {
        ClearBoard();
        window.Draw();
        return BoardPixel(160, 160 + 80 - 8 + 1) == arrow;
    };
    Begin(window, {"ab\\!cd"});
    EXPECT_FALSE(arrowShown());
    window.Update();
    EXPECT_FALSE(arrowShown());
    // From the update that meets the wait on: 20 frames shown, 20 hidden.
    std::vector<bool> shown, expected;
    for (int update = 0; update < 45; ++update) {
        window.Update();
        shown.push_back(arrowShown());
        expected.push_back(update / 20 % 2 == 0);
    }
    EXPECT_TRUE(window.WaitKey);
    EXPECT_EQ(shown, expected);

    // Typed to the end, the arrow starts over.
    Press(window, ibDecision);
    EXPECT_EQ(window.LineIndex, 1);
    EXPECT_TRUE(arrowShown());

    // Not over choices, a number input or a message that closes by itself.
    Begin(window, {"ab"});
    window.AddChoice("Yes");
    window.ChoiceResultTarget = TZavgBranchByte{};
    TypeAndRest(window);
    EXPECT_FALSE(arrowShown());
    Begin(window, {"ab"});
    window.NumberDigits = 2;
    TypeAll(window);
    EXPECT_FALSE(arrowShown());
    Begin(window, {"ab\\^"});
    TypeAll(window);
    EXPECT_FALSE(arrowShown());
}

// ---------------------------------------------------------------- the pool

TEST(MessagePool, KeepsLinesInOrderAndGivesAnEmptyLineWhenEmpty) {
    TZavMessagePool pool;
    EXPECT_EQ(pool.Take(), "");
    pool.Add("one");
    pool.Add("");
    pool.Add("two");
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.Take(), "one");
    EXPECT_EQ(pool.Take(), "");
    EXPECT_EQ(pool.Count(), 1);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
}

// ---------------------------------------------------------------- as the interpreter sees it

// Commands the tests add at codes no family uses, doing through the link what
// the message commands will do.
constexpr int32_t kShowMessage = 90201; // one message line, Text
constexpr int32_t kShowChoices = 90202; // the choice cases that follow; p0 the cancel value
constexpr int32_t kInputNumber = 90203; // p0 digits into variable p1
constexpr int32_t kMark = 90204;        // notes p0

std::vector<int32_t> Marks;

// The window of the command, in the window on screen unless it closes.
void OpenUnlessShown() {
    TZavgSceneLink& link = SceneLink();
    if (!link.IsShown() || link.Closing() != 0) {
        ZavgSystem->FaceAllowed = 1;
        link.BeginMessage();
    }
}

const TZavgCommandTable& LinkCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands = EventCommandTable();
        commands.Set(kShowMessage,
                     [](TZavgBaseScripter& s, TZavgScriptData&, const TZavEventScriptLine& l) {
                         ZavgSystem->FaceAllowed = 1;
                         SceneLink().BeginMessage();
                         SceneLink().AddLine(l.Text);
                         s.WaitingForMessage = 1;
                     });
        commands.Set(kShowChoices,
                     [](TZavgBaseScripter& s, TZavgScriptData& f, const TZavEventScriptLine& l) {
                         OpenUnlessShown();
                         TZavgSceneLink& link = SceneLink();
                         link.SetChoiceCancelValue(l.Param(0));
                         for (int32_t i = f.InstructionPointer; i < f.Script.Count(); ++i) {
                             const TZavEventScriptLine& c = f.Script.Line(i);
                             if (c.Indent > l.Indent) continue;
                             if (c.Code != ecChoiceCase || c.Param(0) > 3) break;
                             link.AddChoice(c.Text);
                         }
                         s.WaitingForMessage = 1;
                         link.SetChoiceResultTarget(f.BranchByte(l.Indent));
                     });
        commands.Set(kInputNumber,
                     [](TZavgBaseScripter& s, TZavgScriptData&, const TZavEventScriptLine& l) {
                         OpenUnlessShown();
                         SceneLink().SetNumberDigits(l.Param(0));
                         SceneLink().SetNumberVariable(l.Param(1));
                         s.WaitingForMessage = 1;
                     });
        commands.Set(kMark, [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine& l) {
            Marks.push_back(l.Param(0));
        });
        return commands;
    }();
    return table;
}

struct L {
    int32_t Code;
    int32_t Indent = 0;
    std::vector<int32_t> Params = {};
    std::string Text = {};
};

TZavEventScriptList Script(std::initializer_list<L> lines) {
    TZavEventScriptList script;
    for (const L& l : lines) {
        TZavEventScriptLine line;
        line.Code = l.Code;
        line.Indent = l.Indent;
        line.Text = l.Text;
        line.SetParamCount(static_cast<int32_t>(l.Params.size()));
        for (size_t i = 0; i < l.Params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), l.Params[i]);
        script.Add(line);
    }
    return script;
}

// The real window and pool behind the link, and the main interpreter, run
// frame by frame the way the field runs them.
class Interpreted : public Messages {
protected:
    Interpreted() { Marks.clear(); }

    void FieldFrame(uint16_t pressed = 0) {
        if (window.Closing > 0) window.WindowWasOpen = false;
        input->Pressed = pressed;
        input->Repeated = pressed;
        window.Update();
        scripter.UpdateMapInterpreter();
        input->Pressed = 0;
        input->Repeated = 0;
    }
    // Frames until the window waits for an answer (typed, at rest, open).
    void UntilAnswerAwaited() {
        for (int i = 0; i < 100 && !(window.IsOpen() && window.LineIndex >= window.LineCount() &&
                                     window.WaitFrames == 0);
             ++i)
            FieldFrame();
    }

    TZavMessageWindow& window = *ZavMessageWindow;
    TZavMessagePool& pool = *ZavMessagePool;
    TZavgSceneLink& link = SceneLink();
    TZavgScripter scripter{LinkCommands()};
};

TEST_F(Interpreted, AMessageAChoiceAndANumberRunThroughTheLinkIntoTheWindow) {
    scripter.StartScript(0, Script({
                                {kShowMessage, 0, {}, "Pick one"},
                                {kShowChoices, 0, {2}},
                                {ecChoiceCase, 0, {0}, "Left"},
                                {kMark, 1, {1}},
                                {ecChoiceCase, 0, {1}, "Right"},
                                {kMark, 1, {2}},
                                {kInputNumber, 0, {2, 7}},
                                {kMark, 0, {3}},
                                {ecEndOfScript},
                            }));
    FieldFrame();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.OpenState, 1);
    EXPECT_EQ(window.Lines, (std::vector<std::string>{"Pick one"}));
    UntilAnswerAwaited();
    // The interpreter waits for the window.
    EXPECT_EQ(scripter.TopFrame().InstructionPointer, 1);

    // The choices take the window over in the frame it begins to close.
    FieldFrame(ibDecision);
    EXPECT_EQ(window.Closing, 0);
    EXPECT_EQ(window.OpenState, 8);
    EXPECT_EQ(window.Lines, (std::vector<std::string>{"  Left", "  Right"}));
    EXPECT_EQ(window.ChoiceCancelValue, 2);
    UntilAnswerAwaited();
    FieldFrame(ibDown);
    FieldFrame(ibDecision);
    EXPECT_EQ(Marks, (std::vector<int32_t>{2}));
    EXPECT_EQ(window.NumberDigits, 2);
    EXPECT_EQ(window.NumberVariable, 7);

    FieldFrame();
    FieldFrame(ibUp);
    FieldFrame(ibUp);
    FieldFrame(ibRight);
    FieldFrame(ibDown);
    EXPECT_EQ(window.NumberValue, 29);
    FieldFrame(ibDecision);
    EXPECT_EQ(ZavgSystem->GetVariable(7), 29);
    EXPECT_EQ(Marks, (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(scripter.IsRunning());
    for (int i = 0; i < 7; ++i)
        FieldFrame();
    EXPECT_FALSE(window.IsShown());
}

TEST_F(Interpreted, PooledLinesGoPageByPageAndAPageBreakEndsOnlyAPageWithLines) {
    for (const char* line : {"", "Alex grew to level 2", "HP up", "", "Brea learnt Fire", "a", "b",
                             "c", "d", "", "", "e"})
        link.PoolAdd(line);
    std::vector<std::vector<std::string>> pages;
    std::vector<int32_t> openings;
    FieldFrame();
    // Each decision closes a page; the next one takes the window over at once.
    while (window.IsShown() && window.Closing == 0 && pages.size() < 10) {
        openings.push_back(window.OpenState);
        UntilAnswerAwaited();
        pages.push_back(window.Lines);
        EXPECT_EQ(ZavgSystem->FaceAllowed, 0);
        FieldFrame(ibDecision);
    }
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{
                         {"Alex grew to level 2", "HP up"},
                         {"Brea learnt Fire", "a", "b", "c"},
                         {"d"},
                         {"e"},
                     }));
    // The first page opens; the next ones take the window over as it begins to close.
    EXPECT_EQ(openings[0], 1);
    for (size_t i = 1; i < openings.size(); ++i)
        EXPECT_EQ(openings[i], 8);
    EXPECT_EQ(window.Closing, 1);
}

TEST_F(Interpreted, TheLinkAnswersForTheWindowAndThePool) {
    EXPECT_FALSE(link.IsShown());
    EXPECT_FALSE(link.ChoiceResultTarget().Read().has_value());
    link.BeginMessage();
    link.AddLine("one");
    link.AddChoice("two");
    EXPECT_TRUE(link.IsShown());
    EXPECT_TRUE(link.WindowWasOpen());
    EXPECT_EQ(link.LineCount(), 2);
    EXPECT_EQ(window.ItemCount, 1);
    link.SetInnPending(true);
    link.SetInnPrice(12);
    EXPECT_TRUE(link.InnPending());
    EXPECT_EQ(link.InnPrice(), 12);
    TZavgScriptData frame(1);
    frame.SetBranchResult(2, 5);
    link.SetChoiceResultTarget(frame.BranchByte(2));
    EXPECT_EQ(link.ChoiceResultTarget().Read(), 5);
    link.Close();
    EXPECT_EQ(link.Closing(), 1);
    link.Hide();
    EXPECT_FALSE(link.IsShown());
    EXPECT_FALSE(link.TestPlay());
    IsTestPlay = 1;
    EXPECT_TRUE(link.TestPlay());
    link.PoolAdd("x");
    EXPECT_EQ(link.PoolCount(), 1);
    EXPECT_EQ(link.PoolTake(), "x");
}

// ---------------------------------------------------------------- pictures

// Three windows on one board: top, middle and bottom, each drawn in its own
// state; the board behind them striped, so a see-through window shows it.
class Pictures : public Messages {
protected:
    Pictures() {
        for (int y = 0; y < 240; ++y)
            Board().FillRect({0, y, 320, y + 1}, (y / 8) % 2 ? 0x305030 : 0x406040);
    }
    void PlaceAt(TZavMessageWindow& window, int32_t position,
                 const std::vector<std::string>& lines) {
        ZavgSystem->MessageOptions.Position = position;
        Begin(window, lines);
    }
    // Typed for this many updates, then drawn.
    static void Show(TZavMessageWindow& window, int updates) {
        for (int i = 0; i < updates; ++i)
            window.Update();
        window.Draw();
    }
};

// The gold window's figures appear once its opening has ended: blank in its
// last opening frame.
TEST_F(Pictures, TheGoldCodeShowsThePartysGoldRightAlignedBeforeTheCurrency) {
    DbVocabulary->Currency = "Gold";
    ZavgPartyInfo->Gold = 1234;
    TZavMessageWindow window{*ZavgSystem};
    ZavgSystem->MessageOptions.Position = 2;
    window.BeginMessage(); // opens animated, and the gold window with it
    window.AddLine("\\$Your purse holds this much.");
    ClearBoard();
    for (int i = 0; i < 6; ++i)
        window.Update();
    window.GoldWindow.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_gold_opening"));
    ClearBoard();
    TypeAndRest(window);
    window.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_gold"));
}

TEST_F(Pictures, MessagesWithAFaceOnEitherSide) {
    SetFace(false);
    TZavMessageWindow top{*ZavgSystem};
    PlaceAt(top, 0, {"Welcome, \\N[1]!", "The road north is", "closed since spring."});
    // Frame 13 of the typing: the second line half done.
    Show(top, 13);
    EXPECT_EQ(top.LineIndex, 1);

    SetFace(true);
    TZavMessageWindow bottom{*ZavgSystem};
    PlaceAt(bottom, 2, {kA + kI + kU + kE + " \\N[2]", "Typed to the end."});
    TypeAndRest(bottom);
    bottom.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_face"));
}

TEST_F(Pictures, ColourSpeedAndGlyphCodes) {
    TZavMessageWindow top{*ZavgSystem};
    const std::vector<std::string> lines = {
        "\\C[2]Red \\C[4]Blue \\C[3]Grey \\C[0]plain \\c[11]eleven",
        "$A$B$C cost $$5 a\\\\b c\\_d e",
        "\\S[6]Slowly now...",
    };
    PlaceAt(top, 0, lines);
    // 14 and 13 units, then the third line one byte and 3 frames at a time: "Slo".
    Show(top, 36);
    EXPECT_EQ(top.LineIndex, 2);
    EXPECT_EQ(top.CharPos, 8);

    // See-through over the stripes.
    TZavMessageWindow middle{*ZavgSystem};
    ZavgSystem->MessageOptions.Transparent = 1;
    PlaceAt(middle, 1, lines);
    ZavgSystem->MessageOptions.Transparent = 0;
    TypeAndRest(middle);
    middle.Draw();

    TZavMessageWindow bottom{*ZavgSystem};
    PlaceAt(bottom, 2, lines);
    TypeAndRest(bottom);
    bottom.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_codes"));
}

TEST_F(Pictures, ChoicesWithTheCursor) {
    TZavgScriptData frame(1);
    TZavMessageWindow top{*ZavgSystem};
    PlaceAt(top, 0, {"Where to?"});
    for (const char* choice : {"The harbour", "The old mill", "Nowhere"})
        top.AddChoice(choice);
    top.ChoiceResultTarget = frame.BranchByte(0);
    TypeAndRest(top);
    Press(top, ibDown);
    Press(top, ibDown);
    top.Draw();

    SetFace(false);
    TZavMessageWindow bottom{*ZavgSystem};
    PlaceAt(bottom, 2, {"Shall we rest?"});
    bottom.AddChoice("\\C[3]Stay");
    bottom.AddChoice("\\C[0]Leave");
    bottom.ChoiceResultTarget = frame.BranchByte(0);
    TypeAndRest(bottom);
    Show(bottom, 12); // the cursor's second picture
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_choice"));
}

TEST_F(Pictures, NumberInputs) {
    TZavMessageWindow top{*ZavgSystem};
    PlaceAt(top, 0, {"How many arrows?"});
    top.NumberDigits = 3;
    TypeAndRest(top);
    top.Update();
    Press(top, ibUp);
    Press(top, ibRight);
    Press(top, ibUp);
    Press(top, ibUp);
    top.Draw();
    EXPECT_EQ(top.NumberValue, 120);

    SetFace(false);
    TZavMessageWindow bottom{*ZavgSystem};
    PlaceAt(bottom, 2, {"The code of the lock:"});
    bottom.NumberDigits = 5;
    TypeAndRest(bottom);
    bottom.Update();
    Press(bottom, ibDown);
    for (int i = 0; i < 4; ++i)
        Press(bottom, ibRight);
    Press(bottom, ibUp);
    Show(bottom, 1);
    EXPECT_EQ(bottom.NumberValue, 90001);
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "message_number"));
}

} // namespace
