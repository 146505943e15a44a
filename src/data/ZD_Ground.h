#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"

// A terrain: what the chipset tiles refer to for vehicle passage, step damage,
// encounter rate and battle background.
class TZavGroundItem : public TCatalogItem {
public:
    explicit TZavGroundItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    int32_t Damage;        // HP lost per step on foot; negative: gained
    int32_t EncounterRate; // percentage weight of random encounters
    std::string Backdrop;  // battle background of battles started here
    uint8_t BoatPassable;
    uint8_t ShipPassable;
    uint8_t AirshipPassable;
    uint8_t AirshipLanding;
    // How a character on the party's level is drawn here: 0 plain, 1 and 2 the
    // lower part semi-transparent (the two split modes), 3 wholly semi-transparent.
    uint8_t CharacterDisplay;
};

class TZavGround : public TCatalogOf<TZavGroundItem> {
public:
    // Raises "Invalid Terrain" when there is no terrain with this id.
    TZavGroundItem& ById(int32_t id) const;
};

extern TSingleton<TZavGround> DbGround;
