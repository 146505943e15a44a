// Reads the input as the heroes of a save file against a small database made
// in code: two heroes (the second on a curve that never grows, up to level
// 300), three conditions, two attributes, two items, a normal and a teleport
// skill. Bad input may only end in EReadError or in the lookup error of an id
// the database lacks. Every hero that loads answers its parameters and
// formulas, takes experience and levels at their limits without hanging, in
// the menu and in battle, and its stored form settles: the third save equals
// the second.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>

#include "GameObjects.h"
#include "ZD_Attrib.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace {

struct Database {
    Database() {
        for (TCatalog* table : std::initializer_list<TCatalog*>{&conditions, &attributes, &items, &skills, &heroes})
            table->Clear();
        for (int32_t id = 1; id <= 3; ++id)
            conditions.GetOrCreate(id);
        conditions.GetOrCreate(2).HalveAttack = 1;
        conditions.GetOrCreate(3).HPStepPeriod = 2;
        conditions.GetOrCreate(3).HPPointsPerStep = 5;
        attributes.GetOrCreate(1);
        attributes.GetOrCreate(2).AttributeType = 1;
        items.GetOrCreate(1).ItemType = 1;
        items.GetOrCreate(2).ItemType = 3;
        skills.GetOrCreate(1);
        skills.GetOrCreate(2).SkillType = 1;
        TZavPlayerItem& first = heroes.GetOrCreate(1);
        TZavPlayerLearningItem& entry = first.Learning.Append();
        entry.Level = 5;
        entry.SkillId = 1;
        first.InitialEquipment = {1, 0, 2, 0, 0};
        TZavPlayerItem& flat = heroes.GetOrCreate(2);
        flat.ExpBase = 0;
        flat.ExpInflation = 0;
        flat.ExpCorrection = 0;
        flat.MaxLevel = 300;
    }

    TZavgGameObjects objects;
    TZavStatus& conditions = *DbStatus;
    TZavAttrib& attributes = *DbAttrib;
    TZavItem& items = *DbItem;
    TZavSkill& skills = *DbSkill;
    TZavPlayer& heroes = *DbPlayer;
    TZavgSystem& system = *ZavgSystem;
};

TBytes Saved(TZavgPlayer& players) {
    TByteWriter writer;
    players.SaveToStream(writer);
    return writer.Bytes();
}

TBytes Resaved(const TBytes& bytes) {
    TZavgPlayer players;
    TByteReader reader(bytes);
    players.LoadFromStream(reader);
    return Saved(players);
}

volatile uint32_t sink;

void Exercise(TZavgPlayerItem& hero, const TZavgPlayerItem& other) {
    for (const int32_t value :
         {hero.MaxHP(), hero.MaxSP(), hero.StatTotal(), hero.HPColor(), hero.TopCondition(),
          hero.AttackDamage(other), hero.SkillEffect(1, other), int32_t{hero.CanUseSkill(1)},
          int32_t{hero.CanUseSkill(2)}, int32_t{hero.WouldBenefit(1)}, hero.MaxLevel(),
          hero.ExpForNextLevel()})
        sink = sink + static_cast<uint32_t>(value);
    hero.RollInitiative();
    hero.StepConditionEffects();
    hero.GainExp(INT_MAX, true);
    hero.LevelDown(INT_MAX);
    hero.LevelUp(INT_MAX, true);
    hero.LoseExp(INT_MIN);
    hero.ChangeBonus(0, INT_MIN);
    hero.RaiseModifier(TZavgUnitItem::kAttack, INT_MAX);
    hero.AddCondition(2);
    hero.LoseHP(INT_MAX, true);
    hero.EndBattle();
    hero.FullRecovery();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Database database;
    TZavgPlayer players;
    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        players.LoadFromStream(reader);
    } catch (const Exception&) {
        return 0;
    }
    // Stored equipment and levels may name items and skills the database
    // lacks: their lookups raise, and the stored form must settle all the same.
    for (int32_t i = 0; i < players.Count(); ++i) {
        // The menu's and the battle's rules in turn.
        database.system.SceneRequest = static_cast<uint8_t>(1 + i % 2);
        try {
            Exercise(*players.ItemAt(i), *players.ItemAt(0));
        } catch (const Exception&) {
        }
    }
    const TBytes second = Resaved(Saved(players));
    if (Resaved(second) != second) std::abort();
    return 0;
}
