#pragma once

#include "ZS_Base.h"

class TZavGameOverScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}
};
