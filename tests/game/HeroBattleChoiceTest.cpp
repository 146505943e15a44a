// A hero's own battle choice: whether it needs a command, the forced
// attacks, and the valuations of its skills and attacks.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattleDatabase.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"

using namespace testing_support;

namespace {

constexpr uint8_t kCannotAct = 1;
constexpr uint8_t kAttacksRandomly = 2;
constexpr uint8_t kAttacksAllies = 3;

// Heroes at level 1 with the HP, SP and attack given, in the party in the
// order made; enemies of monster 1 (defense 40, so that an attack of 100
// takes 40) in a troop of as many as asked, each with its HP set apart.
class HeroChoice : public BattleDatabase {
protected:
    HeroChoice() {
        for (int32_t id = 1; id <= 3; ++id)
            Condition(3 + id).Restriction = static_cast<uint8_t>(id);
        Monster(1, "Slime", 1000).Defense = 40;
    }

    TZavgPlayerItem& Member(int32_t id, int32_t maxHP = 100, int32_t maxSP = 40,
                            int32_t attack = 100) {
        TZavPlayerItem& record = Hero(id);
        record.SetCurve(0, 1, maxHP);
        record.SetCurve(1, 1, maxSP);
        record.SetCurve(2, 1, attack);
        TZavgPlayerItem& hero = ZavgPlayer->GetOrCreate(id);
        hero.Reset();
        hero.HP = maxHP;
        hero.SP = maxSP;
        ZavgPartyInfo->AddMember(id);
        return hero;
    }
    void Enemies(std::initializer_list<int32_t> hps) {
        TZavMonGroupItem& troop = Troop(1, {});
        for (size_t i = 0; i < hps.size(); ++i)
            troop.Members.Append().MonsterId = 1;
        Fight(1);
        int32_t i = 0;
        for (const int32_t hp : hps)
            Enemy(i++).HP = hp;
    }
    // A normal skill of scope and base effect without spread, costing `cost`.
    TZavSkillItem& Normal(int32_t id, uint8_t scope, int32_t base, int32_t cost = 0) {
        TZavSkillItem& skill = Skill(id);
        skill.Scope = scope;
        skill.BaseEffect = base;
        skill.SPCost = cost;
        skill.AffectsHP = 1;
        skill.SpiritWeight = 0;
        skill.Variance = 0;
        return skill;
    }
    const TZavgUnitActItem& Chosen(TZavgPlayerItem& hero) {
        hero.ChooseAction();
        return *hero.Action;
    }
};

TEST_F(HeroChoice, OnlyAHeroThatCanActByItselfAndIsNotForcedNeedsACommand) {
    TZavgPlayerItem& hero = Member(1);
    EXPECT_TRUE(hero.NeedsCommand());
    for (const int32_t condition : {4, 5, 6}) {
        hero.AddCondition(condition);
        EXPECT_FALSE(hero.NeedsCommand()) << condition;
        hero.RemoveCondition(condition);
    }
    Hero(1).AiControlled = 1;
    EXPECT_FALSE(hero.NeedsCommand());
}

TEST_F(HeroChoice, AForcedHeroAttacksAnyEnemyOrAnyMemberAtRandom) {
    TZavgPlayerItem& hero = Member(1);
    Enemies({0, 100, 100});
    hero.AddCondition(3 + kCannotAct);
    EXPECT_EQ(Chosen(hero).ActionKind, akNone);
    hero.RemoveCondition(4);

    hero.AddCondition(3 + kAttacksRandomly);
    std::set<int32_t> targets;
    for (int i = 0; i < 60; ++i) {
        const TZavgUnitActItem& action = Chosen(hero);
        ASSERT_EQ(action.ActionKind, akBasic);
        ASSERT_EQ(action.TargetKind, tkOneEnemy);
        targets.insert(action.TargetIndex);
    }
    EXPECT_EQ(targets, (std::set<int32_t>{0, 1, 2})); // the dead one too
    hero.RemoveCondition(3 + kAttacksRandomly);

    // In a party of one it attacks itself.
    hero.AddCondition(3 + kAttacksAllies);
    const TZavgUnitActItem& action = Chosen(hero);
    EXPECT_EQ(action.ActionKind, akBasic);
    EXPECT_EQ(action.BasicActionType, baAttack);
    EXPECT_EQ(action.TargetKind, tkOneHero);
    EXPECT_EQ(action.TargetIndex, 0);
}

TEST_F(HeroChoice, WithoutSkillsItAttacksTheFirstLivingEnemyUnlessAnotherFallsToTheBlow) {
    TZavgPlayerItem& hero = Member(1);
    // A blow that takes nothing is worth 0, but on the first living enemy
    // 0.5, times 1.5 and a random part below 1.
    Monster(1).Defense = 200;
    Enemies({0, 400, 400});
    for (int i = 0; i < 20; ++i) {
        const TZavgUnitActItem& action = Chosen(hero);
        EXPECT_EQ(action.ActionKind, akBasic);
        EXPECT_EQ(action.TargetKind, tkOneEnemy);
        EXPECT_EQ(action.TargetIndex, 1);
    }
    // Blows of 40: 0.1 of enemy 1 (0.65 as the first living, at most 1.965
    // in all), but enemy 2 falls to one, 1.5 (at least 2.25).
    Monster(1).Defense = 40;
    Enemy(2).HP = 40;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Chosen(hero).TargetIndex, 2);

