/*
 * Exercises a battle unit through a small concrete fighter whose stats, ranks and weapon are plain
 * fields, so expected numbers can be worked out by hand. The fixture gives two living fighters and
 * a database of conditions, attributes and skills that they look up by id. A test edits those
 * records, calls the unit, then checks the result and the state left behind. Many answers depend
 * on the current scene, which must be set before the call, and the random ones on RandSeed. The
 * last test covers a counted table of words on its own.
 */
#include "ZGD_Unit.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

#include "FighterDatabase.h"

using namespace testing_support;

namespace {

// A fighter whose answers the test sets.
class Fighter : public TZavgUnitItem {
public:
    explicit Fighter(int32_t id = 1) : TZavgUnitItem(id) {}

    std::string DisplayName() const override { return "Fighter"; }
    int32_t MaxHP() const override { return maxHP; }
    int32_t MaxSP() const override { return maxSP; }
    int32_t BaseAttack() const override { return base[0]; }
    int32_t BaseDefense() const override { return base[1]; }
    int32_t BaseSpirit() const override { return base[2]; }
    int32_t BaseAgility() const override { return base[3]; }
    // Ranks run from 0 for A to 4 for E, and an attribute the test leaves out has rank 2, which
    // takes rate C. The lookup uses contains and at because this method is const and a map's
    // operator[] is not.
    int32_t AttributeRank(int32_t id) const override {
        return ranks.contains(id) ? ranks.at(id) : 2;
    }
    int32_t ConditionRank(int32_t) const override { return 2; }
    bool WeaponHasAttribute(int32_t id) const override { return weapon.contains(id); }
    double CriticalChance() const override { return 0; }
    int32_t HitRate() const override { return 90; }
    bool ActsFirst() const override { return actsFirst; }
    bool HalfSPCost() const override { return halfSPCost; }
    bool IsSameSide(const TZavgUnitItem&) const override { return true; }
    bool IsHero() const override { return hero; }
    bool IsEnemy() const override { return !hero; }
    // A forced attack, counted.
    void ChooseAction() override {
        // The count tells a forced choice from an action that was left alone, since both can end
        // as akBasic.
        ++choices;
        Action->Reset();
        Action->ActionKind = akBasic;
    }

