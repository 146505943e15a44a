#pragma once

#include "ZS_Base.h"

class TZavSaveFileScene : public TZavScene {
public:
    void Update() {}
    void Draw() override {}
};
