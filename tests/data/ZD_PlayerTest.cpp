/*
 * Pins the stored form of a hero, above all its six parameter curves of fifty levels, its five
 * pieces of equipment, its learning list and its two rank tables. Tests fill or load a hero, save
 * it and compare the bytes; CurveBytes supplies the long curves block through the public Curve
 * lookup. The fixture's Database call limits the rank tables and belongs before the save that
 * trims them. As saving trims the tables inside the hero, later steps of a test see the shortened
 * ones.
 */
#include "ZD_Player.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "DataBaseCounts.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Heroes trim their rank tables against the database's conditions and
// attributes.
class Hero : public DataBaseCounts {};

// The curves chunk's body as the curves give it: curve p at level L at byte
// 100 p + 2 (L - 1), low byte first.
Bytes CurveBytes(const TZavPlayerItem& hero) {
    // Six curves of fifty levels at two bytes each make 600 bytes.
    Bytes bytes(600);
    for (int32_t p = 0; p < 6; ++p)
        for (int32_t level = 1; level <= 50; ++level) {
            const int32_t value = hero.Curve(p, level);
            // The cast keeps the low byte and the next line stores the one above it. For 999, or
            // 0x03E7, in curve 5 at level 50, byte 598 gets E7 and byte 599 gets 03.
            bytes[100 * p + 2 * (level - 1)] = static_cast<uint8_t>(value);
            bytes[100 * p + 2 * (level - 1) + 1] = static_cast<uint8_t>(value >> 8);
        }
    return bytes;
}

TEST_F(Hero, AHeroWithoutChunksHasTheDefaultCurves) {
    TZavPlayerItem hero(1);
    Load(hero, Hex("00"));
    struct {
        int32_t parameter, level, value;
    } const points[] = {
        {0, 1, 40},   {0, 50, 600}, {1, 1, 40},   {1, 25, 215}, {2, 1, 15},
        {2, 50, 150}, {3, 37, 93},  {4, 40, 202}, {5, 1, 20},   {5, 50, 300},
    };
    // The points take in both ends of several curves and some levels between them, so a change in
    // how the default curves are computed or rounded shows up here.
    for (const auto& point : points)
        EXPECT_EQ(hero.Curve(point.parameter, point.level), point.value)
            << point.parameter << " at " << point.level;
    EXPECT_EQ(hero.InitialLevel, 1);
    EXPECT_EQ(hero.MaxLevel, 50);
    EXPECT_EQ(hero.CriticalHits, 1);
    EXPECT_EQ(hero.CriticalRate, 30);
    EXPECT_EQ(hero.ExpBase, 30);
    EXPECT_EQ(hero.ExpInflation, 30);
    EXPECT_EQ(hero.UnarmedAnimation, 1);
}

TEST_F(Hero, AResetHeroWritesItsCurvesEquipmentLearningAndRankBlocks) {
    TZavPlayerItem hero(1);
    const Bytes curves = CurveBytes(hero);
    EXPECT_EQ(ToHex({curves.data(), 4}), "28 00 2B 00"); // 40, 43
    // Curve 2 at level 50 starts at byte 100 * 2 + 2 * 49 = 298. These two literal checks tie
    // CurveBytes to known bytes before it is used as the expected value below.
    EXPECT_EQ(ToHex({curves.data() + 298, 2}), "96 00"); // attack at level 50: 150
    // These five blocks are written even for an untouched hero. The rank counts 71 and 73 are left
    // out because both tables are empty.
    EXPECT_BYTES(Saved(hero), ChunkList()
                                  .Raw(31, curves)
                                  .Raw(51, Bytes(10, 0))
                                  .List(63, CatalogList())
                                  .Raw(72, {})
                                  .Raw(74, {}));
}

