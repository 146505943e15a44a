/*
 * Builds byte sequences for tests and explains where two of them differ. A ChunkList method turns
 * its value into a body and passes it to AppendChunk, which puts the id and the body's length in
 * front, both written by CompactInt. Lists and records nest by turning the inner builder into
 * bytes first, so the outer length covers all of it. Hex parses expected bytes given as text, and
 * BytesEqual compares both sides and lays out the rows around the first difference.
 */
#include "Bytes.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint8_t byte) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

void AppendChunk(Bytes& out, int32_t id, const Bytes& body) {
    out = out + CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
}

// One row of a side of the diff: the bytes at [row, row + 16), "--" past the end.
std::string HexRow(const Bytes& bytes, size_t row) {
    std::string line;
    for (size_t i = row; i < row + 16 && i < bytes.size(); ++i) {
        if (i > row) line += ' ';
        AppendHex(line, bytes[i]);
    }
    if (row >= bytes.size()) line = "--";
    return line;
}

} // namespace

// A pair may not be split: "0B 5A" gives two bytes, while "0 B" throws at the space.
Bytes Hex(std::string_view hex) {
    Bytes bytes;
    // Holds the first digit of a pair until the second arrives; -1 means that none is waiting.
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (high >= 0)
                throw std::invalid_argument("odd hex digit in \"" + std::string(hex) + "\"");
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) throw std::invalid_argument("not hex: \"" + std::string(hex) + "\"");
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // Text that ends in the middle of a pair is refused, not padded; empty text gives no bytes.
    if (high >= 0) throw std::invalid_argument("odd hex digit in \"" + std::string(hex) + "\"");
    return bytes;
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToHex(std::span<const uint8_t> bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += ' ';
        AppendHex(out, bytes[i]);
    }
    return out;
}

std::string ToString(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The left side is taken by value, so the caller's own bytes stay as they were.
Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Seven bits a byte, highest group first, with the top bit set on each byte but the last. For 200
// the low group is 48 and the remaining 1 becomes 81, giving 81 48. Zero still gives one byte, 00.
Bytes CompactInt(int32_t value) {
    // Unsigned, so that the right shifts bring in zeros and the loop ends for negative values too:
    // -1 becomes 8F FF FF FF 7F.
    auto bits = static_cast<uint32_t>(value);
    Bytes groups{static_cast<uint8_t>(bits & 0x7F)};
    for (bits >>= 7; bits != 0; bits >>= 7)
        groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (bits & 0x7F)));
    return groups;
}

Bytes CompactString(std::string_view text) {
    return CompactInt(static_cast<int32_t>(text.size())) + Text(text);
}

ChunkList& ChunkList::Int(int32_t id, int32_t value) {
    AppendChunk(chunks_, id, CompactInt(value));
    return *this;
}

ChunkList& ChunkList::Byte(int32_t id, uint8_t value) {
    AppendChunk(chunks_, id, Bytes{value});
    return *this;
}

// The body is the double as it lies in memory, in the byte order of the machine running the test.
ChunkList& ChunkList::Double(int32_t id, double value) {
    Bytes body(sizeof value);
    std::memcpy(body.data(), &value, sizeof value);
    AppendChunk(chunks_, id, body);
    return *this;
}

ChunkList& ChunkList::String(int32_t id, std::string_view text) {
    AppendChunk(chunks_, id, Text(text));
    return *this;
}

ChunkList& ChunkList::Raw(int32_t id, const Bytes& body) {
    AppendChunk(chunks_, id, body);
    return *this;
}

// The length counts the inner closing 00: Record(3, ChunkList().Int(1, 7)) adds 03 04 01 01 07 00.
ChunkList& ChunkList::Record(int32_t id, const ChunkList& record) {
    AppendChunk(chunks_, id, record.ToBytes());
    return *this;
}

ChunkList& ChunkList::List(int32_t id, const CatalogList& list) {
    AppendChunk(chunks_, id, list.ToBytes());
    return *this;
}

// The closing 00 goes on a copy, so more chunks can be added afterwards. An empty list is just 00.
Bytes ChunkList::ToBytes() const {
    return chunks_ + Bytes{0x00};
}

// An item has no length of its own; the record's closing 00 ends it. Item(3, ChunkList().Int(1,
// 7)) adds 03 01 01 07 00.
CatalogList& CatalogList::Item(int32_t id, const ChunkList& record) {
    ++count_;
    items_ = items_ + CompactInt(id) + record.ToBytes();
    return *this;
}

Bytes CatalogList::ToBytes() const {
    return CompactInt(count_) + items_;
}

Bytes ExpectedBytes(std::string_view hex) {
    return Hex(hex);
}

::testing::AssertionResult BytesEqual(const char* actualExpression, const char*,
                                      const Bytes& actual, const Bytes& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // When one side is the beginning of the other, this is the shorter side's size.
    const auto firstDifference = static_cast<size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
        actual.begin());
    std::ostringstream message;
    message << std::uppercase << "The bytes of " << actualExpression << " differ at offset "
            << firstDifference << " (0x" << std::hex << firstDifference << std::dec
            << "); expected " << expected.size() << " bytes, got " << actual.size() << "\n";
    // Rounds down to the start of a row: offset 37 lies in row 32, so rows 0 to 64 are shown as
    // far as either side reaches.
    const size_t differenceRow = firstDifference / 16 * 16;
    // The test keeps the unsigned subtraction from wrapping in the first two rows.
    const size_t firstRow = differenceRow >= 32 ? differenceRow - 32 : 0;
    const size_t lastRow = differenceRow + 32;
    for (size_t row = firstRow;
         row <= lastRow && (row < actual.size() || row < expected.size() || row == differenceRow);
         row += 16) {
        message << std::hex << std::setw(6) << std::setfill('0') << row << std::dec
                << "  expected: " << HexRow(expected, row) << "\n"
                << "        actual:   " << HexRow(actual, row) << "\n";
        // Both row labels are 18 characters wide and each byte takes 3, so offset 37 puts the
        // marks after 18 + 3 * 5 = 33 spaces. Changing a label's width means changing the 18.
        if (row == differenceRow)
            message << std::string(18 + 3 * (firstDifference - row), ' ') << "^^\n";
    }
    return ::testing::AssertionFailure() << message.str();
}

} // namespace testing_support
