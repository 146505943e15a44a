/*
 * Checks event scripts from the single line up to a table of events: lines form a script, a page
 * holds a script and a condition, and an event holds pages. A page stores its script as a length
 * in chunk 51 and packed lines in chunk 52, and several tests turn on what happens when the two
 * disagree. Loads start from reset values, so absent, unknown or wrongly sized fields leave
 * defaults, while a script line cut short raises EReadError.
 */
#include "ZD_Event.h"

#include <gtest/gtest.h>
#include <initializer_list>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

TZavEventScriptLine Line(int32_t code, int32_t indent, std::string text,
                         std::initializer_list<int32_t> params) {
    TZavEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.Text = std::move(text);
    // The count must be set before the values, because SetParam ignores an index outside it.
    line.SetParamCount(static_cast<int32_t>(params.size()));
    int32_t index = 0;
    for (int32_t param : params)
        line.SetParam(index++, param);
    return line;
}

TZavEventScriptList Script(std::initializer_list<TZavEventScriptLine> lines) {
    TZavEventScriptList script;
    for (const auto& line : lines)
        script.Add(line);
    return script;
}

// A message, a line with a negative parameter and one of two groups, and the end line.
TZavEventScriptList SampleScript() {
    return Script({Line(10110, 0, "Hi", {}), Line(10220, 1, "", {-1, 300}), Line(0, 0, "", {})});
}
// The first line takes 7 bytes: 10110 is 78 * 128 + 126, or CE 7E, then indent, text length, two
// letters and a parameter count of 0. The second takes 12, with five for -1 and two for 300, which
// is 2 * 128 + 44. The end line's 4 bring the total to the 23 stored in chunk 51.
const char* const kSampleScript = "CE 7E 00 02 48 69 00"                 // 10110
                                  " CF 6C 01 00 02 8F FF FF FF 7F 82 2C" // 10220
                                  " 00 00 00 00";                        // end
const char* const kEndLine = "00 00 00 00";

// The fields of a page at their reset values but for the trigger, up to its
// script: the fixed bytes, the condition and the empty route.
ChunkList PageFields(uint8_t trigger = 0) {
    // Chunks 21, 22, 24, 32 and 37 are missing because a page leaves them out at their reset
    // values.
    return ChunkList()
        .Record(2, ChunkList().Byte(1, 0).Int(7, 1))
        .Byte(23, 2)
        .Byte(25, 0)
        .Byte(31, 0)
        .Byte(33, trigger)
        .Byte(34, 0)
        .Byte(35, 0)
        .Byte(36, 0)
        .Record(41, ChunkList().Raw(12, {}));
}

// A page at its reset values: the script is one end line.
ChunkList ResetPage() {
    // Chunk 51 counts bytes, not lines, so one end line gives 4.
    return PageFields().Int(51, 4).Raw(52, Hex(kEndLine));
}

std::vector<int32_t> Codes(const TZavEventScriptList& script) {
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < script.Count(); ++i)
        codes.push_back(script.Line(i).Code);
    return codes;
}

} // namespace

TEST(EventScriptLine, ParametersOutsideTheCountReadZeroAndIgnoreWrites) {
    auto line = Line(10210, 0, "", {4, 5, 6});
    EXPECT_EQ(line.Param(2), 6);
    for (int32_t outside : {3, 5, -1})
        EXPECT_EQ(line.Param(outside), 0) << outside;
    line.SetParam(5, 9);
    line.SetParam(-1, 9);
    EXPECT_EQ(line, Line(10210, 0, "", {4, 5, 6}));

    // Growing fills with 0, shrinking drops from the end, and a negative count means none.
    line.SetParamCount(4);
    EXPECT_EQ(line, Line(10210, 0, "", {4, 5, 6, 0}));
    line.SetParamCount(1);
    EXPECT_EQ(line, Line(10210, 0, "", {4}));
    line.SetParamCount(-3);
    EXPECT_EQ(line.ParamCount(), 0);
}