    int32_t maxHP = 100;
    int32_t maxSP = 50;
    // BattleModifier uses the same order, so index 0 is attack and index 3 agility in both arrays.
    std::array<int32_t, 4> base{50, 50, 50, 50}; // attack, defense, spirit, agility
    std::map<int32_t, int32_t> ranks;
    std::set<int32_t> weapon; // attributes of the weapon
    bool actsFirst = false;
    bool halfSPCost = false;
    bool hero = false;
    int choices = 0;
};

class Fighters : public FighterDatabase {
protected:
    Fighters() {
        // HP has to be set here: a fresh unit has 0 HP, counts as dead and cannot be healed. 60 of
        // 100 leaves room for both a heal and a loss.
        a.HP = 60;
        a.SP = 20;
        b.HP = 60;
    }
    Fighter a{1};
    Fighter b{2};
};

// ---------------------------------------------------------------- HP and SP

enum class Op { GainHP, LoseHP, LoseHPNoKill, GainSP, LoseSP };

struct PointsCase {
    const char* name;
    Op op;
    int32_t before;
    int32_t n;
    int32_t after;
    // What the call returns: the amount that took effect, signed in the direction of the call. A
    // gain of 500 at 60 of 100 HP returns 40; a loss of -100 returns -40, because it healed 40.
    int32_t change;
};

class Points : public Fighters, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(Points, StayWithinTheirLimitsAndReturnTheChange) {
    const PointsCase& c = GetParam();
    // One flag picks the field for both the starting value and the check, so HP and SP cases share
    // the same columns.
    const bool hp = c.op != Op::GainSP && c.op != Op::LoseSP;
    (hp ? a.HP : a.SP) = c.before;
    int32_t change = 0;
    switch (c.op) {
    case Op::GainHP:
        change = a.GainHP(c.n);
        break;
    case Op::LoseHP:
        change = a.LoseHP(c.n, true);
        break;
    case Op::LoseHPNoKill:
        // With false the loss may not kill: it stops at 1 HP, so 500 from 60 returns 59.
        change = a.LoseHP(c.n, false);
        break;
    case Op::GainSP:
        change = a.GainSP(c.n);
        break;
    case Op::LoseSP:
        change = a.LoseSP(c.n);
        break;
    }
    EXPECT_EQ(hp ? a.HP : a.SP, c.after);
    EXPECT_EQ(change, c.change);
}

// HP stays within 0 and 100 and SP within 0 and 50, but a negative heal stops at 1 HP, as does a
// loss that may not kill. At 0 HP neither a heal nor a loss has an effect. In the INT_MAX case, 60
// + INT_MAX would overflow int32_t if it were summed before the limit is applied.
INSTANTIATE_TEST_SUITE_P(
    Fighters, Points,
    ::testing::Values(PointsCase{"HealWithinMax", Op::GainHP, 60, 30, 90, 30},
                      PointsCase{"HealToMax", Op::GainHP, 60, 500, 100, 40},
                      PointsCase{"NegativeHealStopsAt1", Op::GainHP, 60, -500, 1, -59},
                      PointsCase{"HealTheDeadNothing", Op::GainHP, 0, 50, 0, 0},
                      PointsCase{"HugeHealDoesNotWrap", Op::GainHP, 60, INT_MAX, 100, 40},
                      PointsCase{"Hurt", Op::LoseHP, 60, 25, 35, 25},
                      PointsCase{"HurtToDeath", Op::LoseHP, 60, 500, 0, 60},
                      PointsCase{"HurtWithoutKillingLeaves1", Op::LoseHPNoKill, 60, 500, 1, 59},
                      PointsCase{"HurtTheDeadNothing", Op::LoseHP, 0, 10, 0, 0},
                      PointsCase{"NegativeHurtHealsToMax", Op::LoseHP, 60, -100, 100, -40},
                      PointsCase{"SPToMax", Op::GainSP, 20, 100, 50, 30},
                      PointsCase{"SPFromZero", Op::GainSP, 0, 5, 5, 5},
                      PointsCase{"SPNotBelowZero", Op::LoseSP, 20, 100, 0, 20},
                      PointsCase{"NegativeSPLossGains", Op::LoseSP, 20, -10, 30, -10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, DyingAddsDeathOnceAndARevivalRemovesItBeforeHealing) {
    // This loss takes 60 to 1 and adds no death; the next takes the last point and adds death with
    // one turn.
    a.LoseHP(100, false);
    EXPECT_EQ(a.GetConditionTurns(DeathCondition), 0);
    a.LoseHP(100, true);
    EXPECT_EQ(a.HP, 0);
    EXPECT_EQ(a.GetConditionTurns(DeathCondition), 1);
    // Adding death gives 1 turn, so a count still at 3 after the next loss shows that death was
    // not added again. That loss returns 0, as there is no HP left to take.
    a.SetConditionTurns(DeathCondition, 3);
    EXPECT_EQ(a.LoseHP(10, true), 0);
    EXPECT_EQ(a.GetConditionTurns(DeathCondition), 3);

    // The order matters: removing death puts HP at 1, and only then can a heal work, taking 1 to
    // 51. A heal at 0 HP would be ignored.
    a.RemoveCondition(DeathCondition);
    EXPECT_EQ(a.HP, 1);
    EXPECT_EQ(a.GainHP(50), 50);
    EXPECT_EQ(a.HP, 51);
    EXPECT_FALSE(a.IsIncapacitated());
}

TEST_F(Fighters, StatusColoursMarkDeathAndAQuarterLeft) {
    // Gives the HP and SP colours for the given points: 0 is normal, 4 means a quarter or less,
    // and 5 means HP at 0. SP has no colour of its own for 0 and shows 4.
    const auto colours = [&](int32_t hp, int32_t sp) {
        a.HP = hp;
        a.SP = sp;
        return std::pair(a.HPColor(), a.SPColor());
    };
    EXPECT_EQ(colours(0, 0), std::pair(5, 4));
    // The quarters are whole-number divisions, 100 div 4 = 25 and 50 div 4 = 12. The quarter
    // itself still counts as low; one point more does not.
    EXPECT_EQ(colours(25, 12), std::pair(4, 4));
    EXPECT_EQ(colours(26, 13), std::pair(0, 0));
    // A maximum of 0 is an exception: 0 is not above a quarter of 0, yet the colour stays normal.
    a.maxSP = 0;
    EXPECT_EQ(colours(100, 0), std::pair(0, 0));
    a.maxSP = 3; // a quarter of 3 is 0
    EXPECT_EQ(colours(100, 1), std::pair(0, 0));
    EXPECT_EQ(colours(100, 0).second, 4);
}

// ---------------------------------------------------------------- stats

TEST_F(Fighters, ModifiersStayBetweenMinusHalfAndTheWholeBase) {
    a.base[0] = 120;
    // A modifier may run from -(base div 2) to +base, here -60 to 120, and the call returns the
    // change it made. Raising by 1000 from 0 stops at 120; lowering by 1000 then goes from 120 to
    // -60, a change of 180.
    EXPECT_EQ(a.RaiseModifier(TZavgUnitItem::kAttack, 1000), 120);
    EXPECT_EQ(a.BattleModifier[0], 120);
    EXPECT_EQ(a.EffectiveAttack(), 240);
    EXPECT_EQ(a.LowerModifier(TZavgUnitItem::kAttack, 1000), 180);
    EXPECT_EQ(a.BattleModifier[0], -60);
    // Lowering by a negative amount raises, from -60 back to 120, hence -180. INT_MIN has no
    // positive int32_t counterpart, so simply negating the amount would overflow.
    EXPECT_EQ(a.LowerModifier(TZavgUnitItem::kAttack, INT_MIN), -180);

    a.base[3] = 7; // -(7 div 2) = -3
    EXPECT_EQ(a.LowerModifier(TZavgUnitItem::kAgility, 10), 3);
    EXPECT_EQ(a.EffectiveAgility(), 4);
    // 1 and 6 name none of the four stats, so the calls return 0 and leave the modifiers as they
    // were.
    EXPECT_EQ(a.RaiseModifier(1, 10), 0);
    EXPECT_EQ(a.RaiseModifier(6, 10), 0);
    EXPECT_EQ(a.BattleModifier, (std::array<int32_t, 4>{120, 0, 0, -3}));
}

TEST_F(Fighters, EffectiveStatsStayWithinTheBattleLimitsAndHalveOnce) {
    a.base = {9000, 1, 50, 50};
    // The limits apply to base and modifier together: 9000 + 9000 = 18000 is cut to 9999. At the
    // other end, the spirit base of -20 is lifted to 1.
    a.RaiseModifier(TZavgUnitItem::kAttack, 9000);
    EXPECT_EQ(a.EffectiveAttack(), 9999);
    a.base[2] = -20;
    EXPECT_EQ(a.EffectiveSpirit(), 1);

    Condition(3).HalveAttack = 1;
    Condition(4).HalveAttack = 1;
    Condition(4).HalveDefense = 1;
    a.SetConditionTurns(3, 1);
    a.SetConditionTurns(4, 2);
    // Two held conditions halve attack, yet the result is 9999 div 2 = 4999 and not a quarter.
    // Halving comes after the limits, which is why a defense of 1 can drop below the usual
    // minimum.
    EXPECT_EQ(a.EffectiveAttack(), 4999);
    EXPECT_EQ(a.EffectiveDefense(), 0); // 1 halves to 0
    EXPECT_EQ(a.EffectiveAgility(), 50);
}

// ---------------------------------------------------------------- attributes

TEST_F(Fighters, AttributeShiftsMoveTheRankOneStepEachWayForTheBattle) {
    // A shift stays between -1 and 1 and is added to the fighter's own rank, here 2. One step down
    // gives rank 1 and a second is refused; two steps up lead back through 2 to 3, and the third
    // is refused.
    EXPECT_TRUE(a.ShiftAttributeDown(1));
    EXPECT_EQ(a.EffectiveAttributeRank(1), 1);
    EXPECT_FALSE(a.ShiftAttributeDown(1));
    EXPECT_TRUE(a.ShiftAttributeUp(1));
    EXPECT_TRUE(a.ShiftAttributeUp(1));
    EXPECT_FALSE(a.ShiftAttributeUp(1));
    EXPECT_EQ(a.EffectiveAttributeRank(1), 3);

    // Ranks 0 and 4 are the ends of the scale, so a step beyond them is refused although the shift
    // itself is still 0.
    a.ranks[2] = 0;
    a.ranks[3] = 4;
    EXPECT_FALSE(a.ShiftAttributeDown(2)); // rank A cannot go lower
    EXPECT_FALSE(a.ShiftAttributeUp(3));   // nor rank E higher
    EXPECT_TRUE(a.ShiftAttributeUp(2));

    // The array has grown to the attribute table; ids outside read 0.
    EXPECT_EQ(a.AttributeShift.size(), 3u);
    // The attribute table has three entries, so this write is dropped instead of growing the
    // array. After the resize to 5 the write to id 5 is kept, while id 4 still reads 0.
    a.SetAttributeShift(4, 1);
    EXPECT_EQ(a.GetAttributeShift(4), 0);
    EXPECT_EQ(a.GetAttributeShift(0), 0);
    a.ResizeAttributeShifts(5);
    a.SetAttributeShift(5, -1);
    EXPECT_EQ(a.GetAttributeShift(5), -1);
    EXPECT_EQ(a.GetAttributeShift(4), 0);
}

// ---------------------------------------------------------------- conditions

TEST_F(Fighters, ConditionTurnsGrowToTheTableOnEveryAccessAndIgnoreOtherIds) {
    // The table starts empty and the first read brings it to the database's size, so a new fighter
    // needs no setup call before its conditions are used.
    EXPECT_EQ(a.ConditionTurns.Count, 0);
    EXPECT_EQ(a.GetConditionTurns(5), 0);
    EXPECT_EQ(a.ConditionTurns.Count, kConditions);
    a.SetConditionTurns(9, 4);
    a.SetConditionTurns(0, 4);
    EXPECT_EQ(a.GetConditionTurns(9), 0);
    EXPECT_EQ(a.ConditionTurns.Count, kConditions);
    // An explicit resize makes id 9 usable, and later reads do not cut the table back to
    // kConditions.
    a.ResizeConditions(10);
    a.SetConditionTurns(9, 4);
    EXPECT_EQ(a.GetConditionTurns(9), 4);
    // Shrinking discards the turns above id 2 for good: the entries that return with the next
    // growth start at 0.
    a.ResizeConditions(2);
    a.ResizeConditions(10);
    EXPECT_EQ(a.GetConditionTurns(9), 0);
}

TEST_F(Fighters, DeathSetsHPToZeroWhateverTheHP) {
    // Starting from full HP shows that adding the condition itself brings HP to 0, with no call to
    // LoseHP. The state queries then have to agree that the fighter is out.
    a.HP = 100;
    a.AddCondition(DeathCondition);
    EXPECT_EQ(a.HP, 0);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(a.CanAct());
    EXPECT_TRUE(a.IsIncapacitated());
    EXPECT_EQ(a.TopCondition(), DeathCondition);
}

TEST_F(Fighters, OutsideABattleDeathKeepsTheBattleState) {
    // The next test repeats these steps in a battle, where the same AddCondition clears what it
    // leaves alone here.
    a.RaiseModifier(TZavgUnitItem::kAttack, 10);
    a.SetAttributeShift(1, 1);
    a.Charged = 1;
    a.AddCondition(DeathCondition);
    EXPECT_EQ(a.BattleModifier[0], 10);
    EXPECT_EQ(a.GetAttributeShift(1), 1);
    EXPECT_EQ(a.Charged, 1);
}

TEST_F(Fighters, InABattleDeathDropsModifiersShiftsChargeAndTheAction) {
    // The scene must be set before AddCondition, which looks at it to decide whether the battle
    // state is dropped.
    SetScene(snBattle);
    a.RaiseModifier(TZavgUnitItem::kAttack, 10);
    a.SetAttributeShift(1, 1);
    a.Charged = 1;
    a.Action->ActionKind = akBasic;
    a.AddCondition(DeathCondition);
    EXPECT_EQ(a.BattleModifier[0], 0);
    EXPECT_EQ(a.GetAttributeShift(1), 0);
    EXPECT_EQ(a.Charged, 0);
    EXPECT_EQ(a.Action->ActionKind, akNone);
}

// Adding a condition takes the highest priority held, the new one included, and drops those at
// least 10 below it. The newcomer can therefore go in the same call: against 50, a priority of 40
// is dropped and 41 stays.
TEST_F(Fighters, AConditionTenBelowTheTopIsPushedOut) {
    Condition(2).ConditionPriority = 50;
    Condition(3).ConditionPriority = 40;
    Condition(4).ConditionPriority = 60;
    Condition(5).ConditionPriority = 41;
    a.AddCondition(2);
    a.AddCondition(3); // 40 <= 50 - 10
    EXPECT_EQ(a.GetConditionTurns(3), 0);
    a.AddCondition(5);
    EXPECT_EQ(a.GetConditionTurns(5), 1);
    a.AddCondition(4); // 60 - 10 = 50: both go
    EXPECT_EQ(a.GetConditionTurns(2), 0);
    EXPECT_EQ(a.GetConditionTurns(5), 0);
    EXPECT_EQ(a.GetConditionTurns(4), 1);

    // Death at 100 pushes out everything up to 90.
    a.AddCondition(DeathCondition);
    EXPECT_EQ(a.GetConditionTurns(4), 0);
}

// The top priority is counted from 0, so negative ones cannot lower it and the cut lies at -10: -5
// stays and -20 goes. With just a negative priority held, TopCondition returns 0, which has the
// name Normal and colour 0.
TEST_F(Fighters, NegativePrioritiesNeverCountForThePurgeNorForTheTop) {
    Condition(2).ConditionPriority = -5;
    Condition(3).ConditionPriority = -20;
    a.AddCondition(2);
    a.AddCondition(3); // the top stays 0: -20 <= -10 goes
    EXPECT_EQ(a.GetConditionTurns(2), 1);
    EXPECT_EQ(a.GetConditionTurns(3), 0);
    EXPECT_EQ(a.TopCondition(), 0);
    EXPECT_EQ(a.TopConditionName(), "Normal");
    EXPECT_EQ(a.TopConditionColor(), 0);
}

TEST_F(Fighters, TheTopConditionIsTheHighestPriorityAndAmongEqualsTheHigherId) {
    Condition(2).ConditionPriority = 50;
    Condition(5).ConditionPriority = 50;
    Condition(5).Color = 9;
    Condition(7).ConditionPriority = 45;
    Condition(8).ConditionPriority = 0;
    // Priority 0 is enough to be the top when nothing else is held. Setting the turns directly
    // runs no purge; the AddCondition calls below do, and then 0 lies far below 50.
    a.SetConditionTurns(8, 1);
    EXPECT_EQ(a.TopCondition(), 8);
    for (int32_t id : {2, 5, 7})
        a.AddCondition(id);
    // 2 and 5 share priority 50 and the higher id wins. 7 was added last and survives the purge,
    // but its 45 is lower.
    EXPECT_EQ(a.TopCondition(), 5);
    EXPECT_EQ(a.TopConditionName(), "Condition5");
    EXPECT_EQ(a.TopConditionColor(), 9);
}

TEST_F(Fighters, TheHitRateFactorIsTheLowestRateHeldAndNeverAbove100) {
    // 100 is the starting value and a held condition can lower it but not raise it, so the rate of
    // 120 has no effect and 80 does.
    EXPECT_EQ(a.HitRateFactor(), 100);
    Condition(2).HitRate = 120;
    a.SetConditionTurns(2, 1);
    EXPECT_EQ(a.HitRateFactor(), 100);
    Condition(3).HitRate = 80;
    a.SetConditionTurns(3, 1);
    EXPECT_EQ(a.HitRateFactor(), 80);
}

struct RestrictionCase {
    const char* name;
    uint8_t restriction;
    // Decides whether a fighter that cannot act counts as incapacitated: it does with a chance of
    // 0 and does not with 30.
    int32_t recoveryChance;
    bool canAct, randomly, allies, normally, incapacitated;
};

class Restrictions : public Fighters, public ::testing::WithParamInterface<RestrictionCase> {};

TEST_P(Restrictions, DecideHowTheFighterActs) {
    const RestrictionCase& c = GetParam();
    Condition(2).Restriction = c.restriction;
    Condition(2).RecoveryChance = c.recoveryChance;
    // Setting the turns directly avoids the side effects of AddCondition, so the queries are
    // tested alone.
    a.SetConditionTurns(2, 1);
    EXPECT_EQ(a.CanAct(), c.canAct);
    EXPECT_EQ(a.AttacksRandomly(), c.randomly);
    EXPECT_EQ(a.AttacksAllies(), c.allies);
    EXPECT_EQ(a.ActsNormally(), c.normally);
    EXPECT_EQ(a.IsIncapacitated(), c.incapacitated);
}

// Code 1 stops the fighter, 2 makes it attack at random and 3 makes it attack its allies. With 2
// and 3 it can still act, but it does not act normally.
INSTANTIATE_TEST_SUITE_P(
    Fighters, Restrictions,
    ::testing::Values(RestrictionCase{"None", 0, 0, true, false, false, true, false},
                      RestrictionCase{"CannotAct", 1, 0, false, false, false, false, true},
                      RestrictionCase{"CannotActForAWhile", 1, 30, false, false, false, false,
                                      false},
                      RestrictionCase{"AttacksRandomly", 2, 0, true, true, false, false, false},
                      RestrictionCase{"AttacksAllies", 3, 0, true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, InABattleAForcingConditionChoosesAgainUnlessTheChoiceIsStillToCome) {
    Condition(2).Restriction = 2;
    Condition(3).Restriction = 3;
    SetScene(snBattle);
    a.Charged = 1;
    a.Action->ActionKind = akSkill;
    // In a battle a forcing condition replaces the pending action: the charge is dropped and
    // ChooseAction runs once, which leaves akBasic in this fighter.
    a.AddCondition(2);
    EXPECT_EQ(a.choices, 1);
    EXPECT_EQ(a.Charged, 0);
    EXPECT_EQ(a.Action->ActionKind, akBasic);

    // akChoose means the choice has yet to be made, so there is no action to replace: ChooseAction
    // is not called and the charge stays.
    b.Action->ActionKind = akChoose;
    b.Charged = 1;
    b.AddCondition(3);
    EXPECT_EQ(b.choices, 0);
    EXPECT_EQ(b.Charged, 1);

    // Losing the condition drops the forced attack.
    a.RemoveCondition(2);
    EXPECT_EQ(a.Action->ActionKind, akNone);
}

// Neither the forcing restriction 2 nor the blocking restriction 1 touches the action here, and
// removing the forcing one does not clear it, as it would in a battle.
TEST_F(Fighters, OutsideABattleConditionsLeaveTheAction) {
    Condition(2).Restriction = 2;
    Condition(3).Restriction = 1;
    a.Action->ActionKind = akBasic;
    a.AddCondition(2);
    a.AddCondition(3);
    EXPECT_EQ(a.choices, 0);
    a.RemoveCondition(2);
    EXPECT_EQ(a.Action->ActionKind, akBasic);
}

TEST_F(Fighters, InABattleAConditionCancelsWhatTheFighterCanNoLongerDo) {
    SetScene(snBattle);
    Condition(2).Restriction = 1;
    a.Action->ActionKind = akBasic;
    a.Charged = 1;
    // A fighter that can no longer act loses both its pending attack and its charge.
    a.AddCondition(2);
    EXPECT_EQ(a.Action->ActionKind, akNone);
    EXPECT_EQ(a.Charged, 0);

    Condition(3).LimitSpiritSkills = 1;
    // A skill is blocked once its spirit weight reaches the limit: at 3, the weight of 2 leaves
    // the action in place and the weight of 3 cancels it.
    Condition(3).SpiritSkillLimit = 3;
    Skill(1).SpiritWeight = 3;
    Skill(2).SpiritWeight = 2;
    b.Action->ActionKind = akSkill;
    b.Action->SkillId = 2;
    b.AddCondition(3);
    EXPECT_EQ(b.Action->ActionKind, akSkill);
    b.Action->SkillId = 1;
    b.Charged = 1;
    // The condition is already held, yet adding it again repeats the check against the action that
    // is pending now.
    b.AddCondition(3);
    EXPECT_EQ(b.Action->ActionKind, akNone);
    EXPECT_EQ(b.Charged, 0);
}

TEST_F(Fighters, EndingABattleKeepsOnlyLastingConditionsWithoutRecovery) {
    Condition(2).Persistent = 1; // lasts, no recovery: stays
    Condition(3).Persistent = 1;
    Condition(3).RecoveryChance = 10;
    Condition(4).Persistent = 0;
    Condition(5).Persistent = 2; // not 0: lasts
    for (int32_t id : {2, 3, 4, 5})
        a.AddCondition(id);
    a.RaiseModifier(TZavgUnitItem::kDefense, 5);
    a.SetAttributeShift(2, -1);
    a.Charged = 1;
    a.Action->ActionKind = akSkill;
    // A condition survives if Persistent is not 0 and RecoveryChance is 0. So 3 goes for its
    // chance of 10 and 4 because it does not last. Modifiers, shifts, charge and action are
    // cleared as well, with no death involved.
    a.EndBattle();
    EXPECT_EQ(a.GetConditionTurns(2), 1);
    EXPECT_EQ(a.GetConditionTurns(3), 0);
    EXPECT_EQ(a.GetConditionTurns(4), 0);
    EXPECT_EQ(a.GetConditionTurns(5), 1);
    EXPECT_EQ(a.BattleModifier[1], 0);
    EXPECT_EQ(a.GetAttributeShift(2), 0);
    EXPECT_EQ(a.Charged, 0);
    EXPECT_EQ(a.Action->ActionKind, akNone);
}

TEST_F(Fighters, FullRecoveryClearsConditionsDirectlyAndFillsHPAndSP) {
    a.AddCondition(DeathCondition);
    a.SetConditionTurns(3, 2);
    // Death has put HP at 0, where an ordinary heal does nothing, so a full recovery must lift
    // death as well as fill the points.
    a.FullRecovery();
    EXPECT_EQ(a.GetConditionTurns(DeathCondition), 0);
    EXPECT_EQ(a.GetConditionTurns(3), 0);
    EXPECT_EQ(a.HP, 100);
    EXPECT_EQ(a.SP, 50);
}

TEST_F(Fighters, ResetGivesAFreshFighter) {
    a.Present = 0;
    a.AddCondition(2);
    a.SetAttributeShift(1, 1);
    a.Initiative = 5;
    a.Charged = 1;
    a.Action->ActionKind = akItem;
    a.Action->ItemId = 3;
    // Reset is no recovery: HP and SP end at 0 and both tables are empty, so the fighter counts as
    // dead until its points are filled. Present becomes 1 even if it was 0 before.
    a.Reset();
    EXPECT_EQ(a.Present, 1);
    EXPECT_EQ(a.HP, 0);
    EXPECT_EQ(a.SP, 0);
    EXPECT_EQ(a.Initiative, 0);
    EXPECT_EQ(a.Charged, 0);
    EXPECT_EQ(a.ConditionTurns.Count, 0);
    EXPECT_TRUE(a.AttributeShift.empty());
    EXPECT_EQ(a.Action->ActionKind, akNone);
    EXPECT_EQ(a.Action->ItemId, 0);
}

// ---------------------------------------------------------------- initiative

struct InitiativeCase {
    const char* name;
    uint32_t seed;
    uint8_t basicAction;
    bool actsFirst;
    int32_t initiative;
};

class Initiative : public Fighters, public ::testing::WithParamInterface<InitiativeCase> {};

TEST_P(Initiative, IsTheAgilityPlusADrawBelowAQuarterOfItPlus3) {
    const InitiativeCase& c = GetParam();
    a.base[3] = 10; // draws below 10 div 4 + 3 = 5
    a.actsFirst = c.actsFirst;
    a.Action->ActionKind = akBasic;
    a.Action->BasicActionType = c.basicAction;
    // The seed is set right before the roll, because another draw in between would move the random
    // sequence on and change the sum.
    RandSeed = c.seed;
    a.RollInitiative();
    EXPECT_EQ(a.Initiative, c.initiative);
}

// The draw runs from 0 to 4, so agility 10 gives 10 to 14. Acting first adds a bonus that dwarfs
// this, 10012 in all, but it needs a plain attack: a double attack or a defence stays within the
// normal range.
INSTANTIATE_TEST_SUITE_P(Fighters, Initiative,
                         ::testing::Values(InitiativeCase{"LowestDraw", 0, baAttack, false, 10},
                                           InitiativeCase{"HighestDraw", 5000, baAttack, false, 14},
                                           InitiativeCase{"ActsFirstWithAPlainAttack", 2000,
                                                          baAttack, true, 10012},
                                           InitiativeCase{"ActsFirstDoesNothingForADoubleAttack",
                                                          5000, baDoubleAttack, true, 14},
                                           InitiativeCase{"ActsFirstDoesNothingWhenDefending", 1000,
                                                          baDefend, true, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, ActsFirstDoesNothingForASkill) {
    a.base[3] = 10;
    a.actsFirst = true;
    a.Action->ActionKind = akSkill;
    // No seed is set here, so the exact 10 holds while the generator starts from a seed whose draw
    // is 0. The missing bonus is the point: it would lift the sum far above 14.
    a.RollInitiative();
    EXPECT_EQ(a.Initiative, 10);
}

// ---------------------------------------------------------------- attack damage

TEST_F(Fighters, AnAttackDealsHalfTheAttackLessAQuarterOfTheDefenseNeverBelowZero) {
    // Both divisions drop their remainder before the subtraction: 101 div 2 = 50 and 43 div 4 =
    // 10. A defense of 400 would give 50 - 100, which becomes 0.
    a.base[0] = 101;
    b.base[1] = 43;
    EXPECT_EQ(a.AttackDamage(b), 40); // 50 - 10
    b.base[1] = 400;
    EXPECT_EQ(a.AttackDamage(b), 0);
}

TEST_F(Fighters, AWeaponTakesTheHighestPhysicalRateThenTheHighestMagicalOne) {
    Attribute(3).AttributeType = 1;
    Attribute(3).RateC = 50;
    Attribute(2).RateC = 150;
    a.base[0] = 100;
    b.base[1] = 40;
    a.weapon = {1, 2, 3};
    // Attributes 1 and 2 are physical and 3 is magical. Rates of one kind do not add up: the
    // higher physical rate, 150, takes 40 to 60, then the magical 50 takes 60 to 30.
    EXPECT_EQ(a.AttackDamage(b), 40 * 150 / 100 * 50 / 100);
    a.weapon = {1, 3};
    // Without attribute 2 the best physical rate is the 100 of attribute 1, so just the magical
    // rate changes the 40.
    EXPECT_EQ(a.AttackDamage(b), 20);

    // The target's effective rank picks the rate: a lower rank takes rate B.
    b.ShiftAttributeDown(1);
    // The shift takes attribute 1 from rank 2 to rank 1, whose rate of 200 beats the others: 40
    // becomes 80, then the magical 50 makes it 40 again.
    EXPECT_EQ(a.AttackDamage(b), 40 * 200 / 100 * 50 / 100);
    // Without a weapon attribute nothing scales.
    a.weapon.clear();
    EXPECT_EQ(a.AttackDamage(b), 40);
}

// ---------------------------------------------------------------- skill effect

struct SkillCase {
    const char* name;
    uint8_t scope;
    uint8_t ignoreDefense;
    int32_t base, attackWeight, spiritWeight;
    int32_t amount;
};

class SkillAmounts : public Fighters, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillAmounts, FollowTheFormulaWithEachProductDividedOnItsOwn) {
    const SkillCase& c = GetParam();
    TZavSkillItem& skill = Skill(1);
    skill.Scope = c.scope;
    skill.IgnoreDefense = c.ignoreDefense;
    skill.BaseEffect = c.base;
    skill.AttackWeight = c.attackWeight;
    skill.SpiritWeight = c.spiritWeight;
    skill.Variance = 0;
    // These stats show where the rounding falls. Attack gives 39 div 20 = 1 and spirit 39 div 40 =
    // 0, together 1, while one joint division, (78 + 39) div 40, would give 2. The defending side
    // behaves alike: 79 div 40 + 79 div 80 = 1, but (158 + 79) div 80 = 2.
    a.base = {39, 0, 39, 0}; // attack 39, spirit 39
    b.base = {0, 79, 79, 0}; // defense 79, spirit 79
    EXPECT_EQ(a.SkillEffect(1, b), c.amount);
    EXPECT_EQ(a.SkillEffect(1, b), c.amount); // without variance it never changes
}

// Scopes 0 and 1 subtract the defending part unless the skill ignores defense; 3 and 4 do not
// subtract it. In HealScales the weights cancel the divisors: 39 x 20 div 20 and 39 x 40 div 40
// give 39 each, 98 with the base.
INSTANTIATE_TEST_SUITE_P(
    Fighters, SkillAmounts,
    ::testing::Values(
        // 10 + 39 x 1 div 20 + 39 x 1 div 40 = 10 + 1 + 0, less 79 div 40 + 79 div 80 = 1 + 0
        SkillCase{"EnemyScopeLessDefense", 0, 0, 10, 1, 1, 10},
        SkillCase{"AllEnemiesLessDefense", 1, 0, 10, 1, 1, 10},
        SkillCase{"IgnoringDefense", 0, 1, 10, 1, 1, 11},
        SkillCase{"AllyScopeNoDefense", 3, 0, 10, 1, 1, 11},
        // 195 + 97 less 197 + 98
        SkillCase{"MoreDefenseThanEffectGivesZero", 0, 0, 0, 100, 100, 0},
        SkillCase{"NeverBelowZero", 1, 0, -50, 0, 0, 0},
        SkillCase{"HealScales", 4, 0, 20, 20, 40, 20 + 39 + 39}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, SkillAttributesTakeTheHighestPhysicalRateThenTheMagical) {
    TZavSkillItem& skill = Skill(1);
    skill.Scope = 2;
    skill.BaseEffect = 100;
    skill.SpiritWeight = 0;
    skill.Variance = 0;
    Attribute(2).AttributeType = 1;
    b.ranks[1] = 0; // rate A 300
    b.ranks[2] = 3; // rate D 50
    skill.ResizeAttributeFlags(3);
    // One byte per attribute, id 1 first, so the skill carries 1 and 2. The physical rate of 300
    // takes 100 to 300 and the magical 50 takes that to 150. Attribute 3, carried alone further
    // down, has the default rank.
    skill.AttributeFlags.Bytes = {1, 1, 0};
    EXPECT_EQ(a.SkillEffect(1, b), 150);
    skill.AttributeFlags.Bytes = {0, 0, 1};
    EXPECT_EQ(a.SkillEffect(1, b), 100); // rate C
}

struct VarianceCase {
    const char* name;
    int32_t base;
    int32_t variance;
    uint32_t seed;
    int32_t amount;
};

class Variance : public Fighters, public ::testing::WithParamInterface<VarianceCase> {};

TEST_P(Variance, SpreadsTheAmountByADrawAroundIt) {
    const VarianceCase& c = GetParam();
    // Scope 2 subtracts no defense and the weights are 0, so the amount is the base itself and a
    // difference from it comes from the draw.
    Skill(1).Scope = 2;
    Skill(1).BaseEffect = c.base;
    Skill(1).AttackWeight = 0;
    Skill(1).SpiritWeight = 0;
    Skill(1).Variance = c.variance;
    RandSeed = c.seed;
    EXPECT_EQ(a.SkillEffect(1, b), c.amount);
}

// The spread h is base x variance div 10 but at least 1. The draw runs from 0 to h and h div 2 is
// taken off, so base 100 with variance 3 gives 85 to 115. A negative variance skips the spread
// altogether: with h = 1 the high draw of seed 21000 would have given 101.
INSTANTIATE_TEST_SUITE_P(Fighters, Variance,
                         ::testing::Values(
                             // h = 100 x 3 div 10 = 30, a draw below 31, less 15.
                             VarianceCase{"LowestDraw", 100, 3, 0, 85},
                             VarianceCase{"HighestDraw", 100, 3, 21000, 115},
                             VarianceCase{"ADraw", 100, 3, 3000, 89},
                             // h = max(1, 0) = 1: a draw below 2, less 0.
                             VarianceCase{"ZeroStaysZero", 0, 4, 0, 0},
                             VarianceCase{"ZeroBecomesOne", 0, 4, 2000, 1},
                             VarianceCase{"NegativeVarianceAddsNothing", 100, -2, 21000, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- would benefit

struct BenefitCase {
    const char* name;
    uint8_t skillType;
    uint8_t scope;
    bool alive;
    const char* affects; // H P A D S G for HP, SP, attack, defense, spirit, agility
    // Sets the skill's flag for condition 4, which the fighter holds; revives sets the one for
    // condition 1, death.
    uint8_t curesHeldCondition;
    uint8_t revives;
    uint8_t shiftsResistance;
    uint8_t carriesAttribute;
    bool benefits;
};

class Benefit : public Fighters, public ::testing::WithParamInterface<BenefitCase> {};

TEST_P(Benefit, AsksWhetherTheSkillWouldDoAnything) {
    const BenefitCase& c = GetParam();
    TZavSkillItem& skill = Skill(1);
    skill.SkillType = c.skillType;
    skill.Scope = c.scope;
    const std::string affects = c.affects;
    skill.AffectsHP = affects.find('H') != std::string::npos;
    skill.AffectsSP = affects.find('P') != std::string::npos;
    skill.AffectsAttack = affects.find('A') != std::string::npos;
    skill.AffectsDefense = affects.find('D') != std::string::npos;
    skill.AffectsSpirit = affects.find('S') != std::string::npos;
    skill.AffectsAgility = affects.find('G') != std::string::npos;
    skill.ResizeConditionFlags(4);
    skill.ConditionFlags.Bytes = {c.revives, 0, 0, c.curesHeldCondition};
    skill.AffectsResistance = c.shiftsResistance;
    skill.ResizeAttributeFlags(3);
    skill.AttributeFlags.Bytes = {0, 0, c.carriesAttribute};
    a.SetConditionTurns(4, 1);
    // HP at 0 is enough to count as dead. Death is not added as a condition, and the revival case
    // still expects a benefit.
    if (!c.alive) a.HP = 0;
    EXPECT_EQ(a.WouldBenefit(1), c.benefits);
}

// Type 3 benefits even the dead, while types 1 and 2 do not benefit a living fighter even with an
// HP effect. For a normal skill, scopes 0 and 1 just need a living target. With the other scopes a
// dead fighter needs the revival flag, and a living one needs a stat effect, a cure for a
// condition it holds, or a resistance shift that names an attribute.
INSTANTIATE_TEST_SUITE_P(
    Fighters, Benefit,
    ::testing::Values(BenefitCase{"SwitchSkill", 3, 0, false, "", 0, 0, 0, 0, true},
                      BenefitCase{"TeleportSkill", 1, 3, true, "H", 0, 0, 0, 0, false},
                      BenefitCase{"EscapeSkill", 2, 3, true, "H", 0, 0, 0, 0, false},
                      BenefitCase{"OnALivingEnemy", 0, 0, true, "", 0, 0, 0, 0, true},
                      BenefitCase{"OnADeadEnemy", 0, 1, false, "H", 0, 0, 0, 0, false},
                      BenefitCase{"RevivalOfTheDead", 0, 3, false, "", 0, 1, 0, 0, true},
                      BenefitCase{"HealOfTheDead", 0, 4, false, "H", 0, 0, 0, 0, false},
                      BenefitCase{"HealOfTheLiving", 0, 2, true, "H", 0, 0, 0, 0, true},
                      BenefitCase{"AgilityOfTheLiving", 0, 3, true, "G", 0, 0, 0, 0, true},
                      BenefitCase{"CuresAHeldCondition", 0, 3, true, "", 1, 0, 0, 0, true},
                      BenefitCase{"CuresOnlyOthers", 0, 3, true, "", 0, 1, 0, 0, false},
                      BenefitCase{"ShiftsAResistance", 0, 4, true, "", 0, 0, 1, 1, true},
                      BenefitCase{"ShiftsNoAttribute", 0, 4, true, "", 0, 0, 1, 0, false},
                      BenefitCase{"CarriesAnAttributeWithoutShifting", 0, 4, true, "", 0, 0, 0, 1,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- can use skill

TEST_F(Fighters, SkillIdZeroIsNeverUsableAndAMissingSkillRaises) {
    SetScene(snBattle);
    EXPECT_FALSE(a.CanUseSkill(0));
    // A plain try and catch, because the message has to be checked as well; FAIL reports the case
    // where nothing is raised.
    try {
        a.CanUseSkill(7);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Technical Skill");
    }
    Skill(1);
    EXPECT_TRUE(a.CanUseSkill(1));
}

TEST_F(Fighters, HalfSPCostRoundsUp) {
    SetScene(snBattle);
    Skill(1).SPCost = 5;
    Skill(2).SPCost = 0;
    a.halfSPCost = true;
    // Half of 5 is taken as 3, so 2 SP are too few and 3 are enough. Without the halving, 3 SP no
    // longer cover the full 5. A cost of 0 can be paid with no SP.
    a.SP = 2;
    EXPECT_FALSE(a.CanUseSkill(1));
    a.SP = 3;
    EXPECT_TRUE(a.CanUseSkill(1));
    a.halfSPCost = false;
    EXPECT_FALSE(a.CanUseSkill(1));
    a.SP = 0;
    EXPECT_TRUE(a.CanUseSkill(2));
}

TEST_F(Fighters, ConditionsLimitSkillsByTheirInfluences) {
    SetScene(snBattle);
    Skill(1).AttackWeight = 10;
    Skill(1).SpiritWeight = 10;
    Skill(2).AttackWeight = 5;
    Skill(3).AttackWeight = 4;
    EXPECT_TRUE(a.CanUseSkill(1)); // influences are below 11
    Skill(4).SpiritWeight = 11;
    EXPECT_FALSE(a.CanUseSkill(4)); // even without a limiting condition
    // Of several limits held the lowest counts, here 5 and not 8, and a weight must stay below it:
    // 10 and 5 are refused and 4 passes.
    Condition(2).LimitAttackSkills = 1;
    Condition(2).AttackSkillLimit = 5;
    Condition(3).LimitAttackSkills = 1;
    Condition(3).AttackSkillLimit = 8;
    Condition(4).AttackSkillLimit = 0; // no limit without its flag
    a.SetConditionTurns(2, 1);
    a.SetConditionTurns(3, 1);
    a.SetConditionTurns(4, 1);
    EXPECT_FALSE(a.CanUseSkill(1));
    EXPECT_FALSE(a.CanUseSkill(2));
    EXPECT_TRUE(a.CanUseSkill(3));
}

TEST_F(Fighters, AHerosPhysicalSkillNeedsAWeaponOfItsKind) {
    SetScene(snBattle);
    Attribute(2).AttributeType = 1;
    TZavSkillItem& sword = Skill(1);
    sword.ResizeAttributeFlags(2);
    // The first skill carries attribute 1, which is physical, and the second carries attribute 2,
    // made magical above. The weapon rule looks at the physical one, so the hero can use the
    // second unarmed.
    sword.AttributeFlags.Bytes = {1, 0};
    TZavSkillItem& fire = Skill(2);
    fire.ResizeAttributeFlags(2);
    fire.AttributeFlags.Bytes = {0, 1};
    EXPECT_TRUE(a.CanUseSkill(1)); // enemies need no weapon
    a.hero = true;
    EXPECT_FALSE(a.CanUseSkill(1));
    EXPECT_TRUE(a.CanUseSkill(2));
    a.weapon = {1};
    EXPECT_TRUE(a.CanUseSkill(1));
    a.weapon.clear();
    // A skill that shifts resistances is exempt from the weapon rule, so the hero may use it with
    // no matching weapon.
    sword.AffectsResistance = 1;
    EXPECT_TRUE(a.CanUseSkill(1));
}

struct SceneCase {
    const char* name;
    uint8_t scene;
    uint8_t skillType;
    uint8_t scope;
    const char* affects; // H HP, P SP
    uint8_t lastingCondition;
    uint8_t passingCondition;
    uint8_t usableOnField, usableInBattle;
    bool usable;
};

class SkillScenes : public Fighters, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SkillScenes, DecideWhereASkillMayBeUsed) {
    const SceneCase& c = GetParam();
    SetScene(c.scene);
    TZavSkillItem& skill = Skill(1);
    skill.SkillType = c.skillType;
    skill.Scope = c.scope;
    const std::string affects = c.affects;
    skill.AffectsHP = affects.find('H') != std::string::npos;
    skill.AffectsSP = affects.find('P') != std::string::npos;
    skill.UsableOnField = c.usableOnField;
    skill.UsableInBattle = c.usableInBattle;
    // Condition 2 outlasts a battle and 3 does not. The two flags below thus separate a cure that
    // is of use in the menu from one that is not.
    Condition(2).Persistent = 1;
    Condition(3).Persistent = 0;
    skill.ResizeConditionFlags(3);
    skill.ConditionFlags.Bytes = {0, c.lastingCondition, c.passingCondition};
    EXPECT_EQ(a.CanUseSkill(1), c.usable);
}

// In the menu a normal skill needs a scope other than 0 or 1 and must restore HP or SP or cure a
// lasting condition; in a battle it needs none of this. Type 3 follows the field flag in the menu
// and the battle flag in a battle. Teleport is refused in a battle even with both flags set, and
// in the field and shop scenes even a healing skill is refused.
INSTANTIATE_TEST_SUITE_P(
    Fighters, SkillScenes,
    ::testing::Values(SceneCase{"MenuHealOnAnAlly", snMenu, 0, 3, "H", 0, 0, 0, 0, true},
                      SceneCase{"MenuSPOnTheUser", snMenu, 0, 2, "P", 0, 0, 0, 0, true},
                      SceneCase{"MenuCureOfALastingCondition", snMenu, 0, 4, "", 1, 0, 0, 0, true},
                      SceneCase{"MenuCureOfABattleCondition", snMenu, 0, 4, "", 0, 1, 0, 0, false},
                      SceneCase{"MenuHealOnAnEnemy", snMenu, 0, 0, "H", 0, 0, 0, 0, false},
                      SceneCase{"MenuSwitchOnTheField", snMenu, 3, 0, "", 0, 0, 1, 0, true},
                      SceneCase{"MenuSwitchOnlyInBattle", snMenu, 3, 0, "", 0, 0, 0, 1, false},
                      SceneCase{"MenuTeleportWithoutDestinations", snMenu, 1, 0, "", 0, 0, 1, 1,
                                false},
                      SceneCase{"MenuEscapeWithoutATarget", snMenu, 2, 0, "", 0, 0, 1, 1, false},
                      SceneCase{"BattleAnyNormalSkill", snBattle, 0, 0, "", 0, 0, 0, 0, true},
                      SceneCase{"BattleSwitchInBattle", snBattle, 3, 0, "", 0, 0, 0, 1, true},
                      SceneCase{"BattleSwitchOnlyOnTheField", snBattle, 3, 0, "", 0, 0, 1, 0, false},
                      SceneCase{"BattleTeleport", snBattle, 1, 0, "", 0, 0, 1, 1, false},
                      SceneCase{"FieldNever", snField, 0, 3, "H", 0, 0, 1, 1, false},
                      SceneCase{"ShopNever", 3, 3, 3, "H", 0, 0, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, InTheMenuTeleportAndEscapeNeedTheirPermissionAPlaceToGoAndNoVehicle) {
    SetScene(snMenu);
    Skill(1).SkillType = 1;
    Skill(2).SkillType = 2;
    // Both permissions are already on here, as the later successes show, so these refusals come
    // from having nowhere to go: no destination is listed and the escape target's map is 0.
    EXPECT_FALSE(a.CanUseSkill(1));
    EXPECT_FALSE(a.CanUseSkill(2));
    teleport.SetTarget(5, 1, 2, false, 0);
    teleport.EscapeTarget().MapId = 3;
    EXPECT_TRUE(a.CanUseSkill(1));
    EXPECT_TRUE(a.CanUseSkill(2));
    ZavgParty->InVehicle = 1;
    EXPECT_FALSE(a.CanUseSkill(1));
    EXPECT_FALSE(a.CanUseSkill(2));
    // The vehicle is cleared first, so the last two refusals are due to the permissions alone;
    // both places are still set.
    ZavgParty->InVehicle = 0;
    system.AllowTeleport = 0;
    system.AllowEscape = 0;
    EXPECT_FALSE(a.CanUseSkill(1));
    EXPECT_FALSE(a.CanUseSkill(2));
}

// ---------------------------------------------------------------- stored tables

TEST(WordTable, CountAndBlockAreKeptAsReadAndEntriesAreWhatBothHold) {
    TWordTable table;
    table.Count = 5;
    table.Bytes = {1, 0, 2, 0, 3};
    // A word takes two bytes, low byte first, so five bytes hold 5 div 2 = 2 entries although
    // Count claims five. Indexes start at 0: entry 1 is the bytes 2, 0, and the odd byte 3 belongs
    // to no entry, so index 2 reads 0.
    EXPECT_EQ(table.Entries(), 2);
    EXPECT_EQ(table.At(1), 2);
    EXPECT_EQ(table.At(2), 0);
    table.Set(2, 9); // not held by the block: ignored
    EXPECT_EQ(table.Bytes.size(), 5u);

    // Inserting brings Count and the block back in line. The two entries really held and the new
    // one make three, the odd byte is dropped, and 0x0807 is stored as 7, 8 between the old words.
    table.Insert(1, 0x0807);
    EXPECT_EQ(table.Count, 3);
    EXPECT_EQ(table.Bytes, (TBytes{1, 0, 7, 8, 2, 0}));
    // The second argument fills the entries that growing adds, here index 3.
    table.Resize(4, 0x0101);
    EXPECT_EQ(table.At(3), 0x0101);
    // A negative Count, as a stored table may carry, reads as no entries even though the block
    // still holds bytes. A resize to a negative size is taken as 0 and empties the block too.
    table.Count = -3;
    EXPECT_EQ(table.Entries(), 0);
    table.Resize(-1, 0);
    EXPECT_EQ(table.Count, 0);
    EXPECT_TRUE(table.Bytes.empty());
}

} // namespace
