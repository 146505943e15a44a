/*
 * Keeps a move route in two forms, the packed bytes that are stored and the command list that is
 * run. Loading and SetPacked go from bytes to commands through Unpack, while Add goes the other
 * way through Pack. ReadFrom and WriteTo handle a single command and must agree on the operands of
 * each code.
 */
#include "ZD_MoveRoute.h"

#include <algorithm>

void TZavMoveRouteItem::ReadFrom(TByteReader& stream) {
    // Operands left from an earlier command would otherwise survive in fields the new code does
    // not use, and operator== compares them all.
    Clear();
    Code = ReadCompactInt(stream);
    switch (Code) {
    case kSwitchOn:
    case kSwitchOff:
        SwitchId = ReadCompactInt(stream);
        break;
    case kChangeGraphic:
        GraphicName = ReadCompactString(stream);
        GraphicIndex = ReadCompactInt(stream);
        break;
    case kPlaySound:
        SoundName = ReadCompactString(stream);
        Volume = ReadCompactInt(stream);
        Tempo = ReadCompactInt(stream);
        Balance = ReadCompactInt(stream);
        break;
    // A code without a case takes no operands, so the next integer starts a new command: 32, 5, 3
    // reads as switch on 5, then code 3.
    default:
        break;
    }
}

void TZavMoveRouteItem::WriteTo(TByteWriter& stream) const {
    WriteCompactInt(stream, Code);
    switch (Code) {
    case kSwitchOn:
    case kSwitchOff:
        WriteCompactInt(stream, SwitchId);
        break;
    case kChangeGraphic:
        WriteCompactString(stream, GraphicName);
        WriteCompactInt(stream, GraphicIndex);
        break;
    case kPlaySound:
        WriteCompactString(stream, SoundName);
        WriteCompactInt(stream, Volume);
        WriteCompactInt(stream, Tempo);
        WriteCompactInt(stream, Balance);
        break;
    default:
        break;
    }
}

void TZavMoveRoute::Describe(TCatalogFields& fields) {
    fields.Int(11, "PackedLength", packedLength_, 0);
    fields.Block(12, "PackedData", packedData_, packedLength_);
    fields.Bool(21, "Repeat", Repeat, 1);
    fields.Bool(22, "Skippable", Skippable, 0);
}

void TZavMoveRoute::Reset() {
    TCatalogBaseItem::Reset();
    // The commands are not a described field, so the base reset does not reach them.
    commands_.clear();
}

void TZavMoveRoute::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    Unpack();
}

const TZavMoveRouteItem& TZavMoveRoute::Command(int32_t index) const {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return commands_[index];
}

void TZavMoveRoute::Add(TZavMoveRouteItem item) {
    commands_.push_back(std::move(item));
    // The whole block is rebuilt from the commands, so stored bytes that the old length did not
    // cover are dropped here.
    Pack();
}

void TZavMoveRoute::SetPacked(std::span<const uint8_t> bytes) {
    // Cleared before unpacking, because Unpack leaves the list alone when it raises.
    commands_.clear();
    packedData_.assign(bytes.begin(), bytes.end());
    packedLength_ = static_cast<int32_t>(bytes.size());
    Unpack();
}

bool TZavMoveRoute::SameCommands(const TZavMoveRoute& other) const {
    // Passing both end iterators makes routes of different lengths unequal instead of reading past
    // the shorter one.
    return std::equal(commands_.begin(), commands_.end(), other.commands_.begin(),
                      other.commands_.end(),
                      [](const auto& a, const auto& b) { return a.Code == b.Code; });
}

void TZavMoveRoute::Pack() {
    TByteWriter packed;
    for (const auto& command : commands_)
        command.WriteTo(packed);
    packedData_ = packed.Bytes();
    packedLength_ = static_cast<int32_t>(packedData_.size());
}

// With 6 stored bytes, a length of 10 reads 6, a length of 4 reads 4 and a negative length reads
// none.
void TZavMoveRoute::Unpack() {
    // The length chunk and the block are stored apart: only bytes that both
    // cover are commands.
    const auto length =
        std::clamp<int64_t>(packedLength_, 0, static_cast<int64_t>(packedData_.size()));
    TByteReader packed{std::span<const uint8_t>(packedData_).first(static_cast<size_t>(length))};
    // Filled apart and moved in at the end, so a command cut short never leaves half a route in
    // commands_.
    std::vector<TZavMoveRouteItem> commands;
    while (packed.Remaining() > 0)
        commands.emplace_back().ReadFrom(packed);
    commands_ = std::move(commands);
}
