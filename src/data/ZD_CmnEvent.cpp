/*
 * Lays out the stored fields of a common event, whose script is handled by the event page base
 * class, and finds events by id or list position, raising when there is none.
 */
#include "ZD_CmnEvent.h"

TSingleton<TZavCommonEvent> DbCommonEvent;

void TZavCommonEventItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Fixed(11, "Trigger", Trigger, uint8_t{5});
    fields.Bool(12, "HasSwitch", HasSwitch, 0);
    fields.Int(13, "SwitchId", SwitchId, 1);
    // The script takes chunks 21 and 22.
    DescribeScript(fields, 21);
}

TZavCommonEventItem& TZavCommonEvent::ById(int32_t id) const {
    if (auto* event = FindById(id)) return *event;
    throw Exception("Invalid Common Event");
}

TZavCommonEventItem& TZavCommonEvent::ByIndex(int32_t index) const {
    if (auto* event = ItemAt(index)) return *event;
    throw Exception("Invalid Common Event");
}
