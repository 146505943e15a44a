#pragma once

#include <cstdint>
#include "Singleton.h"

class TZavgPlayerItem;

// Stand-in: the party record (members, inventory, gold, the party timer and
// the counters, stored as chunk 109 of a save) replaces this class when it
// lands. Until then the party has no members and the timer never runs; the
// heroes and the party character need only the step counter.
class TZavgPartyInfo {
public:
    void Reset() { StepCounter = 0; }

    int32_t MemberCount() const { return 0; }
    TZavgPlayerItem* Member(int32_t) const { return nullptr; }
    void CountStep() { ++StepCounter; }
    void TickTimer() {}

    struct {
        int32_t Frames = 0; // remaining
        uint8_t Visible = 0;
    } PartyTimer;
    // Steps the party has walked.
    int32_t StepCounter = 0;
};

extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
