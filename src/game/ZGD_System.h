#pragma once

#include <cstdint>

// The system state of a game in progress.
class TZavgSystem {
public:
    TZavgSystem() { Reset(); }
    void Reset();

    // The scene that runs: 0 field, 1 menu, 2 battle, 3 shop, 4 name entry,
    // 5 save and load, 6 title, 7 game over, 8 debug.
    uint8_t SceneRequest = 0;
    // Counts the passes of the main loop.
    int32_t FrameCounter = 0;
};

extern TZavgSystem* ZavgSystem;
