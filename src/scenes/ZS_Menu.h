#pragma once

#include "ZS_Base.h"

class TZavMenuScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}
};
