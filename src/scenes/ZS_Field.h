#pragma once

#include "ZS_Base.h"

class TZavFieldScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}

    // Draw even while the frame clock lags.
    bool ForceDraw = false;
};
