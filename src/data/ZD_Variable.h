#pragma once

#include <cstdint>

#include "Catalog.h"
#include "Singleton.h"

// The name of one variable; its value lives in the game state.
class TZavVariableItem : public TCatalogItem {
public:
    explicit TZavVariableItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
};

// The names of the game's variables; its count is the number of variables defined.
class TZavVariable : public TCatalogOf<TZavVariableItem> {
public:
    // Raises "Invalid Variable" when there is no such variable.
    TZavVariableItem& ById(int32_t id) const;
};

extern TSingleton<TZavVariable> DbVariable;
