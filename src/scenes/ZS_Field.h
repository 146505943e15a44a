#pragma once

#include <array>
#include <cstdint>

#include "ZS_Base.h"

class TZavgCharacter;

// Scene 0, the map. Once a frame it drives the game state of the current map
// (parallel common events, every character, the message window, the party
// timer, the screen effects, the pictures, the main interpreter, the panorama
// and a pending teleport) and paints the map with its characters in layer
// order. It offers the interpreter the field's compound sequences: a battle's
// start, the inn's rest, the game over of a party all dead, and teleports
// with their transitions.
class TZavFieldScene : public TZavScene {
public:
    // The grid of cells a frame draws: columns -1 .. 20, rows -1 .. 15.
    static constexpr int kGridColumns = 22;
    static constexpr int kGridRows = 17;

    void Update() override;
    void Draw() override;
    void Reset() override;

    // Negative when A is drawn first: by priority, screen row, the party
    // after any other, screen column.
    static int CompareDrawOrder(const TZavgCharacter& a, const TZavgCharacter& b);

    // The battle whose parameters were set begins: the music, the flash and
    // the erase, then the battle scene.
    void BattleStart();
    // The rest sequence of an inn's stay.
    void Inn();
    // With members all dead: the message closes with the map alive, then game over.
    void AllDeadCheck();
    // Notes a teleport; nothing moves until DoTeleport.
    void SetTeleport(int32_t mapId, int32_t x, int32_t y);
    // Performs a noted teleport with the teleport transitions. A teleport that
    // an event of the new map asks for on the way is performed too.
    void DoTeleport();
    // The events of the map set up again: the parallel common events run once
    // and every map event updates once.
    void RefreshEvents();

    // The field has faded in since its last reset or fade-out.
    uint8_t Started = 0;
    uint8_t TeleportPending = 0;
    int32_t TeleportMap = 0;
    int32_t TeleportX = 0;
    int32_t TeleportY = 0;
    // Draw even while the frame clock lags.
    uint8_t ForceDraw = 0;

private:
    // One cell of the drawn grid: its tile ids and whether each is a star tile.
    struct TCell {
        int32_t Lower;
        int32_t Upper;
        bool StarLower;
        bool StarUpper;
    };
    void DrawGround(int ox, int oy);
    void DrawStars(int ox, int oy);

    std::array<TCell, kGridColumns * kGridRows> grid_{};
};
