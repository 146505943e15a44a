#pragma once

#include <cstdint>

#include "ZD_Event.h"
#include "Singleton.h"

// A script of the database that belongs to no map: started by itself while its
// switch condition holds (auto-start or parallel), or called by other scripts.
class TZavCommonEventItem : public TZavBaseEventPageItem {
public:
    static constexpr uint8_t kAutoStart = 3;
    static constexpr uint8_t kParallel = 4;

    explicit TZavCommonEventItem(int32_t id) : TZavBaseEventPageItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    uint8_t Trigger;   // kAutoStart, kParallel; any other value: only called
    uint8_t HasSwitch; // the start depends on switch SwitchId being on
    int32_t SwitchId;
};

class TZavCommonEvent : public TCatalogOf<TZavCommonEventItem> {
public:
    // Raise "Invalid Common Event" when there is no such common event.
    TZavCommonEventItem& ById(int32_t id) const;
    TZavCommonEventItem& ByIndex(int32_t index) const;
};

// The database's common events; the database object creates and frees it.
extern TSingleton<TZavCommonEvent> DbCommonEvent;
