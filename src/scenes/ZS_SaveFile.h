#pragma once

#include <cstdint>

#include "ZS_Base.h"

class TZavSaveFileScene : public TZavScene {
public:
    static constexpr uint8_t kLoad = 0;
    static constexpr uint8_t kSave = 1;

    void Update() override {}
    void Draw() override {}

    // What the scene was opened for: kSave or kLoad.
    uint8_t SaveMode = kSave;
    // 1: a save opened from the menu returns to the menu.
    uint8_t FromMenu = 0;
};
