#pragma once

#include <cstdint>
#include <string>

#include "Exception.h"
#include "OrvaneSheet.h"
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

    // The backdrop, 320 by 160, from BackdropName; a load error is raised.
    void LoadBackdrop();
    // The end-battle command. The battle scene's flow is not built yet: until
    // it is, this leaves the battle's loops without writing the result 3.
    [[noreturn]] void EndByEvent();

    TOrvaneSheet BackdropSheet;
};

// Leaves the battle's nested loops; carries no text.
class EZavBattleEnd : public Exception {
public:
    EZavBattleEnd() = default;
};
