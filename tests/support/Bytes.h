#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Expected bytes for tests of stored forms: stated as hex text, or built in
// code as chunk lists and catalog lists. The encoders here are written apart
// from the program's own, so that a fault in those cannot hide itself.
//
//   EXPECT_BYTES(Save(item), "05 02 81 48 00");
//   EXPECT_BYTES(Save(item), ChunkList().Int(5, 200).String(1, "Potion"));
//   TByteReader reader(bytes = CatalogList().Item(3, ChunkList().Int(1, 7)));
namespace testing_support {

using Bytes = std::vector<uint8_t>;

// Pairs of hex digits in either case; spaces and line breaks between them are
// ignored ("0B 5A 61", "0b5a61"). Anything else throws std::invalid_argument.
Bytes Hex(std::string_view hex);
// The bytes of a text as they stand (Shift-JIS text stays bytes).
Bytes Text(std::string_view text);
// "0B 5A 61".
std::string ToHex(std::span<const uint8_t> bytes);
// The bytes as a string, as a file written by a test holds them.
std::string ToString(std::span<const uint8_t> bytes);

Bytes operator+(Bytes first, const Bytes& second);

// The stored forms of the smallest pieces.
Bytes CompactInt(int32_t value);
Bytes CompactString(std::string_view text);

class CatalogList;

// A ChunkList built in code: each call adds one chunk (id, length, body) in
// the order given; the closing 00 is added when it is turned into bytes.
class ChunkList {
public:
    // The body is the value's CompactInt, its length the number of groups.
    ChunkList& Int(int32_t id, int32_t value);
    ChunkList& Byte(int32_t id, uint8_t value);
    ChunkList& Double(int32_t id, double value);
    ChunkList& String(int32_t id, std::string_view text);
    // Any body; the length is its size.
    ChunkList& Raw(int32_t id, const Bytes& body);
    ChunkList& Record(int32_t id, const ChunkList& record);
    ChunkList& List(int32_t id, const CatalogList& list);

    Bytes ToBytes() const;
    operator Bytes() const { return ToBytes(); }

private:
    Bytes chunks_;
};

// A CatalogList built in code: the item count, then each item's id and ChunkList.
class CatalogList {
public:
    CatalogList& Item(int32_t id, const ChunkList& record);

    Bytes ToBytes() const;
    operator Bytes() const { return ToBytes(); }

private:
    int32_t count_ = 0;
    Bytes items_;
};

// For EXPECT_BYTES: the expected side as hex text or as bytes.
Bytes ExpectedBytes(std::string_view hex);
inline Bytes ExpectedBytes(const Bytes& bytes) {
    return bytes;
}

// On a mismatch: the first differing offset and both sides in hex, 16 bytes a
// row, around it.
::testing::AssertionResult BytesEqual(const char* actualExpression, const char*,
                                      const Bytes& actual, const Bytes& expected);

} // namespace testing_support

#define EXPECT_BYTES(actual, expected)                                                             \
    EXPECT_PRED_FORMAT2(::testing_support::BytesEqual, actual,                                     \
                        ::testing_support::ExpectedBytes(expected))