TEST_F(Hero, EveryFieldIsWrittenUnderItsChunkId) {
    Database(10, 10);
    TZavPlayerItem hero(3);
    hero.Name = "Aren";
    hero.Title = "Knight";
    hero.CharSetName = "Hero1";
    hero.CharSetIndex = 5;
    hero.Transparent = 1;
    hero.InitialLevel = 3;
    hero.MaxLevel = 99;
    // Critical hits are on by default for a hero, so it takes a 0 to make chunk 9 appear.
    hero.CriticalHits = 0;
    hero.CriticalRate = 10;
    hero.FaceName = "Face1";
    hero.FaceIndex = 15;
    hero.TwoWeapons = 1;
    hero.FixedEquipment = 1;
    hero.AiControlled = 1;
    hero.StrongDefense = 1;
    hero.SetCurve(0, 1, 70000); // 70000 keeps its low 16 bits: 4464
    hero.SetCurve(5, 50, 999);
    hero.ExpBase = 10;
    hero.ExpInflation = 20;
    hero.ExpCorrection = -5;
    // Each piece of equipment is stored as two bytes, low byte first, and the last id, 0x0102,
    // makes the order visible as 02 01.
    hero.InitialEquipment = {1, 2, 3, 4, 0x0102};
    hero.UnarmedAnimation = 7;
    // Each entry changes a different field, so item 1 stores only chunk 2 and item 2 only chunk 1.
    hero.Learning.GetOrCreate(1).SkillId = 4;
    hero.Learning.GetOrCreate(2).Level = 10;
    hero.HasSkillCommandName = 1;
    hero.SkillCommandName = "Arts";
    hero.ConditionRanks.Count = 3;
    // The trailing 2 is the default rank and is dropped on saving, so the count is stored as 2 and
    // the block as 02 00.
    hero.ConditionRanks.Bytes = {2, 0, 2};
    hero.AttributeRanks.Count = 1;
    hero.AttributeRanks.Bytes = {4};

    // The expected curves start from a fresh hero and are patched by hand, so a fault in SetCurve
    // cannot hide by appearing on both sides of the comparison.
    Bytes curves = CurveBytes(TZavPlayerItem(1));
    curves[0] = 0x70; // 4464
    curves[1] = 0x11;
    curves[598] = 0xE7; // 999
    curves[599] = 0x03;
    const Bytes stored = Saved(hero);
    EXPECT_BYTES(
        stored,
        ChunkList()
            .String(1, "Aren")
            .String(2, "Knight")
            .String(3, "Hero1")
            .Int(4, 5)
            .Byte(5, 1)
            .Int(7, 3)
            .Int(8, 99)
            .Byte(9, 0)
            .Int(10, 10)
            .String(15, "Face1")
            .Int(16, 15)
            .Byte(21, 1)
            .Byte(22, 1)
            .Byte(23, 1)
            .Byte(24, 1)
            .Raw(31, curves)
            .Int(41, 10)
            .Int(42, 20)
            .Int(43, -5)
            .Raw(51, Hex("01 00 02 00 03 00 04 00 02 01"))
            .Int(56, 7)
            .List(63, CatalogList().Item(1, ChunkList().Int(2, 4)).Item(2, ChunkList().Int(1, 10)))
            .Byte(66, 1)
            .String(67, "Arts")
            .Int(71, 2)
            .Raw(72, Hex("02 00"))
            .Int(73, 1)
            .Raw(74, Hex("04")));
    TZavPlayerItem copy(3);
    Load(copy, stored);
    EXPECT_EQ(copy.Curve(0, 1), 4464);
    EXPECT_EQ(copy.InitialEquipmentOf(4), 0x0102);
    // ItemAt counts positions from 0, unlike the ids given to GetOrCreate: position 1 is the entry
    // with id 2, and position 2 is past the end and answers null.
    ASSERT_NE(copy.Learning.ItemAt(1), nullptr);
    EXPECT_EQ(copy.Learning.ItemAt(1)->Level, 10);
    EXPECT_EQ(copy.Learning.ItemAt(2), nullptr);
    EXPECT_BYTES(Saved(copy), stored);
}