    // Nothing to gain anywhere: still an attack, on index 0.
    Enemy(1).HP = 0;
    Enemy(2).HP = 0;
    const TZavgUnitActItem& action = Chosen(hero);
    EXPECT_EQ(action.ActionKind, akBasic);
    EXPECT_EQ(action.TargetIndex, 0);
    EXPECT_EQ(hero.BestAttackValue(), 0);
}

// A hero whose weapon hits every enemy.
class AllAttacker : public TZavgPlayerItem {
public:
    using TZavgPlayerItem::TZavgPlayerItem;
    bool AttacksAll() const override { return true; }
};

TEST_F(HeroChoice, AHeroWhoseWeaponHitsEveryEnemyAttacksThemAll) {
    Member(1);
    AllAttacker hero(1);
    hero.HP = 100;
    Monster(1).Defense = 40;
    Enemies({0, 400, 40});
    hero.ChooseAction();
    EXPECT_EQ(hero.Action->ActionKind, akBasic);
    EXPECT_EQ(hero.Action->TargetKind, tkAllEnemies);
    EXPECT_EQ(hero.Action->TargetIndex, 0);
}

struct ValueCase {
    const char* Name;
    uint8_t Scope;
    int32_t Base, Cost, MaxSP;
    int32_t TargetHP, TargetMaxHP; // the target: enemy 1 (not the first living) or member 2
    bool AffectsHP, Revives, FirstLiving;
    double Value;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.Name;
}

const ValueCase kValueCases[] = {
    {"AShareOfTheEnemysHP", 0, 30, 0, 40, 100, 100, true, false, false, 0.3},
    {"LessAQuarterOfTheCostsShareOfSP", 1, 30, 8, 40, 100, 100, true, false, false, 0.25},
    {"NeverBelow0", 0, 2, 40, 40, 100, 100, true, false, false, 0},
    {"WithoutSPTheCostIsNotCounted", 0, 30, 8, 0, 100, 100, true, false, false, 0.3},
    {"AFinishingSkillIsWorth1AndAHalf", 0, 150, 0, 40, 100, 100, true, false, false, 1.5},
    {"OnTheFirstLivingEnemyHalfAgainAndAHalf", 0, 30, 0, 40, 100, 100, true, false, true, 0.95},
    {"ADeadEnemyIsWorthNothing", 0, 30, 0, 40, 0, 100, true, false, false, 0},
    {"ASkillThatLeavesHPAloneIsWorthNothing", 0, 30, 0, 40, 100, 100, false, false, false, 0},
    {"HealingTheMissingShareLessAnEighthOfTheCost", 3, 30, 8, 40, 40, 80, true, false, false,
     30.0 / 80 - 8.0 / 40 / 8},
    {"HealingNoMoreThanIsMissing", 4, 500, 0, 40, 60, 80, true, false, false, 0.25},
    {"HealingAFullMemberIsWorthNothing", 3, 30, 0, 40, 80, 80, true, false, false, 0},
    {"RevivingTheDead", 3, 50, 0, 40, 0, 80, true, true, false, 1.05},
    {"TheDeadWithoutARevivalAreWorthNothing", 3, 50, 0, 40, 0, 80, true, false, false, 0},
};

