/*
 * The tests fix the byte form of compact integers and of the strings, sections and counts that
 * begin with one. An integer is split into groups of seven bits, highest group first, and the top
 * bit of a byte says that another follows. Small helpers write a value to bytes or read one back,
 * and the reading ones also require that nothing is left over. Bad input goes through one helper
 * that expects the same read error whichever reader is tried.
 */
#include "StreamUtils.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

Bytes WrittenInt(int32_t value, bool withCount = false) {
    TByteWriter writer;
    WriteCompactInt(writer, value, withCount);
    return writer.Bytes();
}

// The check on Remaining catches a reader that stops before the last group, even when the value
// happens to be right.
int32_t ReadInt(const Bytes& bytes) {
    TByteReader reader(bytes);
    const int32_t value = ReadCompactInt(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    return value;
}

std::string ReadString(const Bytes& bytes) {
    TByteReader reader(bytes);
    std::string text = ReadCompactString(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    return text;
}

// The reader is a plain function pointer, so the lambdas passed in cannot capture anything.
void ExpectReadError(const Bytes& bytes, void (*read)(TByteReader&)) {
    TByteReader reader(bytes);
    EXPECT_EQ(Raised<EReadError>([&] { read(reader); }), "Stream read error") << ToHex(bytes);
}

struct CompactIntCase {
    int32_t value;
    const char* hex;
};

class CompactIntForm : public ::testing::TestWithParam<CompactIntCase> {};

TEST_P(CompactIntForm, WritesTheSmallestFormAndReadsItBack) {
    EXPECT_BYTES(WrittenInt(GetParam().value), GetParam().hex);
    // Reading starts from the expected hex, not from the writer's output, so matching mistakes in
    // both directions cannot cancel out.
    EXPECT_EQ(ReadInt(Hex(GetParam().hex)), GetParam().value);
}

// The length grows at 2^7, 2^14, 2^21 and 2^28. For example, 200 is 1 * 128 + 72, giving 81 48.
// Negative values are written as their unsigned 32 bits and so take five groups, the first holding
// just the top four bits: 8F for -1.
INSTANTIATE_TEST_SUITE_P(SevenBitBoundaries, CompactIntForm,
                         ::testing::ValuesIn(std::vector<CompactIntCase>{
                             {0, "00"},
                             {1, "01"},
                             {127, "7F"},
                             {128, "81 00"},
                             {200, "81 48"},
                             {16383, "FF 7F"},
                             {16384, "81 80 00"},
                             {2097151, "FF FF 7F"},
                             {2097152, "81 80 80 00"},
                             {268435455, "FF FF FF 7F"},
                             {268435456, "81 80 80 80 00"},
                             {2147483647, "87 FF FF FF 7F"},
                             {-1, "8F FF FF FF 7F"},
                             {-200, "8F FF FF FE 38"},
                             {-2147483647 - 1, "88 80 80 80 00"},
                         }));

TEST(CompactInt, CountedFormPutsTheGroupCountFirst) {
    EXPECT_BYTES(WrittenInt(200, true), "02 81 48");
    // Zero still takes one group, so its count is 1.
    EXPECT_BYTES(WrittenInt(0, true), "01 00");
    EXPECT_BYTES(WrittenInt(-1, true), "05 8F FF FF FF 7F");
}

TEST(CompactInt, ReadingAcceptsAnyNumberOfGroupsAndKeepsTheLow32Bits) {
    EXPECT_EQ(ReadInt(Hex("80 80 80 80 80 80 01")), 1);
    // Six full groups make 42 one bits; the low 32 of them are -1.
    EXPECT_EQ(ReadInt(Hex("FF FF FF FF FF 7F")), -1);
    EXPECT_EQ(ReadInt(Hex("90 80 80 80 00")), 0); // 2^32
}

TEST(CompactInt, EndingBeforeTheLastGroupIsAReadError) {
    ExpectReadError(Bytes{}, [](TByteReader& r) { ReadCompactInt(r); });
    ExpectReadError(Hex("81"), [](TByteReader& r) { ReadCompactInt(r); });
    // Five groups can already fill 32 bits, but the top bit of the last byte still promises
    // another, so reading must go on and fail.
    ExpectReadError(Hex("FF FF FF FF FF"), [](TByteReader& r) { ReadCompactInt(r); });
}

TEST(CompactString, IsItsByteCountThenTheRawBytes) {
    // The stored length is 3, for bytes and not characters, and the backslash byte passes through
    // unchanged.
    const std::string shiftJis = "\x82\xA0\x5C"; // a double-byte character, then a backslash
    // Long enough that the length itself needs two bytes.
    const std::string long200(200, 'x');
    struct Case {
        std::string text;
        Bytes stored;
    };
    for (const Case& c :
         {Case{"", Hex("00")}, Case{"Hero", Hex("04 48 65 72 6F")},
          Case{shiftJis, Hex("03 82 A0 5C")}, Case{long200, Hex("81 48") + Text(long200)}}) {
        TByteWriter writer;
        WriteCompactString(writer, c.text);
        EXPECT_BYTES(writer.Bytes(), c.stored);
        EXPECT_EQ(ReadString(c.stored), c.text);
    }
}

TEST(CompactString, ALengthPastTheEndIsAReadErrorBeforeAnythingIsMade) {
    ExpectReadError(Hex("05 41 42"), [](TByteReader& r) { ReadCompactString(r); });
    // 4294967295 bytes: taken as unsigned, it is far past the end.
    ExpectReadError(Hex("8F FF FF FF 7F 41"), [](TByteReader& r) { ReadCompactString(r); });
}

// The length 03 covers 81 48 07, which leaves 09 to the parent.
TEST(ByteReader, ASectionEndsAtItsLengthAndItsParentMovesPastIt) {
    const Bytes bytes = Hex("03 81 48 07 09");
    TByteReader reader(bytes);
    TByteReader section = ReadCompactSection(reader);
    EXPECT_EQ(section.Remaining(), 3u);
    EXPECT_EQ(ReadCompactInt(section), 200);
    EXPECT_EQ(section.ReadByte(), 0x07);
    // The byte 09 still follows in the buffer, but the section must not reach it.
    EXPECT_THROW(section.ReadByte(), EReadError);
    EXPECT_EQ(reader.ReadByte(), 0x09);
}

TEST(ByteReader, SectionsAndCountsLargerThanWhatRemainsAreReadErrors) {
    ExpectReadError(Hex("04 01 02 03"), [](TByteReader& r) { ReadCompactSection(r); });
    // This length is 4294967294, which would be -2 if taken as signed.
    ExpectReadError(Hex("8F FF FF FF 7E 00"), [](TByteReader& r) { ReadCompactSection(r); });
    ExpectReadError(Hex("04 01 02 03"), [](TByteReader& r) { ReadCompactCount(r); });
    const Bytes three = Hex("03 01 02 03");
    TByteReader reader(three);
    // A count may equal the number of bytes left, but not exceed it.
    EXPECT_EQ(ReadCompactCount(reader), 3u);
}

TEST(ByteReader, NestingIsBoundedAndCarriedIntoSections) {
    const Bytes bytes(4);
    TByteReader reader(bytes);
    // Starting at 1 leaves exactly one level free.
    for (unsigned level = 1; level < TByteReader::kMaxNesting; ++level)
        reader.EnterNested();
    TByteReader section = reader.ReadSection(2);
    section.EnterNested(); // the last level allowed
    // The inner section inherits the full depth. If sections began again at zero, this call would
    // succeed and nesting would have no limit.
    EXPECT_EQ(Raised<EReadError>([&] { section.ReadSection(1).EnterNested(); }),
              "Records nested too deeply");
}

} // namespace
