/*
 * Gives troops, their members and their battle event pages a stored form. Describe pairs chunk
 * numbers with fields and, for most of them, a default value. The pieces nest: a troop holds the
 * lists of members and pages, and a page holds its trigger and script. ById turns a troop id into
 * a reference or an exception.
 */
#include "ZD_MonGroup.h"

#include "Exception.h"

TSingleton<TZavMonGroup> DbMonGroup;

void TZavMonGroupMonsterItem::Describe(TCatalogFields& fields) {
    fields.Int(1, "MonsterId", MonsterId, 1);
    fields.Int(2, "X", X, 0);
    fields.Int(3, "Y", Y, 0);
    fields.Bool(4, "Hidden", Hidden, 0);
}

void TZavBattleEventTrigger::Describe(TCatalogFields& fields) {
    fields.Fixed(1, "Flags", Flags);
    fields.Int(2, "SwitchA", SwitchA, 1);
    fields.Int(3, "SwitchB", SwitchB, 1);
    fields.Int(4, "VariableId", VariableId, 1);
    fields.Int(5, "VariableValue", VariableValue, 0);
    fields.Int(6, "TurnPeriod", TurnPeriod, 0);
    fields.Int(7, "TurnStart", TurnStart, 0);
    fields.Int(8, "ExhaustionMin", ExhaustionMin, 0);
    // The default bounds of 0 and 100 take in the full percentage range, so a test narrows nothing
    // until one of them is changed.
    fields.Int(9, "ExhaustionMax", ExhaustionMax, 100);
    fields.Int(10, "EnemyIndex", EnemyIndex, 0);
    fields.Int(11, "EnemyHPMin", EnemyHPMin, 0);
    fields.Int(12, "EnemyHPMax", EnemyHPMax, 100);
    fields.Int(13, "HeroId", HeroId, 1);
    fields.Int(14, "HeroHPMin", HeroHPMin, 0);
    fields.Int(15, "HeroHPMax", HeroHPMax, 100);
}

void TZavBattleEventPageItem::Describe(TCatalogFields& fields) {
    fields.Record(2, "Trigger", Trigger);
    DescribeScript(fields, 11);
}

void TZavMonGroupItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.List(2, "Members", Members);
    Terrains.Describe(fields, 4, "TerrainCount", "TerrainTable");
    fields.List(11, "Pages", Pages);
}

void TZavMonGroupItem::Reset() {
    // The base reset covers the described fields, Pages among them, so the default page has to be
    // added after it.
    TCatalogItem::Reset();
    Pages.GetOrCreate(1);
}

TZavMonGroupItem& TZavMonGroup::ById(int32_t id) const {
    if (TZavMonGroupItem* troop = FindById(id)) return *troop;
    throw Exception("Invalid Monsters Group");
}
