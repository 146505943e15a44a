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
    // Where the result is written: the calling command's branch byte; a handle
    // that writes nothing for random encounters and the battle test.
    TZavgBranchByte BranchPointer;

    // To be built with the battle scene: the backdrop from BackdropName, a load error raised.
    void LoadBackdrop();
    // To be built with the battle scene: the battle ends with result 3; does not return.
    [[noreturn]] void EndByEvent();
};
