#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "OrvaneSheet.h"
#include "Singleton.h"

class TZavgPlayerItem;

// Stand-in: the party record (members, inventory, gold, the party timer and
// the counters, stored as chunk 109 of a save) replaces this class when it
// lands. It holds what the heroes, the hero commands and the menu ask of it,
// with the record's names: members with their face sheets, the inventory,
// the gold and the step counter.
class TZavgPartyInfo {
public:
    TZavgPartyInfo();
    void Reset();

    int32_t MemberCount() const { return static_cast<int32_t>(Members.size()); }
    int32_t MemberId(int32_t index) const;
    // Null outside 0..MemberCount() - 1.
    TZavgPlayerItem* Member(int32_t index) const;
    TOrvaneSheet& FaceSheet(int32_t index) { return FaceSheets[index]; }
    void RebuildFaceSheet(int32_t index);
    void AddMember(int32_t heroId);
    bool HasMember(int32_t heroId) const;

    int32_t InventoryCount() const { return static_cast<int32_t>(Inventory.size()); }
    int32_t InventoryItemAt(int32_t index) const;
    int32_t InventoryQuantityAt(int32_t index) const;
    void AddItems(int32_t itemId, int32_t n);
    void RemoveItems(int32_t itemId, int32_t n);
    void UseItem(int32_t itemId);
    int32_t ItemQuantity(int32_t itemId) const;
    bool ItemUsable(int32_t itemId) const;

    std::vector<int32_t> Members;
    struct Entry {
        int32_t ItemId;
        int32_t Quantity;
        int32_t Uses;
    };
    std::vector<Entry> Inventory;
    int32_t Gold = 0;
    void AddGold(int32_t n) { Gold = std::min(999999, Gold + n); }
    // Steps the party has walked.
    int32_t StepCounter = 0;
    std::array<TOrvaneSheet, 4> FaceSheets;
};

extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
