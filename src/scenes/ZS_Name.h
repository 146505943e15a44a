#pragma once

#include "ZS_Base.h"

class TZavNameScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}
};
