#pragma once

#include <cstdint>

#include "Catalog.h"
#include "Singleton.h"

// An attribute: a weapon kind or an element, whose damage percentage depends
// on the target's rank for it.
class TZavAttribItem : public TCatalogItem {
public:
    explicit TZavAttribItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    // The damage percentage against rank 0..4 (A..E); 0 for any other rank.
    int32_t Rate(int32_t rank) const;

    uint8_t AttributeType; // 0 physical (a weapon's kind), 1 magical (an element)
    int32_t RateA;
    int32_t RateB;
    int32_t RateC;
    int32_t RateD;
    int32_t RateE;
};

class TZavAttrib : public TCatalogOf<TZavAttribItem> {
public:
    // Raises "Invalid Attribute Created" when there is no attribute with this id.
    TZavAttribItem& ById(int32_t id) const;
};

extern TSingleton<TZavAttrib> DbAttrib;
