#pragma once

#include "ZS_Base.h"

class TZavShopScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}
};
