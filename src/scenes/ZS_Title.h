#pragma once

#include "ZS_Base.h"

class TZavTitleScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}
};
