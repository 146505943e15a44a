#pragma once

#include <cstdint>
#include "Singleton.h"

// Stand-in: the party record (members, inventory, gold, the party timer and
// the counters, stored as chunk 109 of a save) replaces this class when it
// lands. The heroes need only its step counter.
class TZavgPartyInfo {
public:
    void Reset() { StepCounter = 0; }

    // Steps the party has walked.
    int32_t StepCounter = 0;
};

extern TSingleton<TZavgPartyInfo> ZavgPartyInfo;
