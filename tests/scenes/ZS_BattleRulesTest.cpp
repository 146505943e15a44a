/*
 * Checks the battle formulas for misses, criticals, skill success, damage and escape against
 * numbers worked out by hand. Stub fighters answer with values each case sets, and a few database
 * conditions change hit rate, agility and the ability to act. The hero attacks and the enemy is
 * the target throughout. Random damage is checked by setting the seed again before each draw.
 */
#include "ZS_BattleRules.h"

#include <gtest/gtest.h>

#include <set>

#include "../game/FighterDatabase.h"
#include "RunTime.h"
#include "ZGD_Unit.h"

using namespace testing_support;

namespace {

// A fighter whose answers each case sets.
class Blower : public TZavgUnitItem {
public:
    explicit Blower(bool hero, int32_t id = 1) : TZavgUnitItem(id), hero(hero) {}

    std::string DisplayName() const override { return "Blower"; }
    int32_t MaxHP() const override { return 100; }
    int32_t MaxSP() const override { return 0; }
    int32_t BaseAttack() const override { return 50; }
    int32_t BaseDefense() const override { return 50; }
    int32_t BaseSpirit() const override { return 50; }
    // The value before conditions: condition 4 halves it outside this class.
    int32_t BaseAgility() const override { return agility; }
    int32_t AttributeRank(int32_t) const override { return 2; }
    int32_t ConditionRank(int32_t) const override { return 2; }
    double CriticalChance() const override { return critical; }
    int32_t HitRate() const override { return hitRate; }
    bool StrongDefense() const override { return strongDefense; }
    bool IgnoresEvasion() const override { return ignoresEvasion; }
    bool PreventsCriticals() const override { return preventsCriticals; }
    bool RaisesEvasion() const override { return raisesEvasion; }
    // Sides follow the hero flag alone, so two fighters with the same flag are allies.
    bool IsSameSide(const TZavgUnitItem& other) const override { return other.IsHero() == hero; }
    bool IsHero() const override { return hero; }
    bool IsEnemy() const override { return !hero; }
    void ChooseAction() override {}

