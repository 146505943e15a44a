// Reads the input as a CatalogList of each table of fighters' data: terrains,
// attributes, conditions, heroes, items, skills and monsters. The first byte
// gives the number of conditions and attributes in the database that the
// per-id tables are trimmed against when saved (its low seven bits).
// Bad input may only end in EReadError; lookups by any id stay inside the
// stored blocks. What loads must save and load again, and its stored form must
// settle: the first save may trim and leave out fields equal to write defaults
// that differ from reset values, so the third save must equal the second.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "DataBaseObj.h"
#include "ZD_Attrib.h"
#include "ZD_Ground.h"
#include "ZD_Item.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"

namespace {

template <class TTable> TBytes Saved(TTable& table) {
    TByteWriter writer;
    table.SaveToStream(writer);
    return writer.Bytes();
}

template <class TTable> void Reload(TTable& table, const TBytes& bytes) {
    TByteReader reader(bytes);
    table.LoadFromStream(reader);
}

// Ids around every table's stored entries, and the extremes.
template <class Probe> void ForIds(const TIdByteTable& table, Probe probe) {
    const int64_t last = std::min<int64_t>(int64_t{table.Count} + 1, 300);
    for (int64_t id = -1; id <= last; ++id)
        probe(static_cast<int32_t>(id));
    probe(INT32_MIN);
    probe(INT32_MAX);
}

volatile uint32_t sink;

void Probe(const TZavAttribItem& attribute) {
    for (int32_t rank = -1; rank <= 5; ++rank)
        sink = sink + attribute.Rate(rank);
}

void Probe(const TZavPlayerItem& hero) {
    for (int32_t parameter = -1; parameter <= 6; ++parameter)
        for (int32_t level = 0; level <= 51; ++level)
            sink = sink + hero.Curve(parameter, level);
    for (int32_t slot = -1; slot <= 5; ++slot)
        sink = sink + hero.InitialEquipmentOf(slot);
    ForIds(hero.ConditionRanks, [&](int32_t id) { sink = sink + hero.ConditionRank(id); });
    ForIds(hero.AttributeRanks, [&](int32_t id) { sink = sink + hero.AttributeRank(id); });
}

void Probe(const TZavItemItem& item) {
    sink = sink + item.EquipSlot() + item.IsTwoHandedWeapon();
    ForIds(item.HeroTable, [&](int32_t id) { sink = sink + item.UsableBy(id); });
    ForIds(item.ConditionFlags, [&](int32_t id) { sink = sink + item.ConditionFlag(id); });
    ForIds(item.AttributeFlags, [&](int32_t id) { sink = sink + item.AttributeFlag(id); });
}

void Probe(const TZavSkillItem& skill) {
    ForIds(skill.ConditionFlags, [&](int32_t id) { sink = sink + skill.ConditionFlag(id); });
    ForIds(skill.AttributeFlags, [&](int32_t id) { sink = sink + skill.AttributeFlag(id); });
}

void Probe(const TZavMonsterItem& monster) {
    ForIds(monster.ConditionRanks, [&](int32_t id) { sink = sink + monster.ConditionRank(id); });
    ForIds(monster.AttributeRanks, [&](int32_t id) { sink = sink + monster.AttributeRank(id); });
}

template <class TItem> void Probe(const TItem&) {}

template <class TTable> void Check(std::span<const uint8_t> input) {
    TTable table;
    TByteReader reader(input);
    try {
        table.LoadFromStream(reader);
    } catch (const EReadError&) {
        return;
    }
    for (int32_t i = 0; i < table.Count(); ++i)
        Probe(*table.ItemAt(i));
    const TBytes first = Saved(table);
    Reload(table, first);
    const TBytes second = Saved(table);
    Reload(table, second);
    if (Saved(table) != second) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte: how many conditions and attributes the database has.
    TZavDataBase database;
    TZavDataBase::ResetTable(*DbStatus, data[0] & 0x7F);
    TZavDataBase::ResetTable(*DbAttrib, data[0] & 0x7F);
    const std::span<const uint8_t> input(data + 1, size - 1);
    Check<TZavGround>(input);
    Check<TZavAttrib>(input);
    Check<TZavStatus>(input);
    Check<TZavPlayer>(input);
    Check<TZavItem>(input);
    Check<TZavSkill>(input);
    Check<TZavMonster>(input);
    return 0;
}
