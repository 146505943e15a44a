/*
 * Checks how a common event loads and saves its trigger, switch and script, alone and in a table.
 * The script takes two chunks, 21 with its length in bytes and 22 with the packed lines. A load
 * starts from the reset values, so a field whose chunk is absent doesn't keep its earlier value.
 */
#include "ZD_CmnEvent.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Code 0, indent 0, no text and no parameters, one byte each.
const char* const kEndLine = "00 00 00 00";

} // namespace

TEST(CommonEvent, ACommonEventWithoutChunksIsOnlyCalledAndHasTheEndLine) {
    TZavCommonEventItem event(1);
    // Set away from the reset values, so that the load has something to undo.
    event.Trigger = TZavCommonEventItem::kParallel;
    event.SwitchId = 4;
    Load(event, Hex("00"));
    EXPECT_EQ(event.Trigger, 5);
    EXPECT_EQ(event.HasSwitch, 0);
    EXPECT_EQ(event.SwitchId, 1);
    ASSERT_EQ(event.Script().Count(), 1);
    EXPECT_EQ(event.Script().Line(0).Code, 0);
    EXPECT_BYTES(Saved(event), ChunkList().Byte(11, 5).Int(21, 4).Raw(22, Hex(kEndLine)));
}

TEST(CommonEvent, ChosenFieldsAreWrittenInChunkOrderAndReadBack) {
    TZavCommonEventItem event(2);
    event.Name = "Rain";
    event.Trigger = TZavCommonEventItem::kAutoStart;
    event.HasSwitch = 1;
    event.SwitchId = 12;
    TZavEventScriptLine wait;
    wait.Code = 11410;
    wait.SetParamCount(1);
    wait.SetParam(0, 20);
    TZavEventScriptList script;
    script.Add(wait);
    script.Add(TZavEventScriptLine());
    event.SetScript(script);
    // 11410 is 89 * 128 + 18: D9 12.
    const Bytes expected =
        ChunkList().String(1, "Rain").Byte(11, 3).Byte(12, 1).Int(13, 12).Int(21, 10).Raw(
            22, Hex("D9 12 00 00 01 14  00 00 00 00"));
    EXPECT_BYTES(Saved(event), expected);

    TZavCommonEventItem back(2);
    Load(back, expected);
    EXPECT_EQ(back.Name, "Rain");
    EXPECT_EQ(back.Trigger, 3);
    EXPECT_EQ(back.HasSwitch, 1);
    EXPECT_EQ(back.SwitchId, 12);
    EXPECT_EQ(back.Script(), script);
}

TEST(CommonEvent, MissingUnknownAndMisSizedChunksKeepTheResetValues) {
    TZavCommonEventItem event(1);
    // The block comes before its length here, and its eight bytes still give two lines of four.
    Load(event, ChunkList()
                    .Int(13, 7)
                    .Raw(12, Hex("01 01"))
                    .Raw(11, {})
                    .Raw(40, Hex("03"))
                    .Raw(22, Hex("00 00 00 00 00 00 00 00"))
                    .Int(21, 8));
    EXPECT_EQ(event.Trigger, 5);
    EXPECT_EQ(event.HasSwitch, 0);
    EXPECT_EQ(event.SwitchId, 7);
    EXPECT_EQ(event.Script().Count(), 2);
}

TEST(CommonEvent, TheTableReadsEachCommonEventWithItsScript) {
    TZavCommonEvent table;
    // Record 2 stores an empty script, which gives no lines; absent script chunks would leave the
    // end line of the reset.
    const Bytes stored = CatalogList()
                             .Item(1, ChunkList().String(1, "Intro"))
                             .Item(2, ChunkList().Byte(11, 4).Int(21, 0).Raw(22, {}));
    Load(table, stored);
    EXPECT_EQ(table.ById(1).Name, "Intro");
    EXPECT_EQ(table.ByIndex(1).Trigger, 4);
    EXPECT_EQ(table.ById(2).Script().Count(), 0);
}
