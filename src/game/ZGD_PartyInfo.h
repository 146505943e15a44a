#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Singleton.h"

class TZavgPlayerItem;

constexpr int32_t MaxPartyMembers = 4;
constexpr int32_t MaxItemQuantity = 99;
constexpr int32_t MaxGold = 999999;
constexpr int32_t MaxTimerFrames = 359999;

// Stand-in: the party record (members, inventory, gold, the party timer and
// the counters, stored as chunk 109 of a save) replaces this class when it
// lands. It holds only what the heroes and the event commands reach, under
// the names the record gives them.
class TZavgPartyInfo {
public:
    void Reset();

    // --- members ---
    int32_t MemberCount() const { return static_cast<int32_t>(members_.size()); }
    int32_t MemberId(int32_t index) const;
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
    int32_t TimerSeconds() const { return PartyTimer.Frames / 60; }

    int32_t Gold = 0;
    struct {
        int32_t Frames = 0;
        uint8_t Running = 0;
        uint8_t Visible = 0;
        uint8_t InBattle = 0;
    } PartyTimer;
    struct {
        int32_t Battles = 0;
        int32_t Victories = 0;
        int32_t Defeats = 0;
        int32_t Escapes = 0;
    } BattleStatistics;
    // Steps the party has walked.
    int32_t StepCounter = 0;

private:
    std::vector<int32_t> members_;
    std::map<int32_t, int32_t> inventory_;
};

extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