TEST(EventScript, LinesPackBackToBackAndUnpackAsTheyWere) {
    TByteWriter packed;
    // The packed form has no line count: Unpack reads until the data ends, so the reader must hold
    // the script and nothing after it.
    SampleScript().Pack(packed);
    EXPECT_BYTES(packed.Bytes(), kSampleScript);

    const Bytes stored = Hex(kSampleScript);
    TByteReader reader(stored);
    TZavEventScriptList script;
    script.Unpack(reader);
    EXPECT_EQ(script, SampleScript());
    EXPECT_EQ(script.Line(1).Param(0), -1);
    EXPECT_EQ(script.Line(1).Param(1), 300);
    // Unlike a parameter index, a line index outside the list raises.
    EXPECT_THROW(script.Line(3), Exception);
    EXPECT_THROW(script.Line(-1), Exception);

    const Bytes none;
    TByteReader empty(none);
    script.Unpack(empty);
    EXPECT_EQ(script.Count(), 0);
    EXPECT_THROW(script.Line(0), Exception);
}

TEST(EventScript, ALineCutShortRaisesAndLeavesTheListEmpty) {
    // A count of 2^32 - 1 is -1 as a signed number, and must raise and not pass for a line without
    // parameters.
    for (const char* packed : {
             "00 00 00",                // no parameter count
             "00 00 05 41",             // text past the end
             "00 00 00 03 01 02",       // a parameter missing
             "00 00 00 8F FF FF FF 7F", // a parameter count of 2^32 - 1
             "00 00 00 00  00 00",      // the end line, then a line cut short
         }) {
        // Starts filled, so a count of 0 shows that the old lines are gone, and in the last case
        // also the whole line unpacked before the cut.
        TZavEventScriptList script = SampleScript();
        const Bytes bytes = Hex(packed);
        TByteReader reader(bytes);
        EXPECT_THROW(script.Unpack(reader), EReadError) << packed;
        EXPECT_EQ(script.Count(), 0) << packed;
    }
}

TEST(EventScript, AssignCopiesTheLines) {
    TZavEventScriptList copy;
    const TZavEventScriptList source = SampleScript();
    copy.Assign(source);
    copy.Line(1).SetParam(0, 7);
    EXPECT_EQ(source.Line(1).Param(0), -1);
    EXPECT_EQ(copy.Line(1).Param(0), 7);
}

TEST(EventCondition, HeroIsLeftOutOnlyWhenZeroAndReadsBackAsHero1) {
    TZavEventCondition condition;
    EXPECT_BYTES(Saved(condition), ChunkList().Byte(1, 0).Int(7, 1));
    // Together the flags are 0x25. They don't decide which fields are written: SwitchB and ItemId
    // still get chunks 3 and 6.
    condition.Flags =
        TZavEventCondition::kSwitchA | TZavEventCondition::kVariable | TZavEventCondition::kTimer;
    condition.SwitchA = 7;
    condition.SwitchB = 2;
    condition.VariableId = 3;
    condition.VariableValue = -5;
    condition.ItemId = 12;
    condition.TimerLimit = 90;
    // Zero is the one value left out, and an absent chunk 7 reads as 1, so a 0 doesn't survive
    // saving and loading.
    condition.HeroId = 0;
    const Bytes expected =
        ChunkList().Byte(1, 0x25).Int(2, 7).Int(3, 2).Int(4, 3).Int(5, -5).Int(6, 12).Int(8, 90);
    EXPECT_BYTES(Saved(condition), expected);

    TZavEventCondition back;
    Load(back, expected);
    EXPECT_EQ(back.HeroId, 1);
    EXPECT_EQ(back.VariableValue, -5);
    // The new bytes have no chunk 2, so SwitchA falls back from 7 to its reset value 1.
    Load(back, ChunkList().Byte(1, 0x10).Int(7, 4));
    EXPECT_EQ(back.HeroId, 4);
    EXPECT_EQ(back.SwitchA, 1);
}

TEST(EventPage, AResetPageWritesItsFixedFieldsConditionRouteAndEndLine) {
    TZavEventPageItem page(1);
    EXPECT_BYTES(Saved(page), ResetPage());
    ASSERT_EQ(page.Script().Count(), 1);
    EXPECT_EQ(page.Script().Line(0), Line(0, 0, "", {}));
}

