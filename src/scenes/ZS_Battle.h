#pragma once

#include "ZS_Base.h"

class TZavBattleScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}

    // Set before the battle starts.
    int TroopId = 0;
};
