#pragma once

#include <cstdint>
#include <string>

#include "ZGD_Scripter.h"
#include "ZS_Base.h"

class TZavBattleScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}

    // Set before the battle starts.
    int TroopId = 0;
    std::string BackdropName;  // image in the "Backdrop" folder
    uint8_t EscapeAllowed = 0; // else the escape command is refused
    uint8_t DefeatContinues = 0;   // a defeat returns to the field, not to game over
    uint8_t PartyStrikesFirst = 0; // the enemies do nothing in the first turn
    // The field's screen was already black when the battle began.
    uint8_t StartedOnBlackScreen = 0;
    // Where the result is written: the calling command's branch byte; a handle
    // that writes nothing for random encounters and the battle test.
    TZavgBranchByte BranchPointer;
};
