/*
 * Moves raw bytes, compact integers and strings between memory buffers and values. The reader
 * checks a length against the bytes left before it copies or advances, so a failed check leaves
 * the position where it was.
 */
#include "StreamUtils.h"

#include <cstring>

void TByteReader::RaiseReadError() {
    throw EReadError();
}

void TByteReader::ReadBuffer(void* destination, uint64_t count) {
    Require(count);
    // An empty buffer may have a null data pointer, which memcpy must not get even for zero bytes.
    if (count > 0) std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
}

std::string TByteReader::ReadString(uint64_t count) {
    Require(count);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), count);
    position_ += count;
    return text;
}

TBytes TByteReader::ReadBytes(uint64_t count) {
    Require(count);
    auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    position_ += count;
    return TBytes(first, first + static_cast<std::ptrdiff_t>(count));
}

void TByteReader::EnterNested() {
    if (nesting_ == kMaxNesting) throw EReadError("Records nested too deeply");
    ++nesting_;
}

void TByteWriter::WriteBuffer(const void* data, uint64_t count) {
    const auto* first = static_cast<const uint8_t*>(data);
    // The source must not lie inside this writer's own buffer, which may move as it grows.
    bytes_.insert(bytes_.end(), first, first + count);
}

void WriteCompactInt(TByteWriter& stream, int32_t value, bool withCount) {
    const auto bits = static_cast<uint32_t>(value);
    int groups = 1;
    // Stopping at 5 covers all 32 bits and keeps the shift below 32. For example, 300 takes two
    // groups and is written as 0x82 0x2C, while a negative value takes all five.
    while (groups < 5 && (bits >> (7 * groups)) != 0)
        ++groups;
    if (withCount) stream.WriteByte(static_cast<uint8_t>(groups));
    for (int group = groups - 1; group > 0; --group)
        stream.WriteByte(static_cast<uint8_t>(0x80 | ((bits >> (7 * group)) & 0x7F)));
    stream.WriteByte(static_cast<uint8_t>(bits & 0x7F));
}

std::string ReadCompactString(TByteReader& stream) {
    const auto length = static_cast<uint32_t>(ReadCompactInt(stream));
    return stream.ReadString(length);
}

void WriteCompactString(TByteWriter& stream, std::string_view text) {
    WriteCompactInt(stream, static_cast<int32_t>(text.size()));
    stream.WriteBuffer(text.data(), text.size());
}
