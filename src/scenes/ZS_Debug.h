#pragma once

#include "ZS_Base.h"

class TZavDebugScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}
};
