#pragma once

#include <cstdint>

#include "ZS_Base.h"

// Scene 0, the map.
class TZavFieldScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}
    void Reset() override;

    // Notes a teleport; nothing moves until DoTeleport.
    void SetTeleport(int32_t mapId, int32_t x, int32_t y);
    // Performs a noted teleport with the teleport transitions. A teleport that
    // an event of the new map asks for on the way is performed too.
    void DoTeleport();
    // The events of the map set up again: the parallel common events run once
    // and every map event updates once.
    void RefreshEvents();
    // The rest sequence of an inn's stay.
    void Inn();
    // Stand-in until the field scene lands: game over when the party has
    // members and none of them lives.
    void AllDeadCheck();

    // The field has faded in since its last reset or fade-out.
    uint8_t Started = 0;
    uint8_t TeleportPending = 0;
    int32_t TeleportMap = 0;
    int32_t TeleportX = 0;
    int32_t TeleportY = 0;
    // Draw even while the frame clock lags.
    uint8_t ForceDraw = 0;
};
