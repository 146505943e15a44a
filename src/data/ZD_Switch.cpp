/*
 * Stores a switch's name in chunk 1 and raises an exception when a looked-up id is unknown.
 */
#include "ZD_Switch.h"

TSingleton<TZavSwitch> DbSwitch;

void TZavSwitchItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
}

TZavSwitchItem& TZavSwitch::ById(int32_t id) const {
    if (auto* item = FindById(id)) return *item;
    throw Exception("Invalid Switch");
}
