#pragma once

#include <cstdint>

#include "Catalog.h"
#include "ZGD_Scripter.h"
#include "Singleton.h"

// The run-time state of the database common event with the same id: its
// parallel interpreter.
class TZavgCommonEventItem : public TCatalogItem {
public:
    explicit TZavgCommonEventItem(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override;
    // Nothing beyond the base: the interpreter keeps its state.
    void Reset() override {}

    // Once a frame from the field: a parallel common event whose condition holds
    // runs (its script starting over when it is not running).
    void RunParallel();
    // An auto-start common event whose condition holds and whose script has more
    // than its end line.
    bool AutoStartReady() const;

    TZavgRegularScripter Interpreter;

private:
    // No condition switch, or the switch is on.
    bool ConditionHolds() const;
};

// One state per database common event, ids 1 to the database's count.
class TZavgCommonEvent : public TCatalogOf<TZavgCommonEventItem> {
public:
    TZavgCommonEvent() { Reset(); }
    // Empties the list and makes items 1 to the database's count.
    void Reset();
    // The saved states only when the save was made with the database now loaded;
    // items missing afterwards are made.
    void LoadFromStream(TByteReader& stream) override;
    // "Invalid Common Event" past the end.
    TZavgCommonEventItem& ByIndex(int32_t index) const;

private:
    void CreateMissing();
};

extern TSingleton<TZavgCommonEvent> ZavgCommonEvent;
