#pragma once

#include <cstdint>
#include <string>

#include "ZGD_Character.h"
#include "Singleton.h"

class TZavgParty;

// One of the three vehicles (1 boat, 2 ship, 3 airship): a map character with
// a start position from the map tree, a graphic that event commands can
// override, passage by terrain, and for the airship a flight with a rise and
// a descent drawn over its shadow. The party boards and leaves it; while
// ridden it is parked on the party every frame. Stored as chunks 105 to 107.
class TZavgShip : public TZavgCharacter {
public:
    enum Kind : int32_t { Boat = 1, Ship = 2, Airship = 3 };

    // Every vehicle has id 0.
    explicit TZavgShip(int32_t kind);

    void Describe(TCatalogFields& fields) override;
    // The character's defaults at the map tree's start position of the kind,
    // facing left, with the database's graphic.
    void Reset() override;
    // The chunks, then the graphic in force acquired again.
    void LoadFromStream(TByteReader& stream) override;
    // Only on the party's map.
    bool IsOnScreen() const override;
    // Never with the party character.
    bool CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const override;
    // By the terrain of the target cell; the origin does not count.
    bool Passable(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
    // The boat and the ship always bob; the airship only while it flies.
    void UpdateAnimation() override;
    // A vehicle moves only by forced routes.
    void UpdateMovement() override;
    // A flying airship over its shadow; otherwise as any character.
    void Draw() override;

    // The override when set, else the database's graphic for the kind.
    std::string EffectiveCharSetName() const;
    int32_t EffectiveCharSetIndex() const;
    // Stores the override; the database's own graphic clears it. Nothing is
    // redrawn until ApplyGraphic.
    void SetVehicleGraphic(const std::string& name, int32_t index);
    // The effective graphic acquired in the map's charset cache and taken.
    void ApplyGraphic();
    void FaceLeft();
    // Follows the party this frame instead of updating itself.
    void ParkAt(const TZavgParty& party);

    // --- stored after the character's fields ---

    int32_t VehicleKind = 0;
    int32_t AscentCounter = 0;  // the airship's rise: 256 down to 0 by 8 a frame
    int32_t DescentCounter = 0; // its descent, the same way
    std::string GraphicOverrideName; // empty: the database's graphic
    int32_t GraphicOverrideIndex = 0;
};

// The boat, the ship and the airship; the save data creates and frees them.
extern TSingleton<TZavgShip> ZavgBoat;
extern TSingleton<TZavgShip> ZavgShip;
extern TSingleton<TZavgShip> ZavgAirship;
