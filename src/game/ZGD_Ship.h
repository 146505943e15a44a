#pragma once

#include <cstdint>

#include "ZGD_Character.h"
#include "Singleton.h"

// Stand-in: a vehicle (1 boat, 2 ship, 3 airship) as far as the map and the
// interpreters read it: its place and map, its kind and the airship's rise
// and descent counters, moving only by forced routes. The vehicles' own unit
// completes it: start positions, graphics, passage by terrain, parking on the
// party and the airship's flight.
class TZavgShip : public TZavgCharacter {
public:
    explicit TZavgShip(int32_t kind);

    void Describe(TCatalogFields& fields) override;
    // The character's defaults; the kind stays.
    void Reset() override;
    // A vehicle moves only by forced routes.
    void UpdateMovement() override;

    // --- stored after the character's fields ---

    int32_t VehicleKind = 0;
    int32_t AscentCounter = 0;  // the airship's rise: 256 down to 0 by 8 a frame
    int32_t DescentCounter = 0; // its descent, the same way
};

// The boat, the ship and the airship; the save data creates and frees them.
extern TSingleton<TZavgShip> ZavgBoat;
extern TSingleton<TZavgShip> ZavgShip;
extern TSingleton<TZavgShip> ZavgAirship;
