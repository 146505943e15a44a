/*
 * Stores a variable's name in chunk 1 and raises an exception when a looked-up id is unknown.
 */
#include "ZD_Variable.h"

TSingleton<TZavVariable> DbVariable;

void TZavVariableItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
}

TZavVariableItem& TZavVariable::ById(int32_t id) const {
    if (auto* item = FindById(id)) return *item;
    throw Exception("Invalid Variable");
}
