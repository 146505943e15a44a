#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Catalog.h"

// One move command of a route, with the operands its code takes.
class TZavMoveRouteItem {
public:
    // Switch on and off take a switch id; change graphic a charset name and
    // index; play sound a sound and its settings. Other codes have no operands.
    static constexpr int32_t kSwitchOn = 32;
    static constexpr int32_t kSwitchOff = 33;
    static constexpr int32_t kChangeGraphic = 34;
    static constexpr int32_t kPlaySound = 35;

    void Clear() { *this = TZavMoveRouteItem(); }
    // Clear, then one command of a packed route: the code as a CompactInt and
    // its operands.
    void ReadFrom(TByteReader& stream);
    void WriteTo(TByteWriter& stream) const;

    bool operator==(const TZavMoveRouteItem&) const = default;

    int32_t Code = 0;
    int32_t SwitchId = 0;
    std::string GraphicName;
    int32_t GraphicIndex = 0;
    std::string SoundName;
    int32_t Volume = 0;
    int32_t Tempo = 0;
    int32_t Balance = 0;
};

// A list of move commands and how it is run. It is stored as one packed block
// (the commands back to back, no count) and read by the route runner as the
// unpacked commands. The packed bytes are kept as they were read and are
// rebuilt only when the commands change, so a route saves back unchanged.
class TZavMoveRoute : public TCatalogBaseItem {
public:
    TZavMoveRoute() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    void Reset() override;
    // The chunks, then the commands unpacked from them. A packed route that
    // ends inside a command raises EReadError.
    void LoadFromStream(TByteReader& stream) override;

    int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
    // Raises the list index error outside 0..Count - 1.
    const TZavMoveRouteItem& Command(int32_t index) const;
    const std::vector<TZavMoveRouteItem>& Commands() const { return commands_; }
    // Appends the command and packs the route again.
    void Add(TZavMoveRouteItem item);
    // Takes these bytes as the packed route and unpacks them in place of the
    // commands (a forced route given as bytes). Truncated bytes raise
    // EReadError and leave the route without commands.
    void SetPacked(std::span<const uint8_t> bytes);
    // The same codes at every position; operands are not compared.
    bool SameCommands(const TZavMoveRoute& other) const;

    // The stored form: the length chunk and the packed block, kept as stored
    // even where the two disagree.
    int32_t PackedLength() const { return packedLength_; }
    const TBytes& PackedData() const { return packedData_; }

    uint8_t Repeat;    // start again from the first command at the end
    uint8_t Skippable; // a blocked move is passed over instead of tried again

private:
    void Pack();
    void Unpack();

    int32_t packedLength_;
    TBytes packedData_;
    std::vector<TZavMoveRouteItem> commands_;
};
