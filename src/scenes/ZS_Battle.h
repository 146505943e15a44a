#pragma once

#include <cstdint>
#include <string>

#include "ZS_Base.h"

class TZavBattleScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}

    // Set before the battle starts.
    int TroopId = 0;
    std::string BackdropName;  // image in the "Backdrop" folder
    uint8_t EscapeAllowed = 0; // else the escape command is refused
};
