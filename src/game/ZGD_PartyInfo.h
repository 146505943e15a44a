#pragma once

#include <array>
#include <cstdint>

#include "Catalog.h"
#include "OrvaneSheet.h"
#include "Singleton.h"
#include "ZGD_Unit.h"

class TZavgPlayerItem;

// The party's limits.
constexpr int32_t MaxPartyMembers = 4;
constexpr int32_t MaxItemQuantity = 99; // per inventory entry
constexpr int32_t MaxGold = 999999;
constexpr int32_t MaxTimerFrames = 359999; // 99 minutes 59 seconds at 60 frames a second

// The party-wide state of a game in progress: the heroes in the party in
// formation order with a face picture each, the inventory, the gold, the
// party timer, the battle statistics and the turn and step counters, and
// whether an item may be used now. Stored as chunk 109 of a save.
//
// It always holds: at most MaxPartyMembers members, no hero twice; inventory
// ids strictly ascending, never 0, each quantity 1..MaxItemQuantity; gold
// 0..MaxGold; timer frames 0..MaxTimerFrames. A stored form that breaks these
// is brought within them as it is read (LoadFromStream).
class TZavgPartyInfo : public TCatalogBaseItem {
public:
    static constexpr int kFaceSize = 48;

    // Four blank transparent face sheets, then Reset.
    TZavgPartyInfo();

    void Describe(TCatalogFields& fields) override;
    // A new game: the database's initial party (ids past the heroes skipped,
    // the rest added as AddMember adds them), and nothing else.
    void Reset() override;
    // Reset, the chunks, brought within the limits: the first four distinct
    // members that both the count and the block hold; the inventory entries
    // that the count and all three blocks hold, without id 0 or quantity 0,
    // sorted by id, a repeated id merged as AddItems adds it (the first
    // entry's use counter stays), quantities above 99 as 99; gold and timer
    // frames clamped. Then every member's face ("Invalid Hero" for a stored
    // id no hero has) and the party character's graphic.
    void LoadFromStream(TByteReader& stream) override;

    // --- members, in formation order; index 0 leads ---

    int32_t MemberCount() const { return members_.Count; }
    // 0 outside 0..MemberCount()-1.
    int32_t MemberId(int32_t index) const;
    // Null outside 0..MemberCount()-1.
    TZavgPlayerItem* Member(int32_t index) const;
    // Index 0..3; the sheet of a place no member holds shows whoever held it last.
    TOrvaneSheet& FaceSheet(int32_t index);
    // The member's 48 by 48 face cell; nothing for a place no member holds.
    void RebuildFaceSheet(int32_t index);
    // Nothing with four members or for a member; "Invalid Hero" for an id no
    // hero has, before the party changes.
    void AddMember(int32_t heroId);
    // The members behind move up, their faces rebuilt in ascending order.
    void RemoveMember(int32_t heroId);
    bool HasMember(int32_t heroId) const;

    // --- inventory, in ascending item id ---

    int32_t InventoryCount() const { return inventoryIds_.Count; }
    // 0 outside 0..InventoryCount()-1.
    int32_t InventoryItemAt(int32_t index) const;
    int32_t InventoryQuantityAt(int32_t index) const;
    // Uses counted so far towards the item's number of uses.
    int32_t InventoryUsesAt(int32_t index) const;
    // Nothing for id 0 or n <= 0; a carried item keeps its use counter.
    void AddItems(int32_t itemId, int32_t n);
    // Nothing for n <= 0; the use counter goes back to 0; at quantity 0 the entry goes.
    void RemoveItems(int32_t itemId, int32_t n);
    // One use of a carried item: after the item's number of uses one item goes
    // (never for an item of 0 uses).
    void UseItem(int32_t itemId);
    int32_t ItemQuantity(int32_t itemId) const;
    // Equipment slots of all members that hold the item.
    int32_t EquippedCount(int32_t itemId) const;
    // Carried or equipped.
    bool Owns(int32_t itemId) const;
    // Whether the item may be used now, by the scene (menu or battle) and the
    // item's kind.
    bool ItemUsable(int32_t itemId) const;

    // --- gold and the timer ---

    // Gold stays within 0..MaxGold.
    void AddGold(int32_t n);
    void RemoveGold(int32_t n);
    // seconds x 60 + 59 frames within 0..MaxTimerFrames; the flags stay.
    void SetTimer(int32_t seconds);
    void StartTimer(bool visible, bool inBattle);
    // The three flags off; the frames stay.
    void StopTimer();
    // One frame of countdown while running: map event pages are chosen again
    // each time the shown seconds drop, and at 0 seconds the timer stops.
    void TickTimer();
    int32_t TimerSeconds() const { return PartyTimer.Frames / 60; }

    // --- counters (each wraps like the stored 32-bit value) ---

    void CountBattle();
    void CountVictory();
    void CountDefeat();
    void CountEscape();
    void ResetTurns() { TurnCounter = 0; }
    void NextTurn();
    void CountStep();

    // --- battle queries ---

    // Period 0: exactly turn `start`; else from `start` on, every `period` turns.
    bool TurnMatches(int32_t period, int32_t start) const;
    // Integer means of the members; 1 for 0 or an empty party.
    int32_t AverageAgility() const;
    int32_t AverageLevel() const;
    // 0 (full HP and SP) to 100 (none), HP weighing twice; 100 for an empty party.
    int32_t Exhaustion() const;
    // Some member takes a command from the player in battle.
    bool AnyoneNeedsCommand() const;

    // --- the stored fields besides members and inventory ---

    int32_t Gold = 0;
    struct {
        int32_t Frames = 0; // remaining
        uint8_t Running = 0;
        uint8_t Visible = 0;  // shown on the field and in battle
        uint8_t InBattle = 0; // keeps running during battles
    } PartyTimer;
    struct {
        int32_t Battles = 0;
        int32_t Victories = 0; // not stored: since the game was started or loaded
        int32_t Defeats = 0;
        int32_t Escapes = 0;
    } BattleStatistics;
    int32_t TurnCounter = 0; // of the current or last battle
    int32_t StepCounter = 0; // steps the party has walked

private:
    struct TInventoryEntry {
        uint16_t ItemId;
        uint8_t Quantity;
        uint8_t Uses;
    };

    // The entry of the item, or -1.
    int32_t InventoryIndexOf(int32_t itemId) const;
    void InsertEntry(int32_t index, const TInventoryEntry& entry);
    void EraseEntry(int32_t index);
    void SettleMembers();
    void SettleInventory();
    // Sum of one answer over the members.
    template <class Answer> int64_t SumOverMembers(Answer answer) const;

    // Hero ids, 16-bit; the count and the block agree once loaded.
    TWordTable members_;
    // Item ids, and beside them one byte each of quantity and use counter.
    TWordTable inventoryIds_;
    TBytes inventoryQuantities_;
    TBytes inventoryUses_;
    std::array<TOrvaneSheet, MaxPartyMembers> faceSheets_;
};

// The party record; the save data creates and frees it.
extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
