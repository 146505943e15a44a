#include "ZD_MonGroup.h"

#include "Exception.h"

TZavMonGroup* DbMonGroup = nullptr;

void TZavMonGroupMonsterItem::Describe(TCatalogFields& fields) {
    fields.Int(1, MonsterId, 1);
    fields.Int(2, X, 0);
    fields.Int(3, Y, 0);
    fields.Bool(4, Hidden, 0);
}

void TZavBattleEventTrigger::Describe(TCatalogFields& fields) {
    fields.Fixed(1, Flags);
    fields.Int(2, SwitchA, 1);
    fields.Int(3, SwitchB, 1);
    fields.Int(4, VariableId, 1);
    fields.Int(5, VariableValue, 0);
    fields.Int(6, TurnPeriod, 0);
    fields.Int(7, TurnStart, 0);
    fields.Int(8, ExhaustionMin, 0);
    fields.Int(9, ExhaustionMax, 100);
    fields.Int(10, EnemyIndex, 0);
    fields.Int(11, EnemyHPMin, 0);
    fields.Int(12, EnemyHPMax, 100);
    fields.Int(13, HeroId, 1);
    fields.Int(14, HeroHPMin, 0);
    fields.Int(15, HeroHPMax, 100);
}

void TZavBattleEventPageItem::Describe(TCatalogFields& fields) {
    fields.Record(2, Trigger);
    DescribeScript(fields, 11);
}

void TZavMonGroupItem::Describe(TCatalogFields& fields) {
    fields.String(1, Name, SkippedWhenEmpty);
    fields.List(2, Members);
    Terrains.Describe(fields, 4);
    fields.List(11, Pages);
}

void TZavMonGroupItem::Reset() {
    TCatalogItem::Reset();
    Pages.GetOrCreate(1);
}

TZavMonGroupItem& TZavMonGroup::ById(int32_t id) const {
    if (TZavMonGroupItem* troop = FindById(id)) return *troop;
    throw Exception("Invalid Monsters Group");
}
