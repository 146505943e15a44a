#pragma once

#include "ZS_Base.h"

class TZavShopScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}
};