    // With the defaults of these fields both fighters are equally fast and the hit rate of 90
    // leaves a plain miss of 10, so a case shows the effect of just what it changes.
    bool hero;
    int32_t agility = 50;
    int32_t hitRate = 90;
    double critical = 0;
    bool strongDefense = false;
    bool ignoresEvasion = false;
    bool preventsCriticals = false;
    bool raisesEvasion = false;
};

// Condition 2 halves the hit rate, 3 keeps its holder from acting, 4 halves agility.
class BattleRules : public FighterDatabase {
protected:
    // The base class is built first and the fighters next, so both exist before this body sets the
    // conditions. Fighters get a condition only later, inside a test.
    BattleRules() {
        Condition(2).HitRate = 50;
        Condition(3).Restriction = 1;
        Condition(4).HalveAgility = 1;
        SetScene(snBattle);
    }
    Blower hero{true, 1};
    Blower enemy{false, 2};
};

struct MissCase {
    const char* name;
    int32_t attackerAgility;
    int32_t targetAgility;
    int32_t attackerCondition; // 0 none
    int32_t targetCondition;
    bool ignoresEvasion;
    bool raisesEvasion;
    double miss;
};

// The miss is 100 less the hit rate, times 0.5 + 0.5 * target agility / attacker agility: twice as
// fast gives 10 * 1.5 = 15, half as fast 10 * 0.75 = 7.5. Condition 2 turns 90 into 45, a miss of
// 55. An evasive target adds 25 points. The last case expects 255, so the result is not capped at
// 100.
const MissCase kMissCases[] = {
    {"EqualAgilitiesLeaveTheHitRate", 50, 50, 0, 0, false, false, 10},
    {"AConditionScalesTheHitRate", 50, 50, 2, 0, false, false, 55},
    {"ATargetTwiceAsFast", 50, 100, 0, 0, false, false, 15},
    {"ATargetHalfAsFast", 50, 25, 0, 0, false, false, 7.5},
    {"AnEvasiveTargetAdds25", 50, 50, 0, 0, false, true, 35},
    {"IgnoringEvasionSkipsSpeedAndEvasion", 50, 100, 0, 0, true, true, 10},
    {"ATargetThatCannotActIsAlwaysHit", 50, 100, 0, 3, false, true, 0},
    // Agility 1 halved is 0: counted as 1, so the target's 50 weighs 25.5 times.
    {"AnAttackerOfNoAgility", 1, 50, 4, 0, false, false, 10 * 25.5},
};

class AttackMiss : public BattleRules, public ::testing::WithParamInterface<MissCase> {};

TEST_P(AttackMiss, Percent) {
    const MissCase& c = GetParam();
    hero.agility = c.attackerAgility;
    enemy.agility = c.targetAgility;
    hero.ignoresEvasion = c.ignoresEvasion;
    enemy.raisesEvasion = c.raisesEvasion;
    // 0 stands for no condition and must not be added as one.
    if (c.attackerCondition) hero.AddCondition(c.attackerCondition);
    if (c.targetCondition) enemy.AddCondition(c.targetCondition);
    EXPECT_DOUBLE_EQ(AttackMissPercent(hero, enemy), c.miss);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackMiss, ::testing::ValuesIn(kMissCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The critical chance stays at 12.5 all through, so each 0 comes from the target's side or its
// guard.
TEST_F(BattleRules, CriticalsOnlyStrikeTheOtherSideWithoutGuard) {
    hero.critical = 12.5;
    EXPECT_DOUBLE_EQ(AttackCriticalPercent(hero, enemy), 12.5);
    Blower ally{true, 3};
    EXPECT_DOUBLE_EQ(AttackCriticalPercent(hero, ally), 0);
    enemy.preventsCriticals = true;
    EXPECT_DOUBLE_EQ(AttackCriticalPercent(hero, enemy), 0);
}

TEST_F(BattleRules, EvadableSkillRateTruncatesTheMissFirst) {
    // 75 percent: a miss of 25, times 1.1 for a target 1.2 times as fast.
    enemy.agility = 60;
    // The miss is 25 * 1.1 = 27.5, cut to 27, which leaves 73. Cutting the final 72.5 instead
    // would give 72.
    EXPECT_EQ(EvadableSkillRate(hero, enemy, 75), 73);
    // A user whose hit rate is halved: 90 percent becomes 45, a miss of 55.
    enemy.agility = 50;
    hero.AddCondition(2);
    EXPECT_EQ(EvadableSkillRate(hero, enemy, 90), 45);
    enemy.AddCondition(3);
    // The hero still has the halved hit rate, yet a target that cannot act is hit for certain.
    EXPECT_EQ(EvadableSkillRate(hero, enemy, 90), 100);
}

TEST_F(BattleRules, AnEvadableSkillOfNoSuccessStillStrikesASlowerTarget) {
    // The whole miss of 100 is scaled by the speeds: three quarters against
    // a target half as fast.
    enemy.agility = 25;
    // The factor is 0.5 + 0.5 * 25 / 50 = 0.75, so the miss is 75.
    EXPECT_EQ(EvadableSkillRate(hero, enemy, 0), 25);
}

TEST(BattleDamage, BlowDamage) {
    // The second argument marks a critical, the third a charged blow.
    EXPECT_EQ(BlowDamage(10, false, false), 10);
    EXPECT_EQ(BlowDamage(10, false, true), 20);
    // A charged critical is tripled, not sextupled.
    EXPECT_EQ(BlowDamage(10, true, true), 30);
    EXPECT_EQ(BlowDamage(10, true, false), 30);
    // Three times a billion doesn't fit in 32 bits, so the result stops at the largest value.
    EXPECT_EQ(BlowDamage(1000000000, true, false), INT32_MAX);
}

TEST_F(BattleRules, DefendingHalvesAndStrongDefenseQuarters) {
    EXPECT_EQ(DefendedDamage(enemy, 11), 11);
    // Damage is capped at 999 even without defending.
    EXPECT_EQ(DefendedDamage(enemy, 1500), 999);
    enemy.Action->ActionKind = akBasic;
    enemy.Action->BasicActionType = baDefend;
    EXPECT_EQ(DefendedDamage(enemy, 11), 5);
    // Halving comes before the cap: 3000 becomes 1500 and then 999, where capping first would give
    // 499.
    EXPECT_EQ(DefendedDamage(enemy, 3000), 999);
    enemy.strongDefense = true;
    // A quarter of 11 is 2.75, cut to 2.
    EXPECT_EQ(DefendedDamage(enemy, 11), 2);
}

TEST(BattleDamage, VarianceSpreadsFourTenthsWithOneDraw) {
    std::set<int32_t> nine, zero;
    for (int seed = 0; seed < 200; ++seed) {
        // The same seed is set before both draws, so r is the number the function itself gets. A
        // further draw ahead of it would break the match.
        RandSeed = seed;
        const int r = Random(4);
        RandSeed = seed;
        const int32_t spread = DamageWithVariance(9);
        EXPECT_EQ(spread, 9 + r - 1); // v = 3: 9 + r - 1, r below 4
        nine.insert(spread);
        RandSeed = seed;
        // Damage of 0 still varies, between 0 and 1.
        zero.insert(DamageWithVariance(0));
    }
    // 200 seeds are tried so that every possible result turns up, which shows both ends of the
    // range are reached.
    EXPECT_EQ(nine, (std::set<int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(zero, (std::set<int32_t>{0, 1}));
}

TEST(BattleEscape, ChanceFromTheAverageAgilities) {
    struct Case {
        int32_t enemies, party, chance;
    };
    // The chance is 150 less the enemies' agility as a percentage of the party's, kept within 0
    // and 100: 25 against 50 gives 150 - 50 = 100, 76 against 50 gives -2 and so 0.
    for (const Case c : {Case{50, 50, 50}, Case{25, 50, 100}, Case{75, 50, 0}, Case{76, 50, 0},
                         // 62.5 rounds to 62 and 87.5 to 88: halves go to the even neighbour.
                         Case{5, 8, 88}, Case{7, 8, 62}, Case{1, 1000, 100}})
        EXPECT_EQ(EscapeChanceOf(c.enemies, c.party), c.chance) << c.enemies << " " << c.party;
}

} // namespace
