#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "ReadError.h"

// Every data file of a game is read whole into memory and parsed from there;
// stored records are written into a growing buffer.
using TBytes = std::vector<uint8_t>;

// Reads a byte buffer front to back. Every read is checked against what
// remains, so a length taken from the data can never reach past the buffer.
// The buffer must outlive the reader.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // A reader over a temporary buffer would outlive its bytes.
    explicit TByteReader(TBytes&&) = delete;

    uint64_t Remaining() const { return bytes_.size() - position_; }

    uint8_t ReadByte() {
        if (position_ == bytes_.size()) RaiseReadError();
        return bytes_[position_++];
    }
    // A CompactInt (below), decoded from local copies of the position: most
    // of a loaded file is small integers read one by one.
    uint32_t ReadCompactBits() {
        const uint8_t* const data = bytes_.data();
        const uint64_t size = bytes_.size();
        uint64_t at = position_;
        uint32_t value = 0;
        uint8_t byte;
        do {
            if (at == size) {
                position_ = at;
                RaiseReadError();
            }
            byte = data[at++];
            value = (value << 7) | (byte & 0x7F);
        } while (byte & 0x80);
        position_ = at;
        return value;
    }
    void ReadBuffer(void* destination, uint64_t count);
    std::string ReadString(uint64_t count);
    TBytes ReadBytes(uint64_t count);

    // The next `length` bytes as a reader of their own (a chunk body); this
    // reader moves past them, whatever is then read from the section.
    TByteReader ReadSection(uint64_t length) {
        Require(length);
        TByteReader section(bytes_.subspan(position_, length));
        section.nesting_ = nesting_;
        position_ += length;
        return section;
    }
    // Moves past the next `count` bytes, which must be there.
    void Skip(uint64_t count) {
        Require(count);
        position_ += count;
    }

    // Records nest inside records through chunk bodies. Stored data could
    // claim nesting without end, so each level is counted on the section that
    // holds it, and more than kMaxNesting levels raise EReadError.
    void EnterNested();
    static constexpr unsigned kMaxNesting = 32;

private:
    // Raises EReadError unless `count` bytes remain.
    void Require(uint64_t count) const {
        if (count > Remaining()) RaiseReadError();
    }
    // Kept out of line, so that the byte reads it guards stay small.
    [[noreturn]] static void RaiseReadError();

    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
    unsigned nesting_ = 0;
};

// Appends to a growing byte buffer.
class TByteWriter {
public:
    void WriteByte(uint8_t value) { bytes_.push_back(value); }
    void WriteBuffer(const void* data, uint64_t count);
    void WriteBytes(std::span<const uint8_t> bytes) { WriteBuffer(bytes.data(), bytes.size()); }

    const TBytes& Bytes() const { return bytes_; }

private:
    TBytes bytes_;
};

// CompactInt: the 32 bits taken as unsigned, in 7-bit groups, most significant
// first; every byte but the last has bit 0x80 set. Reading accepts any number of
// groups and keeps the low 32 bits. Any reader with ReadByte serves.
template <class Reader> int32_t ReadCompactInt(Reader& stream) {
    uint32_t value = 0;
    uint8_t byte;
    do {
        byte = stream.ReadByte();
        value = (value << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    return static_cast<int32_t>(value);
}
inline int32_t ReadCompactInt(TByteReader& stream) {
    return static_cast<int32_t>(stream.ReadCompactBits());
}
// With `withCount`, one byte holding the number of group bytes comes first: the
// length and body of an integer chunk.
void WriteCompactInt(TByteWriter& stream, int32_t value, bool withCount = false);

// A CompactInt length taken as unsigned, followed by that many bytes, returned as
// a section of their own. Any reader with ReadByte and ReadSection serves.
template <class Reader> inline TByteReader ReadCompactSection(Reader& stream) {
    // Lengths are unsigned: one with the top bit set is a length past the end,
    // not a step backwards.
    return stream.ReadSection(static_cast<uint32_t>(ReadCompactInt(stream)));
}
// A CompactInt count, taken as unsigned, of things that take at least one byte
// each; a count larger than the bytes that remain raises EReadError before
// anything is made for it.
inline uint32_t ReadCompactCount(TByteReader& stream) {
    const auto count = static_cast<uint32_t>(ReadCompactInt(stream));
    if (count > stream.Remaining()) throw EReadError();
    return count;
}

// CompactString: a CompactInt byte count and the raw bytes (Shift-JIS text, no
// conversion, no terminator).
std::string ReadCompactString(TByteReader& stream);
void WriteCompactString(TByteWriter& stream, std::string_view text);
