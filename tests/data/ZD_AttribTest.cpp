/*
 * Checks how an attribute maps ranks 0 to 4 to its rates A to E, and which chunks it writes and
 * reads. Rates at their reset values are left out of the bytes, so an absent chunk stands for the
 * default.
 */
#include "ZD_Attrib.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

TEST(Attribute, AResetAttributeWritesOnlyItsTypeAndRatesByRankAToE) {
    TZavAttribItem attribute(1);
    EXPECT_BYTES(Saved(attribute), "02 01 00  00");
    const int32_t rates[] = {300, 200, 100, 50, 0};
    for (int32_t rank = 0; rank < 5; ++rank)
        EXPECT_EQ(attribute.Rate(rank), rates[rank]) << rank;
}

TEST(Attribute, ARankOutsideAToEHasRate0) {
    TZavAttribItem attribute(1);
    // A rank clamped to the last one would give 10 here and not 0.
    attribute.RateE = 10;
    for (int32_t rank : {5, -1, 255})
        EXPECT_EQ(attribute.Rate(rank), 0) << rank;
}

TEST(Attribute, EveryFieldIsWrittenUnderItsChunkId) {
    TZavAttribItem attribute(2);
    attribute.Name = "Fire";
    attribute.AttributeType = 1;
    attribute.RateA = 150;
    attribute.RateB = 0;
    attribute.RateC = 200;
    attribute.RateD = -50;
    attribute.RateE = 1;
    const Bytes stored = Saved(attribute);
    // Numbers are cut into groups of seven bits, highest first: 150 is 1 * 128 + 22, or 81 16. A
    // negative one takes five bytes. RateB is written as 0 because its default is 200.
    EXPECT_BYTES(stored, "01 04 46 69 72 65  02 01 01  0B 02 81 16  0C 01 00  0D 02 81 48"
                         "  0E 05 8F FF FF FF 4E  0F 01 01  00");
    TZavAttribItem copy(2);
    TByteReader reader(stored);
    copy.LoadFromStream(reader);
    EXPECT_EQ(copy.Rate(3), -50);
    EXPECT_BYTES(Saved(copy), stored);
}

TEST(Attribute, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    // Chunk 12 comes last to show that reading goes on after the chunks passed over.
    const Bytes stored = ChunkList()
                             .Raw(2, Hex("01 00")) // a one-byte type of two
                             .Int(16, 7)           // no such field
                             .Int(12, 120);
    TZavAttribItem attribute(1);
    TByteReader reader(stored);
    attribute.LoadFromStream(reader);
    EXPECT_EQ(attribute.AttributeType, 0);
    EXPECT_EQ(attribute.Rate(0), 300);
    EXPECT_EQ(attribute.Rate(1), 120);
}

} // namespace
