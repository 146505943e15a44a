/*
 * Pins down how a terrain record is stored as numbered chunks. The tests set up a TZavGroundItem
 * and compare its saved bytes with a list built by hand, or read such a list and look at the
 * fields. A chunk that is passed over shows up as a field still holding the value it had after
 * construction.
 */
#include "ZD_Ground.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

TEST(Terrain, AResetTerrainWritesOnlyItsDisplayModeAndIsForTheAirshipAlone) {
    TZavGroundItem terrain(1);
    // 0B is chunk 11, 01 its length and 00 its value; the last 00 ends the list. The fields
    // checked below are at their reset values and so take no bytes.
    EXPECT_BYTES(Saved(terrain), "0B 01 00  00");
    EXPECT_EQ(terrain.Damage, 0);
    EXPECT_EQ(terrain.EncounterRate, 100);
    EXPECT_EQ(terrain.BoatPassable, 0);
    EXPECT_EQ(terrain.ShipPassable, 0);
    EXPECT_EQ(terrain.AirshipPassable, 1);
    EXPECT_EQ(terrain.AirshipLanding, 1);
}

TEST(Terrain, EveryFieldIsWrittenUnderItsChunkId) {
    TZavGroundItem terrain(4);
    terrain.Name = "Lava";
    terrain.Damage = -3;
    terrain.EncounterRate = 25;
    terrain.Backdrop = "Volcano";
    terrain.BoatPassable = 1;
    terrain.ShipPassable = 1;
    terrain.AirshipPassable = 0;
    terrain.AirshipLanding = 0;
    terrain.CharacterDisplay = 3;
    const Bytes stored = Saved(terrain);
    EXPECT_BYTES(stored, ChunkList()
                             .String(1, "Lava")
                             .Int(2, -3)
                             .Int(3, 25)
                             .String(4, "Volcano")
                             .Byte(5, 1)
                             .Byte(6, 1)
                             .Byte(7, 0)
                             .Byte(9, 0)
                             .Byte(11, 3));
    TZavGroundItem copy(4);
    TByteReader reader(stored);
    copy.LoadFromStream(reader);
    // Saving the copy again compares all stored fields at once, and would also show a chunk that
    // was read into the wrong field.
    EXPECT_BYTES(Saved(copy), stored);
}

TEST(Terrain, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    // The valid chunk 4 comes last on purpose: "Forest" can be read only if each bad chunk before
    // it is passed over by its stated length.
    const Bytes stored = ChunkList()
                             .Int(3, 40)
                             .Raw(8, Hex("01"))     // no such field
                             .Raw(5, Hex("01 01"))  // a boolean of two bytes
                             .Raw(11, Hex("02 00")) // a one-byte field of two
                             .Raw(7, {})            // a boolean of no bytes
                             .String(4, "Forest");
    TZavGroundItem terrain(1);
    TByteReader reader(stored);
    terrain.LoadFromStream(reader);
    EXPECT_EQ(terrain.EncounterRate, 40);
    EXPECT_EQ(terrain.Backdrop, "Forest");
    EXPECT_EQ(terrain.BoatPassable, 0);
    // The reset value is 1, so an empty chunk taken as 0 would be noticed here.
    EXPECT_EQ(terrain.AirshipPassable, 1);
    EXPECT_EQ(terrain.CharacterDisplay, 0);
    EXPECT_EQ(terrain.Name, "");
}

} // namespace
