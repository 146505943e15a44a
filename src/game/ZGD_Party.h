#pragma once

#include <cstdint>

#include "ZGD_Character.h"
#include "Singleton.h"

// Stand-in: the party character as far as the map, the characters and the
// events read it: its place, the camera offsets, the boarding and leaving
// flags and the map stamp of the last save, with its forced move route. The
// party's own unit completes it: walking by input, touches, the menu,
// vehicles, damage floors, encounters, the camera's pan and map changes.
class TZavgParty : public TZavgCharacter {
public:
    explicit TZavgParty(int32_t id = 0);

    void Describe(TCatalogFields& fields) override;
    // The character's defaults with speed 4, then the party's.
    void Reset() override;
    // Stand-in: only the forced route; input, touches and the menu come with
    // the party's own unit.
    void UpdateMovement() override;

    // The party leader's walking graphic.
    // Stand-in: the party record does not exist yet, so this is the graphic of
    // an empty party: no name, index 0, transparency 0.
    void RefreshGraphic();
    // The walking animation back to its standing pattern.
    void ResetAnimation();
    // The current offset and the pan target at once.
    void SetCameraOffsetX(int32_t offset);
    void SetCameraOffsetY(int32_t offset);

    // --- stored after the character's fields ---

    uint8_t Boarding = 0; // stepping onto a boat or ship
    uint8_t Leaving = 0;  // stepping off one
    // Party column x 256 minus the view's x, in 1/16 pixel: 9 tiles.
    int32_t CameraOffsetX = 2304;
    int32_t CameraOffsetY = 1792; // 7 tiles
    int32_t PanTargetX = 2304;
    int32_t PanTargetY = 1792;
    int32_t MapStamp = 0; // the map file's save counter when the game was saved
    // Stand-in until the party's own unit lands: the vehicle boarded or
    // ridden, 0 none, 1 boat, 2 ship, 3 airship.
    int32_t RiddenVehicle = 0;
};

// The party character; the save data creates and frees it.
extern TSingleton<TZavgParty> ZavgParty;