TEST(EventPage, ChosenFieldsAreWrittenInChunkOrder) {
    TZavEventPageItem page(2);
    page.Condition.Flags = TZavEventCondition::kHero;
    page.Condition.HeroId = 3;
    page.CharSetName = "Actor1";
    page.CharSetIndex = 5;
    page.Facing = 3;
    page.Pattern = 0;
    page.Transparent = 1;
    page.MoveType = 6;
    page.MoveFrequency = 8;
    page.Trigger = 4;
    page.Priority = 1;
    page.ForbidOverlap = 1;
    page.AnimationType = 5;
    page.MoveSpeed = 6;
    // The command packs to the single byte 10, which is 16. Repeat at 0 adds chunk 21, which the
    // empty reset route lacks.
    TZavMoveRouteItem turn;
    turn.Code = 16;
    page.MoveRoute.Add(turn);
    page.MoveRoute.Repeat = 0;
    page.SetScript(SampleScript());
    const Bytes expected = ChunkList()
                               .Record(2, ChunkList().Byte(1, 0x10).Int(7, 3))
                               .String(21, "Actor1")
                               .Int(22, 5)
                               .Byte(23, 3)
                               .Int(24, 0)
                               .Byte(25, 1)
                               .Byte(31, 6)
                               .Int(32, 8)
                               .Byte(33, 4)
                               .Byte(34, 1)
                               .Byte(35, 1)
                               .Byte(36, 5)
                               .Int(37, 6)
                               .Record(41, ChunkList().Int(11, 1).Raw(12, Hex("10")).Byte(21, 0))
                               .Int(51, 23)
                               .Raw(52, Hex(kSampleScript));
    EXPECT_BYTES(Saved(page), expected);

    TZavEventPageItem back(2);
    Load(back, expected);
    EXPECT_EQ(back.Script(), SampleScript());
    EXPECT_EQ(back.CharSetName, "Actor1");
    EXPECT_EQ(back.Pattern, 0);
    EXPECT_EQ(back.AnimationType, 5);
    EXPECT_EQ(back.MoveRoute.Command(0).Code, 16);
    EXPECT_EQ(back.Condition.HeroId, 3);
    // The same bytes again also cover the fields not checked one by one.
    EXPECT_BYTES(Saved(back), expected);
}

TEST(EventPage, MissingUnknownAndMisSizedChunksKeepTheResetValues) {
    TZavEventPageItem page(1);
    // Chunks in falling order, an unknown one, fixed bytes of the wrong size.
    Load(page, ChunkList()
                   .Int(37, 2)
                   .Raw(36, Hex("01 00"))
                   .Raw(60, Hex("FF FF"))
                   .Raw(23, {})
                   .Raw(2, ChunkList().Raw(1, Hex("01 01")).Int(2, 9)));
    EXPECT_EQ(page.MoveSpeed, 2);
    EXPECT_EQ(page.AnimationType, 0);
    EXPECT_EQ(page.Facing, 2);
    // The condition keeps the same rule inside its own record: the two-byte flags are passed over,
    // yet chunk 2 after them is read.
    EXPECT_EQ(page.Condition.Flags, 0);
    EXPECT_EQ(page.Condition.SwitchA, 9);
    EXPECT_EQ(page.MoveFrequency, 3);
    // Without chunks 51 and 52 the script is the end line of the reset.
    EXPECT_EQ(page.Script(), Script({Line(0, 0, "", {})}));
}

TEST(EventPage, AZeroByteScriptIsAnEmptyLineList) {
    TZavEventPageItem page(1);
    // An empty block is not the same as an absent one, which would leave the end line of the
    // reset.
    const Bytes stored = ChunkList().Int(51, 0).Raw(52, {});
    Load(page, stored);
    EXPECT_EQ(page.Script().Count(), 0);
    EXPECT_THROW(page.Script().Line(0), Exception);
    // A length of 0 is left out; the empty block alone reads back the same.
    const Bytes saved = Saved(page);
    Load(page, saved);
    EXPECT_EQ(page.Script().Count(), 0);
}

// length goes into chunk 51 and block into chunk 52; codes are the lines expected from them, and
// savedBlock is chunk 52 after a save.
struct TScriptLengthCase {
    const char* name;
    int32_t length;
    const char* block;
    std::vector<int32_t> codes;
    const char* savedBlock;
};

class EventPageScriptLength : public testing::TestWithParam<TScriptLengthCase> {};

