#pragma once

#include <cstdint>

#include "Catalog.h"
#include "Singleton.h"

// One destination of the teleport skill (item id = its map id), or the escape
// skill's destination (item 0).
class TZavgTeleportItem : public TCatalogItem {
public:
    explicit TZavgTeleportItem(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override;
    // Moves the party to this destination.
    void TravelTo() const;

    int32_t MapId;  // a map-tree node; an area sends the party to its parent map
    int32_t X;
    int32_t Y;
    uint8_t SwitchOnArrival;
    int32_t SwitchId;
};

// The teleport destinations in map-id order, after the escape destination.
class TZavgTeleport : public TCatalogOf<TZavgTeleportItem> {
public:
    TZavgTeleport() { Reset(); }
    // Only the empty escape destination.
    void Reset();
    void LoadFromStream(TByteReader& stream) override;

    TZavgTeleportItem& EscapeTarget() const { return ByIndex(0); }
    // A missing one is a failed assertion.
    TZavgTeleportItem& ByIndex(int32_t index) const;
    TZavgTeleportItem& ById(int32_t id) const;
    // One destination per map: an existing one is overwritten.
    void SetTarget(int32_t mapId, int32_t x, int32_t y, bool switchOnArrival, int32_t switchId);
    void DeleteTarget(int32_t mapId);
};

extern TSingleton<TZavgTeleport> ZavgTeleport;
