/*
 * Gives the terrain fields their chunk ids and defaults, and turns a terrain id without a record
 * into an exception.
 */
#include "ZD_Ground.h"

TSingleton<TZavGround> DbGround;

void TZavGroundItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Int(2, "Damage", Damage, 0);
    fields.Int(3, "EncounterRate", EncounterRate, 100);
    fields.String(4, "Backdrop", Backdrop, SkippedWhenEmpty);
    fields.Bool(5, "BoatPassable", BoatPassable, 0);
    fields.Bool(6, "ShipPassable", ShipPassable, 0);
    // Airships may pass and land unless the record says otherwise; boats and ships are barred by
    // default.
    fields.Bool(7, "AirshipPassable", AirshipPassable, 1);
    fields.Bool(9, "AirshipLanding", AirshipLanding, 1);
    fields.Fixed(11, "CharacterDisplay", CharacterDisplay);
}

TZavGroundItem& TZavGround::ById(int32_t id) const {
    if (TZavGroundItem* terrain = FindById(id)) return *terrain;
    throw Exception("Invalid Terrain");
}
