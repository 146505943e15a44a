#pragma once

#include <cstdint>

#include "Catalog.h"
#include "Singleton.h"

// The name of one switch; its value lives in the game state.
class TZavSwitchItem : public TCatalogItem {
public:
    explicit TZavSwitchItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
};

// The names of the game's switchs; its count is the number of switchs defined.
class TZavSwitch : public TCatalogOf<TZavSwitchItem> {
public:
    // Raises "Invalid Switch" when there is no such switch.
    TZavSwitchItem& ById(int32_t id) const;
};

extern TSingleton<TZavSwitch> DbSwitch;