// Only the bytes that both the length and the block cover are lines; both
// chunks are written back as they were stored (the block up to the length).
TEST_P(EventPageScriptLength, UnpacksOnlyWhatBothChunksCover) {
    const auto& param = GetParam();
    TZavEventPageItem page(1);
    Load(page, ChunkList().Int(51, param.length).Raw(52, Hex(param.block)));
    EXPECT_EQ(Codes(page.Script()), param.codes);
    // The stored length is kept even where it doesn't fit the lines, such as 40 for a 23-byte
    // block.
    EXPECT_EQ(page.ScriptLength(), param.length);
    EXPECT_BYTES(Saved(page), PageFields().Int(51, param.length).Raw(52, Hex(param.savedBlock)));
}

// Length 40 is limited by the 23 bytes of the block, 7 covers exactly the first line, and -4
// covers nothing. In the last case 80 00 is a two-byte form of 0, so packing the line anew would
// give four bytes and not the stored five.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventPageScriptLength,
    testing::Values(
        TScriptLengthCase{
            "LengthBeyondTheBlock", 40, kSampleScript, {10110, 10220, 0}, kSampleScript},
        TScriptLengthCase{
            "LengthShortOfTheBlock", 7, kSampleScript, {10110}, "CE 7E 00 02 48 69 00"},
        TScriptLengthCase{"NegativeLength", -4, kSampleScript, {}, ""},
        // Groups with nothing in them before the value save back as stored.
        TScriptLengthCase{"UnusualGroups", 5, "80 00 00 00 00", {0}, "80 00 00 00 00"}),
    [](const auto& info) { return info.param.name; });

TEST(EventPage, AScriptThatEndsInsideALineRaises) {
    TZavEventPageItem page(1);
    // Length 2 ends after the code and the indent. In the check after it the block itself ends,
    // with one of two parameters read.
    EXPECT_THROW(Load(page, ChunkList().Int(51, 2).Raw(52, Hex(kEndLine))), EReadError);
    EXPECT_THROW(Load(page, ChunkList().Int(51, 9).Raw(52, Hex("00 00 00 02 05"))), EReadError);
}

TEST(EventItem, ResetsToOneDefaultPageAndLoadsWithoutPages) {
    TZavEventItem event(1);
    ASSERT_EQ(event.Pages.Count(), 1);
    EXPECT_EQ(event.Pages.ItemAt(0)->Id, 1);
    EXPECT_BYTES(Saved(event), ChunkList().List(5, CatalogList().Item(1, ResetPage())));

    // With the pages gone, the one page found below must come from the load, which resets the
    // event when chunk 5 is absent.
    event.Pages.Clear();
    Load(event, ChunkList().String(1, "Door").Int(2, 4));
    EXPECT_EQ(event.Name, "Door");
    EXPECT_EQ(event.X, 4);
    EXPECT_EQ(event.Y, 0);
    ASSERT_EQ(event.Pages.Count(), 1);
    EXPECT_EQ(event.Pages.ItemAt(0)->Script().Count(), 1);

    // A stored list replaces the reset page even when it is empty.
    Load(event, ChunkList().List(5, CatalogList()));
    EXPECT_EQ(event.Pages.Count(), 0);
}

TEST(EventItem, AnEventWithPagesWritesAndReadsItsList) {
    TZavEvent events;
    auto& event = events.GetOrCreate(1);
    event.Name = "Door";
    event.X = 4;
    event.Y = 7;
    // The event has page 1 from its reset, so this adds a second page.
    auto& second = event.Pages.GetOrCreate(2);
    second.Trigger = 3;
    second.SetScript(SampleScript());
    const Bytes expected = CatalogList().Item(
        1, ChunkList().String(1, "Door").Int(2, 4).Int(3, 7).List(
               5, CatalogList()
                      .Item(1, ResetPage())
                      .Item(2, PageFields(3).Int(51, 23).Raw(52, Hex(kSampleScript)))));
    EXPECT_BYTES(Saved(events), expected);

    TZavEvent back;
    Load(back, expected);
    // ById takes the id and ByIndex counts from 0, so both lines look at the second page.
    EXPECT_EQ(back.ById(1).Pages.ById(2).Script(), SampleScript());
    EXPECT_EQ(back.ById(1).Pages.ByIndex(1).Trigger, 3);
}
