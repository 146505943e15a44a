#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Singleton.h"

class TZavgPlayerItem;

// Stand-in: the party record (members, inventory, gold, the party timer and
// the counters, stored as chunk 109 of a save) replaces this class when it
// lands. It holds only what the heroes and the event commands reach, under
// the names the record gives them.
class TZavgPartyInfo {
public:
    static constexpr int32_t MaxPartyMembers = 4;
    static constexpr int32_t MaxItemQuantity = 99;
    static constexpr int32_t MaxGold = 999999;
    static constexpr int32_t MaxTimerFrames = 359999;

    void Reset();

    // --- members ---
    TZavgPlayerItem* Member(int32_t index) const;
    void AddMember(int32_t heroId);
    void RemoveMember(int32_t heroId);
    bool HasMember(int32_t heroId) const;

    // --- inventory ---
    void AddItems(int32_t itemId, int32_t n);
    void RemoveItems(int32_t itemId, int32_t n);
    int32_t ItemQuantity(int32_t itemId) const;
    int32_t EquippedCount(int32_t itemId) const;
    bool Owns(int32_t itemId) const { return ItemQuantity(itemId) > 0 || EquippedCount(itemId) > 0; }

    // --- gold and timer ---
    void AddGold(int32_t n);
    void RemoveGold(int32_t n);
    void SetTimer(int32_t seconds);
    void StartTimer(bool visible, bool inBattle);
    void StopTimer();
    int32_t TimerSeconds() const { return TimerFrames / 60; }

    int32_t MemberCount = 0;
    std::vector<int32_t> Members;
    std::map<int32_t, int32_t> Inventory;
    int32_t Gold = 0;
    int32_t TimerFrames = 0;
    uint8_t TimerRunning = 0;
    uint8_t TimerVisible = 0;
    uint8_t TimerInBattle = 0;
    struct {
        int32_t Battles = 0;
        int32_t Victories = 0;
        int32_t Defeats = 0;
        int32_t Escapes = 0;
    } BattleStatistics;
    // Steps the party has walked.
    int32_t StepCounter = 0;
};

extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