TEST_F(Hero, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    TZavPlayerItem hero(1);
    // A block of the wrong size is ignored as a whole, not copied as far as it goes. The fillers
    // 0xFF and 0x01 would show up in the first curve value or the first piece of equipment if part
    // of it were taken.
    Load(hero, ChunkList()
                   .Raw(31, Bytes(598, 0xFF)) // curves two bytes short
                   .Raw(51, Bytes(12, 0x01))  // equipment two bytes long
                   .Raw(9, Hex("00 00"))      // a boolean of two bytes
                   .Int(6, 3)                 // no such field
                   .Int(8, 20));
    EXPECT_EQ(hero.Curve(0, 1), 40);
    EXPECT_EQ(hero.Curve(5, 50), 300);
    EXPECT_EQ(hero.InitialEquipmentOf(0), 0);
    EXPECT_EQ(hero.CriticalHits, 1);
    EXPECT_EQ(hero.MaxLevel, 20);
}

TEST_F(Hero, CurvesAndEquipmentAnswer0OutsideTheirRange) {
    TZavPlayerItem hero(1);
    hero.InitialEquipment = {9, 9, 9, 9, 9};
    for (auto [parameter, level] : {std::pair{6, 1}, {0, 0}, {0, 51}, {-1, 1}})
        EXPECT_EQ(hero.Curve(parameter, level), 0) << parameter << " at " << level;
    // Writes outside the range must change nothing. In the stored layout, level 51 of curve 0
    // would fall on byte 100, where curve 1 begins, so the whole block is compared with that of a
    // fresh hero.
    hero.SetCurve(6, 1, 5);
    hero.SetCurve(0, 51, 5);
    hero.SetCurve(0, 0, 5);
    EXPECT_BYTES(CurveBytes(hero), CurveBytes(TZavPlayerItem(1)));
    EXPECT_EQ(hero.InitialEquipmentOf(4), 9);
    EXPECT_EQ(hero.InitialEquipmentOf(5), 0);
    EXPECT_EQ(hero.InitialEquipmentOf(-1), 0);
}

TEST_F(Hero, RankTablesAnswerRankCOutsideAndAreTrimmedWhenSaved) {
    Database(10, 4);
    TZavPlayerItem hero(1);
    hero.ConditionRanks.Count = 3;
    hero.ConditionRanks.Bytes = {2, 0, 2};
    EXPECT_EQ(hero.ConditionRank(2), 0);
    // Ids 1 and 3 hold a stored 2, while id 4 is past the table and gets the same value as the
    // default.
    for (int32_t id : {1, 3, 4})
        EXPECT_EQ(hero.ConditionRank(id), 2) << id;
    hero.ResizeAttributeRanks(6); // new entries take rank C
    EXPECT_EQ(hero.AttributeRanks.Bytes, TBytes(6, 2));
    // Index 5 is attribute 6, as ids start at 1. The non-default entry beyond the database's four
    // attributes is what keeps the search from dropping the whole table.
    hero.AttributeRanks.Bytes[5] = 0; // an attribute the database lacks
    EXPECT_EQ(hero.AttributeRank(6), 0);

    // The attribute table is cut at the database's four attributes, after the
    // last non-default entry was sought in all six: four defaults remain.
    EXPECT_BYTES(Saved(hero), ChunkList()
                                  .Raw(31, CurveBytes(hero))
                                  .Raw(51, Bytes(10, 0))
                                  .List(63, CatalogList())
                                  .Int(71, 2)
                                  .Raw(72, Hex("02 00"))
                                  .Int(73, 4)
                                  .Raw(74, Hex("02 02 02 02")));
    hero.AttributeRanks.Bytes = {2, 2};
    hero.AttributeRanks.Count = 2;
    Saved(hero);
    EXPECT_EQ(hero.AttributeRanks.Count, 0); // only defaults: nothing is kept
    // Resizing can also shrink: the entry for condition 2 is dropped and the first one keeps its
    // value.
    hero.ResizeConditionRanks(1);
    EXPECT_EQ(hero.ConditionRanks.Bytes, TBytes{2});
}

} // namespace