class SkillValues : public HeroChoice, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SkillValues, WeighTheShareOfHPAndTheCost) {
    const ValueCase& c = GetParam();
    TZavgPlayerItem& hero = Member(1, 100, c.MaxSP);
    TZavgPlayerItem& ally = Member(2, c.TargetMaxHP);
    ally.HP = c.TargetHP;
    Enemies({c.FirstLiving ? 0 : 100, 100});
    Monster(1, "Slime", c.TargetMaxHP).Defense = 40;
    Enemy(1).HP = c.TargetHP;
    TZavSkillItem& skill = Normal(1, c.Scope, c.Base, c.Cost);
    skill.AffectsHP = c.AffectsHP;
    skill.IgnoreDefense = 1;
    if (c.Revives) {
        skill.ResizeConditionFlags(1);
        skill.ConditionFlags.Bytes = {1};
    }
    const TZavgUnitItem& target = c.Scope <= 1 ? static_cast<TZavgUnitItem&>(Enemy(1)) : ally;
    EXPECT_DOUBLE_EQ(hero.SkillValueOn(1, target), c.Value);
}

INSTANTIATE_TEST_SUITE_P(HeroChoice, SkillValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HeroChoice, AHealingSkillGoesToTheMemberItHelpsMostForItsMaximum) {
    TZavgPlayerItem& healer = Member(1);
    Member(2, 100).HP = 50; // 30 of 100 missing: 0.3
    Member(3, 40).HP = 10;  // 30 of 40: 0.75
    Normal(5, 3, 30, 4);
    healer.LearnSkill(5);
    Enemies({0}); // nothing to attack
    const TZavgUnitActItem& action = Chosen(healer);
    EXPECT_EQ(action.ActionKind, akSkill);
    EXPECT_EQ(action.SkillId, 5);
    EXPECT_EQ(action.TargetKind, tkOneHero);
    EXPECT_EQ(action.TargetIndex, 2);

    // With the party whole again the skill is worth nothing: an attack.
    for (int32_t i = 0; i < 3; ++i)
        ZavgPartyInfo->Member(i)->HP = ZavgPartyInfo->Member(i)->MaxHP();
    EXPECT_EQ(healer.SkillValue(5), 0);
    EXPECT_EQ(Chosen(healer).ActionKind, akBasic);

    // Without the SP for it, it is never valued.
    ZavgPartyInfo->Member(2)->HP = 10;
    healer.SP = 3;
    EXPECT_EQ(healer.SkillValue(5), 0);
}

TEST_F(HeroChoice, ASkillValueGetsARandomPartBelowOneAndItsScopeDecidesItsTarget) {
    TZavgPlayerItem& hero = Member(1);
    Member(2).HP = 20;
    Enemies({0, 400, 400});
    Normal(1, 0, 200).IgnoreDefense = 1; // 0.5 of enemy 1, on the first living: 1.25
    Normal(2, 1, 200).IgnoreDefense = 1; // 1.25 + 0.5
    Normal(3, 2, 50);                    // the hero is whole: 0
    Normal(4, 4, 50);                    // 50 of the 80 member 2 misses: 0.5
    const double one = hero.SkillValue(1);
    EXPECT_GE(one, 1.25);
    EXPECT_LT(one, 2.25);
    const double all = hero.SkillValue(2);
    EXPECT_GE(all, 1.75);
    EXPECT_LT(all, 2.75);
    EXPECT_EQ(hero.SkillValue(3), 0);
    EXPECT_GE(hero.SkillValue(4), 0.5);

    // The best skill is chosen once it beats the attack, with its target.
    hero.LearnSkill(2);
    Enemy(1).HP = 200; // two finishing blows: 1.5 x 1.5 + 0.5 and 1.5, 4.25
    Enemy(2).HP = 200;
    Monster(1, "Slime", 400).Defense = 1000; // the attack takes nothing
    const TZavgUnitActItem& action = Chosen(hero);
    EXPECT_EQ(action.ActionKind, akSkill);
    EXPECT_EQ(action.SkillId, 2);
    EXPECT_EQ(action.TargetKind, tkAllEnemies);
}

TEST_F(HeroChoice, SkillsOtherThanNormalOnesAreNeverChosen) {
    TZavgPlayerItem& hero = Member(1);
    Member(2).HP = 10;
    Enemies({0});
    for (uint8_t type = 1; type <= 3; ++type) {
        TZavSkillItem& skill = Normal(type, 3, 90);
        skill.SkillType = type;
        skill.UsableInBattle = 1;
        hero.LearnSkill(type);
        EXPECT_EQ(hero.SkillValue(type), 0) << int(type);
    }
    EXPECT_EQ(Chosen(hero).ActionKind, akBasic);
}

} // namespace
