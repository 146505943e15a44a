/*
 * Checks the heroes' state against a small database: names and graphics with their overrides, the
 * experience curve, levels and skills, parameters, conditions while walking, and the stored form.
 * A hero reads its database record at the time of a call, so tests change the record after
 * creating the hero and expect the answer to follow. What the hero holds itself, such as level,
 * experience, skills and equipment, comes from the record at a reset and changes through calls or
 * loading. Lines meant for the message window go to a recorder, where a test can compare them in
 * order.
 */
#include "ZGD_Player.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Bytes.h"
#include "FighterDatabase.h"
#include "Records.h"
#include "SaveData.h"
#include "SceneLinkDouble.h"
#include "ZD_System.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_ScriptLinks.h"

using namespace testing_support;

namespace {

// The message pool as the heroes fill it.
class PoolRecorder : public testing_support::SceneLinkDouble {
public:
    void PoolAdd(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Copies the ids in their stored order, so comparing the result also checks the sorting.
std::vector<int32_t> Skills(const TZavgPlayerItem& hero) {
    std::vector<int32_t> skills;
    for (int32_t i = 0; i < hero.LearnedSkills.Entries(); ++i)
        skills.push_back(hero.LearnedSkills.At(i));
    return skills;
}

// Three heroes: Alex (level 3, skills learnt at levels 3, 1, 5 and 4, in that
// list order, and initial equipment), and two at the database's defaults.
class Heroes : public FighterDatabase {
protected:
    Heroes() {
        for (int32_t id = 1; id <= 9; ++id)
            Skill(id).Name = "Skill" + std::to_string(id);
        TZavPlayerItem& alex = Hero(1);
        alex.Name = "Alex";
        alex.Title = "Knight";
        alex.CharSetName = "Hero1";
        alex.CharSetIndex = 2;
        alex.FaceName = "Faces";
        alex.FaceIndex = 3;
        alex.InitialLevel = 3;
        // Pairs of level and skill id, out of order on purpose: messages follow this list, while
        // the hero's own skills are sorted by id. The two orders can thus be told apart.
        for (const auto& [level, skill] : {std::pair{3, 7}, {1, 2}, {5, 4}, {4, 9}}) {
            TZavPlayerLearningItem& entry = alex.Learning.Append();
            entry.Level = level;
            entry.SkillId = skill;
        }
        // Item ids by slot, with 0 for an empty one. Items 1 and 3 add 12 attack and 5 defense
        // between them, which the parameter tests count on.
        alex.InitialEquipment = {1, 0, 3, 0, 0};
        Item(1).ItemType = 1;
        Item(1).AttackBonus = 10;
        Item(2);
        Item(3).ItemType = 3;
        Item(3).AttackBonus = 2;
        Item(3).DefenseBonus = 5;
        Hero(2).Name = "Brianna";
        Hero(3).Name = "Cole";
        // The link is a plain pointer to a member of this fixture. The destructor clears it while
        // the recorder still exists, so nothing keeps a pointer to a destroyed object.
        SetSceneLink(&pool);
    }
    ~Heroes() override {
        SetSceneLink(nullptr);
    }

    TZavgPartyInfo& partyInfo = *ZavgPartyInfo;
    PoolRecorder pool;
};

// ---------------------------------------------------------------- reset

TEST_F(Heroes, AResetHeroStartsFromItsDatabaseRecord) {
    TZavgPlayerItem alex(1);
    EXPECT_EQ(alex.Name(), "Alex");
    EXPECT_EQ(alex.DisplayName(), "Alex");
    EXPECT_EQ(alex.Title(), "Knight");
    EXPECT_EQ(alex.Level, 3);
    // 84 is the total experience of level 3 on the default curve, so a hero that starts above
    // level 1 also starts with the experience for it.
    EXPECT_EQ(alex.Exp, 84);
    EXPECT_EQ(alex.HP, 49); // the curves at level 3
    EXPECT_EQ(alex.SP, 49);
    // Levels 1 and 3 are reached, which gives skills 2 and 7; skills 4 and 9 wait for levels 5 and
    // 4.
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(alex.EquipmentSlots, (std::array<uint16_t, 5>{1, 0, 3, 0, 0}));
    EXPECT_EQ(alex.StatBonus, (std::array<int32_t, 6>{}));

    // Disturbs the name, level, skills, a bonus and a condition, so that the reset has something
    // to undo in each.
    alex.SetName("Al");
    alex.GainExp(5000, false);
    alex.ChangeBonus(3, 7);
    alex.AddCondition(2);
    alex.Reset();
    EXPECT_EQ(alex.Name(), "Alex");
    EXPECT_EQ(alex.Level, 3);
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(alex.StatBonus[3], 0);
    EXPECT_EQ(alex.GetConditionTurns(2), 0);
}

// The database has heroes 1 to 3, and the constructor itself throws for id 4.
TEST_F(Heroes, AHeroTheDatabaseLacksIsInvalid) {
    try {
        TZavgPlayerItem missing(4);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Hero");
    }
}

TEST_F(Heroes, TheHeroesAreEveryDatabaseHeroAndMissingOnesAreInvalid) {
    TZavgPlayer players;
    ASSERT_EQ(players.Count(), 3);
    EXPECT_EQ(players.ById(2).Name(), "Brianna");
    EXPECT_EQ(players.ByIndex(2).Name(), "Cole");
    // The unary plus turns a lambda without captures into a function pointer. Without it the four
    // lambdas would have four different types and could not share one list. Ids count from 1 and
    // indexes from 0, so 4 and 3 are the first values past the end.
    for (const auto& lookup :
         {+[](TZavgPlayer& p) { p.ById(0); }, +[](TZavgPlayer& p) { p.ById(4); },
          +[](TZavgPlayer& p) { p.ByIndex(-1); }, +[](TZavgPlayer& p) { p.ByIndex(3); }}) {
        try {
            lookup(players);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Invalid Hero");
        }
    }

    players.ById(1).Level = 9;
    // Added after the list was built: a reset goes through the database again and picks up hero 4.
    Hero(4).Name = "Dana";
    players.Reset();
    EXPECT_EQ(players.ById(1).Level, 3);
    EXPECT_EQ(players.ById(4).Name(), "Dana");
}

TEST_F(Heroes, TheSaveDataResetsTheHeroesWithTheSystemState) {
    // No initial party: Alex's face file is not there to load.
    DbSystem->PartyCount = 0;
    // The first reset creates the three heroes. The second has to undo both changes, the hero's
    // level and the party's step counter.
    ZavgSaveData->ResetAll();
    EXPECT_EQ(ZavgPlayer->Count(), 3);
    ZavgPlayer->ById(3).Level = 20;
    ZavgPartyInfo->StepCounter = 7;
    ZavgSaveData->ResetAll();
    EXPECT_EQ(ZavgPlayer->ById(3).Level, 1);
    EXPECT_EQ(ZavgPartyInfo->StepCounter, 0);
}

// ---------------------------------------------------------------- names and graphics

TEST_F(Heroes, NameAndTitleOverridesStandForTheDatabasesUntilSet) {
    TZavgPlayerItem alex(1);
    alex.SetName("Al");
    EXPECT_EQ(alex.Name(), "Al");
    EXPECT_EQ(alex.NameOverride, "Al");
    alex.SetName("Alex");
    // "\x01" marks an override that is not set. Setting the database's own name stores the mark
    // instead of a copy, so a later change in the database shows through. An empty string can't be
    // the mark, because it is a valid name.
    EXPECT_EQ(alex.NameOverride, "\x01");
    alex.SetName("");
    EXPECT_EQ(alex.Name(), ""); // empty is a name of its own
    alex.SetTitle("Squire");
    EXPECT_EQ(alex.Title(), "Squire");
    alex.SetTitle("Knight");
    EXPECT_EQ(alex.TitleOverride, "\x01");
    EXPECT_EQ(alex.Title(), "Knight");

    Hero(1).Name = "Alexander"; // the database's name shows through the unset override
    alex.SetName("Alexander");
    EXPECT_EQ(alex.DisplayName(), "Alexander");
}

TEST_F(Heroes, TheWalkingGraphicOverrideHoldsWhileItsNameIsSet) {
    TZavgPlayerItem alex(1);
    EXPECT_EQ(alex.CharSetName(), "Hero1");
    EXPECT_EQ(alex.CharSetIndex(), 2);
    EXPECT_EQ(alex.CharSetTransparency(), 0);
    Hero(1).Transparent = 1;
    // The database's flag of 1 reads as a transparency of 3, and a cleared flag as 0.
    EXPECT_EQ(alex.CharSetTransparency(), 3);

    // Name and index match the database, but the flag no longer does since it was set above, and
    // one difference is enough to keep the override.
    alex.SetCharSet("Hero1", 2, false); // the database's name and index, another flag
    EXPECT_EQ(alex.CharSetOverride.Name, "Hero1");
    EXPECT_EQ(alex.CharSetTransparency(), 0);
    alex.SetCharSet("Ghost", 5, true);
    EXPECT_EQ(alex.CharSetName(), "Ghost");
    EXPECT_EQ(alex.CharSetIndex(), 5);
    EXPECT_EQ(alex.CharSetTransparency(), 3);
    // With all three equal to the database, the override is emptied rather than stored.
    alex.SetCharSet("Hero1", 2, true);
    EXPECT_EQ(alex.CharSetOverride.Name, "");
    EXPECT_EQ(alex.CharSetOverride.Index, 0);
    EXPECT_EQ(alex.CharSetOverride.Transparency, 0);

    // Index and transparency follow the override only while its name is set.
    alex.CharSetOverride.Index = 7;
    EXPECT_EQ(alex.CharSetIndex(), 2);
}

TEST_F(Heroes, TheFaceOverrideHoldsWhileItsNameIsSet) {
    TZavgPlayerItem alex(1);
    alex.SetFace("Faces", 4);
    EXPECT_EQ(alex.FaceName(), "Faces");
    // The name equals the database's, so the index alone makes this an override. Setting index 3
    // as well empties it.
    EXPECT_EQ(alex.FaceIndex(), 4);
    alex.SetFace("Faces", 3);
    EXPECT_EQ(alex.FaceOverride.Name, "");
    EXPECT_EQ(alex.FaceOverride.Index, 0);
    alex.FaceOverride.Index = 9;
    EXPECT_EQ(alex.FaceIndex(), 3);
}

TEST_F(Heroes, TheSkillCommandIsTheHerosOwnWhenItHasOne) {
    TZavgPlayerItem alex(1);
    EXPECT_EQ(alex.SkillCommandName(), "Skill");
    // The name by itself has no effect; the flag set two lines below makes it count.
    Hero(1).SkillCommandName = "Magic";
    EXPECT_EQ(alex.SkillCommandName(), "Skill");
    Hero(1).HasSkillCommandName = 1;
    EXPECT_EQ(alex.SkillCommandName(), "Magic");
}

// ---------------------------------------------------------------- the experience curve

struct CurveCase {
    const char* name;
    int32_t base, inflation, correction;
    int32_t level;
    int32_t exp;
};

// Uses hero 2, whose record has no special settings, so the case's three numbers fully decide the
// curve.
class ExpCurve : public Heroes, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(ExpCurve, GivesTheTotalExperienceOfALevel) {
    const CurveCase& c = GetParam();
    TZavgPlayerItem hero(2);
    // The curve is read from the record at the call, so changing it after the hero was created is
    // enough.
    Hero(2).ExpBase = c.base;
    Hero(2).ExpInflation = c.inflation;
    Hero(2).ExpCorrection = c.correction;
    EXPECT_EQ(hero.ExpForLevel(c.level), c.exp);
}

// The values are totals. With 30, 30, 0 the steps from level 1 are 30, 54, 88 and 135, which sum
// to 30, 84, 172 and 307. The correction is added at each step: base 10 and correction 5 give 15
// at level 2, and 49 steps of -3 give -147. Level 1 and below take no step and cost 0. A total
// past 999999 is returned as 1000000, and huge negative input stops at INT_MIN instead of
// wrapping.
INSTANTIATE_TEST_SUITE_P(
    Heroes, ExpCurve,
    ::testing::Values(
        CurveCase{"Level1", 30, 30, 0, 1, 0}, CurveCase{"Level0", 30, 30, 0, 0, 0},
        CurveCase{"NegativeLevel", 30, 30, 0, -5, 0}, CurveCase{"Level2", 30, 30, 0, 2, 30},
        CurveCase{"Level3", 30, 30, 0, 3, 84}, CurveCase{"Level4", 30, 30, 0, 4, 172},
        CurveCase{"Level5", 30, 30, 0, 5, 307}, CurveCase{"Level50", 30, 30, 0, 50, 614301},
        CurveCase{"Level53", 30, 30, 0, 53, 977857},
        // The sum passes 999999 on the way to level 54.
        CurveCase{"Level54", 30, 30, 0, 54, 1000000},
        CurveCase{"Level200", 30, 30, 0, 200, 1000000}, CurveCase{"Base10Level2", 10, 10, 5, 2, 15},
        CurveCase{"Base10Level3", 10, 10, 5, 3, 36}, CurveCase{"Base10Level4", 10, 10, 5, 4, 64},
        CurveCase{"Base10Level5", 10, 10, 5, 5, 102},
        // 49 steps of the correction alone.
        CurveCase{"FlatCurve", 0, 0, -3, 50, -147},
        // A curve that never grows is counted up to the level ceiling only.
        CurveCase{"FlatPastTheCeiling", 0, 0, -1, INT_MAX, 1 - TZavgPlayerItem::kLevelCeiling},
        // The first step alone passes the ceiling of experience.
        CurveCase{"HugeBase", INT_MAX, INT_MAX, 0, 3, 1000000},
        CurveCase{"HugeNegativeBase", INT_MIN, 0, INT_MIN, 3, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Heroes, TheMaximumLevelIsTheLastWhoseExperienceFits) {
    TZavgPlayerItem hero(2);
    EXPECT_EQ(hero.MaxLevel(), 50);
    Hero(2).MaxLevel = 99;
    // Level 53 needs 977857, which fits under the limit of 999999; level 54 does not. The
    // database's maximum applies when it is lower, and the result is at least 1.
    EXPECT_EQ(hero.MaxLevel(), 53);
    Hero(2).MaxLevel = 20;
    EXPECT_EQ(hero.MaxLevel(), 20);
    Hero(2).MaxLevel = 0;
    EXPECT_EQ(hero.MaxLevel(), 1);
    Hero(2).MaxLevel = INT_MAX;
    EXPECT_EQ(hero.MaxLevel(), 53);
    hero.Level = 53;
    // At level 53 the next level costs 1000000, one more than a hero can hold, so it can't be
    // reached.
    EXPECT_EQ(hero.ExpForNextLevel(), 1000000);
}

// ---------------------------------------------------------------- gaining and losing levels

TEST_F(Heroes, GainingLevelsPoolsTheLevelAndEachLearntSkillThenAnEmptyLine) {
    TZavgPlayerItem alex(1);
    // 1084 experience is enough for level 7, so this maximum is what stops the hero at 5.
    Hero(1).MaxLevel = 5;
    // Two levels are gained, but one line names the final level. The skill lines come next, and
    // the empty line ends the page.
    alex.GainExp(1000, true);
    EXPECT_EQ(alex.Exp, 1084);
    EXPECT_EQ(alex.Level, 5);
    // Skills of levels 5 and 4, in the order of the learning list.
    EXPECT_EQ(pool.lines, (std::vector<std::string>{"Alex, Level\x01"
                                                    "5\x01 reached.",
                                                    "Skill4 learned!", "Skill9 learned!", ""}));
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 4, 7, 9}));

    // With the maximum raised, no experience at all still raises the level.
    pool.lines.clear();
    Hero(1).MaxLevel = 50;
    // The level is worked out again from the stored experience even when the gain is 0, so the
    // raised maximum takes effect here.
    alex.GainExp(0, false);
    EXPECT_EQ(alex.Level, 7);
    EXPECT_TRUE(pool.lines.empty());
}

TEST_F(Heroes, WithoutShowingNothingIsPooledButSkillsAreLearnt) {
    TZavgPlayerItem alex(1);
    alex.SetName("Al");
    // 84 + 223 = 307, exactly the total for level 5: reaching the number is enough.
    alex.GainExp(223, false);
    EXPECT_EQ(alex.Level, 5);
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 4, 7, 9}));
    EXPECT_TRUE(pool.lines.empty());
    alex.GainExp(2000, true);
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow;
    // "\x0110" would be read as one character. The line uses the name set on the hero, and no
    // skill lines appear since the learning list ends at level 5.
    EXPECT_EQ(pool.lines, (std::vector<std::string>{"Al, Level\x01"
                                                    "10\x01 reached.",
                                                    ""}));
}

TEST_F(Heroes, ExperienceStaysWithinItsLimits) {
    TZavgPlayerItem alex(1);
    Hero(1).MaxLevel = 99;
    // 84 plus INT_MAX does not fit an int32_t, so the sum must be limited without wrapping.
    // INT_MIN below is the matching case for the sign change, as its positive value does not fit
    // either.
    alex.GainExp(INT_MAX, false);
    EXPECT_EQ(alex.Exp, 999999);
    EXPECT_EQ(alex.Level, 53);
    alex.LoseExp(INT_MIN); // losing a negative amount gains
    EXPECT_EQ(alex.Exp, 999999);
    alex.LoseExp(INT_MAX);
    EXPECT_EQ(alex.Exp, 0);
    EXPECT_EQ(alex.Level, 1);

    // Gaining a negative amount lowers the experience but never the level.
    alex.LevelUp(4, false);
    EXPECT_EQ(alex.Level, 5);
    alex.GainExp(-100, false);
    EXPECT_EQ(alex.Exp, 207);
    EXPECT_EQ(alex.Level, 5);
}

TEST_F(Heroes, LosingExperienceLowersTheLevelAndKeepsTheSkills) {
    TZavgPlayerItem alex(1);
    alex.LevelUp(2, false);
    EXPECT_EQ(alex.Level, 5);
    EXPECT_EQ(alex.Exp, 307);
    alex.HP = 60; // the whole max HP of level 5
    alex.LoseExp(200);
    // 307 - 200 = 107 lies between 84 for level 3 and 172 for level 4. Max HP falls to 49 with the
    // level and HP is cut to it.
    EXPECT_EQ(alex.Exp, 107);
    EXPECT_EQ(alex.Level, 3);
    EXPECT_EQ(alex.HP, 49);
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 4, 7, 9}));

    // More levels than the hero has: the drop stops at level 1 with 0 experience.
    alex.LevelDown(100);
    EXPECT_EQ(alex.Exp, 0);
    EXPECT_EQ(alex.Level, 1);
    EXPECT_EQ(alex.HP, 40);
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{2, 4, 7, 9}));

    alex.LevelUp(2, false);
    EXPECT_EQ(alex.Level, 3);
    EXPECT_EQ(alex.Exp, 84);
    alex.LevelDown(1);
    EXPECT_EQ(alex.Level, 2);
    // Going down a level sets the experience to the total of the new one, from 84 to 30.
    EXPECT_EQ(alex.Exp, 30);
}

TEST_F(Heroes, AStoredLevelPastTheCeilingDropsAtOnce) {
    TZavgPlayerItem hero(2);
    // A loaded save can hold such a level. The hero must drop to the level its 500 experience pays
    // for, and counting down from INT_MAX one level at a time would take far too long.
    hero.Level = INT_MAX;
    hero.Exp = 500;
    hero.LoseExp(0);
    EXPECT_EQ(hero.Level, 5);
    hero.Level = INT_MAX;
    hero.GainExp(0, false);
    // Gaining does not lower a level, so the same value stays as it is here.
    EXPECT_EQ(hero.Level, INT_MAX);
}

TEST_F(Heroes, AStoredLevelBelow1ClimbsAtOnce) {
    TZavgPlayerItem hero(2);
    // The climb from INT_MIN has to skip the levels below 1, which have no curve of their own,
    // instead of stepping through two billion of them.
    hero.Level = INT_MIN;
    hero.Exp = 0;
    hero.GainExp(0, true);
    EXPECT_EQ(hero.Level, 1);
    EXPECT_EQ(pool.lines.size(), 2u); // the level line and the end of the page
    hero.Level = -5;
    hero.GainExp(100, false);
    // 100 experience covers the 84 of level 3 but not the 172 of level 4.
    EXPECT_EQ(hero.Level, 3);
}

// ---------------------------------------------------------------- parameters

TEST_F(Heroes, ParametersAreTheCurvesWithBonusesAndEquipmentWithinTheirLimits) {
    TZavgPlayerItem alex(1);
    EXPECT_EQ(alex.MaxHP(), 49);
    EXPECT_EQ(alex.MaxSP(), 49);
    // 18 from the curve, 10 from item 1 and 2 from item 3. The defense below adds 5 from item 3 in
    // the same way.
    EXPECT_EQ(alex.BaseAttack(), 18 + 10 + 2);
    EXPECT_EQ(alex.BaseDefense(), 18 + 5);
    EXPECT_EQ(alex.BaseSpirit(), 25);
    EXPECT_EQ(alex.BaseAgility(), 25);
    EXPECT_EQ(alex.StatTotal(), 30 + 23 + 25 + 25);

    // Past level 50 the curves read 0.
    alex.Level = 51;
    // With the curve at 0 the lower limits show: max HP and spirit stay at 1, while max SP may be
    // 0. Attack is 12 from the equipment alone.
    EXPECT_EQ(alex.MaxHP(), 1);
    EXPECT_EQ(alex.MaxSP(), 0);
    EXPECT_EQ(alex.BaseAttack(), 12);
    EXPECT_EQ(alex.BaseSpirit(), 1);
    alex.ChangeBonus(TZavgPlayerItem::kMaxHP, 500);
    EXPECT_EQ(alex.MaxHP(), 500);

    alex.Level = 50;
    // The bonus already stands at 500, so adding 999 would give 1499; it is held at 999. The
    // parameter built from it has the same upper limit.
    alex.ChangeBonus(TZavgPlayerItem::kMaxHP, 999);
    alex.ChangeBonus(TZavgUnitItem::kAgility, 5000);
    EXPECT_EQ(alex.StatBonus[0], 999);
    EXPECT_EQ(alex.StatBonus[5], 999);
    EXPECT_EQ(alex.MaxHP(), 999);
    EXPECT_EQ(alex.BaseAgility(), 999);
    // The effective value may pass the hero's limit in battle.
    alex.RaiseModifier(TZavgUnitItem::kAgility, 999);
    EXPECT_EQ(alex.EffectiveAgility(), 1998);
}

TEST_F(Heroes, ABonusDownToItsLimitCutsMaxHPAndHP) {
    TZavgPlayerItem hero(2);
    hero.Level = 14;
    hero.HP = 120;
    hero.SP = 120;
    EXPECT_EQ(hero.MaxHP(), 120);
    // The bonus stops at -999, and 120 - 999 is raised to the minimum of 1. HP is cut with it, so
    // it doesn't stay above its maximum.
    hero.ChangeBonus(TZavgPlayerItem::kMaxHP, -1000);
    EXPECT_EQ(hero.StatBonus[0], -999);
    EXPECT_EQ(hero.MaxHP(), 1);
    EXPECT_EQ(hero.HP, 1);
    hero.LowerBonus(TZavgPlayerItem::kMaxSP, 100);
    EXPECT_EQ(hero.SP, 20);
    // Lowering by a negative amount raises. The positive value of INT_MIN does not fit an int32_t,
    // so the result must stop at 999 rather than wrap.
    hero.LowerBonus(TZavgPlayerItem::kMaxSP, INT_MIN);
    EXPECT_EQ(hero.StatBonus[1], 999);
    // Parameters run from 0 to 5; the calls with 6 and -1 leave the array untouched.
    hero.ChangeBonus(6, 50);
    hero.ChangeBonus(-1, 50);
    EXPECT_EQ(hero.StatBonus, (std::array<int32_t, 6>{-999, 999, 0, 0, 0, 0}));
}

TEST_F(Heroes, HeroAnswersComeFromTheDatabase) {
    TZavgPlayerItem alex(1);
    TZavgPlayerItem cole(3);
    EXPECT_TRUE(alex.IsHero());
    EXPECT_FALSE(alex.IsEnemy());
    EXPECT_TRUE(alex.IsSameSide(cole));
    EXPECT_FALSE(alex.StrongDefense());
    // Set after the hero was created, yet the answers change, so these are not copied at a reset.
    Hero(1).StrongDefense = 1;
    Hero(1).TwoWeapons = 1;
    Hero(1).AiControlled = 1;
    EXPECT_TRUE(alex.StrongDefense());
    EXPECT_TRUE(alex.TwoWeapons());
    EXPECT_FALSE(alex.FixedEquipment());
    EXPECT_TRUE(alex.IsAiControlled());
    Hero(1).ResizeAttributeRanks(2);
    Hero(1).AttributeRanks.Bytes = {0, 4};
    Hero(1).ResizeConditionRanks(1);
    Hero(1).ConditionRanks.Bytes = {3};
    // Ids count from 1 and the bytes from 0, so attribute 2 reads the second byte. An id past the
    // end of the ranks gives 2.
    EXPECT_EQ(alex.AttributeRank(2), 4);
    EXPECT_EQ(alex.AttributeRank(3), 2);
    EXPECT_EQ(alex.ConditionRank(1), 3);
    EXPECT_EQ(alex.ConditionRank(2), 2);
}

// Skill 7 arrives before 2 and 4, so they must be inserted ahead of it, and the second 4 must
// leave no trace.
TEST_F(Heroes, LearningASkillKeepsTheListAscendingWithoutDuplicates) {
    TZavgPlayerItem hero(2);
    hero.LearnSkill(7);
    hero.LearnSkill(2);
    hero.LearnSkill(4);
    hero.LearnSkill(4);
    hero.LearnSkill(9);
    EXPECT_EQ(Skills(hero), (std::vector<int32_t>{2, 4, 7, 9}));
}

// ---------------------------------------------------------------- walking

TEST_F(Heroes, AConditionHurtsOnTheStepsOfItsPeriodButNeverBelow1HP) {
    Condition(2).HPStepPeriod = 5;
    Condition(2).HPPointsPerStep = 15;
    Condition(3).SPStepPeriod = 3;
    Condition(3).SPPointsPerStep = 4;
    // A period of 1 would hurt on each step, so a hero that wrongly suffered from it would lose HP
    // at once.
    Condition(4).HPStepPeriod = 1; // not held
    TZavgPlayerItem hero(2);
    hero.HP = 40;
    hero.SP = 10;
    hero.SetConditionTurns(2, 1);
    hero.SetConditionTurns(3, 1);
    std::vector<int32_t> hp;
    std::vector<int32_t> sp;
    for (int32_t step = 1; step <= 15; ++step) {
        // Whether a step counts depends on the party's step counter being a multiple of the
        // period, not on a count kept by the hero.
        partyInfo.StepCounter = step;
        hero.StepConditionEffects();
        hp.push_back(hero.HP);
        sp.push_back(hero.SP);
    }
    // HP falls on steps 5, 10 and 15: 40, 25, 10, and then 1 instead of -5. SP falls on steps 3, 6
    // and 9, from 2 to 0 rather than to -2, so its lower limit is 0 where that of HP is 1.
    EXPECT_EQ(hp,
              (std::vector<int32_t>{40, 40, 40, 40, 25, 25, 25, 25, 25, 10, 10, 10, 10, 10, 1}));
    EXPECT_EQ(sp, (std::vector<int32_t>{10, 10, 6, 6, 6, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hero.GetConditionTurns(DeathCondition), 0);
}

// ---------------------------------------------------------------- the stored form

ChunkList ResetAlex() {
    return ChunkList()
        .String(1, "\x01")
        .String(2, "\x01")
        .Int(31, 3)
        .Int(32, 84)
        .Int(33, 0)
        .Int(34, 0)
        .Int(51, 2)
        .Raw(52, Hex("02 00 07 00"))
        .Raw(61, Hex("01 00 00 00 03 00 00 00 00 00"))
        .Int(71, 49)
        .Int(72, 49)
        .Raw(82, {});
}

TEST_F(Heroes, AResetHeroSavesItsAlwaysWrittenChunks) {
    TZavgPlayerItem alex(1);
    EXPECT_BYTES(Saved(alex), ResetAlex());
}

TEST_F(Heroes, AChangedHeroSavesEveryChunkInOrder) {
    TZavgPlayerItem alex(1);
    alex.SetName("Al");
    alex.SetTitle("");
    alex.SetCharSet("Ghost", 5, true);
    alex.SetFace("Mask", 1);
    alex.ChangeBonus(TZavgPlayerItem::kMaxHP, 300);
    alex.ChangeBonus(TZavgPlayerItem::kMaxSP, -2);
    // Each bonus equals its own parameter number, so a swap among chunks 41 to 44 would show.
    for (int32_t parameter = 2; parameter <= 5; ++parameter)
        alex.ChangeBonus(parameter, parameter);
    alex.EquipmentSlots[4] = 0x1234;
    Item(0x1234);
    // Within the maximum of 49 + 300 = 349, so HP is stored as set. SP needs no such line: the
    // bonus of -2 has already cut it from 49 to 47, the value in chunk 72.
    alex.HP = 320;
    alex.SetConditionTurns(3, 2);
    // The slot value 0x1234 appears as "34 12", low byte first. Condition 3 held for 2 turns is
    // the third of eight 16-bit entries in chunk 82.
    const Bytes stored = ChunkList()
                             .String(1, "Al")
                             .String(2, "")
                             .String(11, "Ghost")
                             .Int(12, 5)
                             .Int(13, 3)
                             .String(21, "Mask")
                             .Int(22, 1)
                             .Int(31, 3)
                             .Int(32, 84)
                             .Int(33, 300)
                             .Int(34, -2)
                             .Int(41, 2)
                             .Int(42, 3)
                             .Int(43, 4)
                             .Int(44, 5)
                             .Int(51, 2)
                             .Raw(52, Hex("02 00 07 00"))
                             .Raw(61, Hex("01 00 00 00 03 00 00 00 34 12"))
                             .Int(71, 320)
                             .Int(72, 47)
                             .Int(81, 8)
                             .Raw(82, Hex("00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_BYTES(Saved(alex), stored);

    TZavgPlayerItem loaded(1);
    Load(loaded, stored);
    EXPECT_EQ(loaded.Name(), "Al");
    EXPECT_EQ(loaded.Title(), "");
    EXPECT_EQ(loaded.CharSetName(), "Ghost");
    EXPECT_EQ(loaded.FaceIndex(), 1);
    EXPECT_EQ(loaded.MaxHP(), 349);
    EXPECT_EQ(loaded.GetConditionTurns(3), 2);
    // Saving the loaded hero must give the same bytes, which also covers the fields not compared
    // one by one above.
    EXPECT_BYTES(Saved(loaded), stored);
}

TEST_F(Heroes, ReadingAConditionShowsInTheStoredCount) {
    TZavgPlayerItem alex(1);
    // Reading the attack looks at the conditions, and that lookup grows the hero's empty condition
    // table to its full size. The save then has a count of 8 and 16 zero bytes although no
    // condition is held, so even a read can change the stored bytes.
    alex.EffectiveAttack();
    EXPECT_BYTES(Saved(alex), ChunkList()
                                  .String(1, "\x01")
                                  .String(2, "\x01")
                                  .Int(31, 3)
                                  .Int(32, 84)
                                  .Int(33, 0)
                                  .Int(34, 0)
                                  .Int(51, 2)
                                  .Raw(52, Hex("02 00 07 00"))
                                  .Raw(61, Hex("01 00 00 00 03 00 00 00 00 00"))
                                  .Int(71, 49)
                                  .Int(72, 49)
                                  .Int(81, 8)
                                  .Raw(82, Bytes(16, 0)));
}

TEST_F(Heroes, AbsentChunksReadAsTheirResetValuesAndStoredCountsAreKept) {
    TZavgPlayerItem alex(1);
    // A save with gaps and sizes that don't agree: three skill bytes where a count of 3 needs six,
    // equipment for one slot instead of five, and a condition count of 1 with data for two.
    const Bytes stored = ChunkList()
                             .Int(31, 9)
                             .Int(51, 3)
                             .Raw(52, Hex("05 00 06"))
                             .Raw(61, Hex("01 00"))
                             .Int(81, 1)
                             .Raw(82, Hex("01 00 02 00"));
    Load(alex, stored);
    EXPECT_EQ(alex.Level, 9);
    // The experience is the reset value for level 3, not the total for the stored level 9; loading
    // does not bring the two into line.
    EXPECT_EQ(alex.Exp, 84);
    EXPECT_EQ(alex.HP, 49);
    EXPECT_EQ(alex.NameOverride, "\x01");
    // Three bytes hold one whole 16-bit id, 5; the odd byte yields no skill.
    EXPECT_EQ(Skills(alex), (std::vector<int32_t>{5}));
    EXPECT_EQ(alex.EquipmentSlots, (std::array<uint16_t, 5>{1, 0, 3, 0, 0})); // wrong size
    // An entry past the stored count is not held; the count then grows to the table's.
    EXPECT_EQ(alex.GetConditionTurns(1), 1);
    EXPECT_EQ(alex.GetConditionTurns(2), 0);
    EXPECT_EQ(alex.ConditionTurns.Count, kConditions);

    // A second hero is needed because the condition reads above have already grown the first one's
    // table.
    TZavgPlayerItem other(1);
    Load(other, stored);
    // The skill count of 3 and the odd byte come back as they were read, while the condition data
    // is cut to the one counted entry and the equipment has its full reset form.
    EXPECT_BYTES(Saved(other), ChunkList()
                                   .String(1, "\x01")
                                   .String(2, "\x01")
                                   .Int(31, 9)
                                   .Int(32, 84)
                                   .Int(33, 0)
                                   .Int(34, 0)
                                   .Int(51, 3)
                                   .Raw(52, Hex("05 00 06"))
                                   .Raw(61, Hex("01 00 00 00 03 00 00 00 00 00"))
                                   .Int(71, 49)
                                   .Int(72, 49)
                                   .Int(81, 1)
                                   .Raw(82, Hex("01 00")));
}

TEST_F(Heroes, TheHeroesSaveAsACatalogAndLoadingAddsTheHeroesASaveLacks) {
    TZavgPlayer players;
    players.ById(2).SetName("Bree");
    const Bytes stored = Saved(players);
    // A hero at the default settings with just the name changed: level 1, no experience, skills or
    // equipment, and 40 HP and SP from the curves.
    ChunkList brianna = ChunkList()
                            .String(1, "Bree")
                            .String(2, "\x01")
                            .Int(31, 1)
                            .Int(32, 0)
                            .Int(33, 0)
                            .Int(34, 0)
                            .Int(51, 0)
                            .Raw(52, {})
                            .Raw(61, Bytes(10, 0))
                            .Int(71, 40)
                            .Int(72, 40)
                            .Raw(82, {});
    EXPECT_BYTES(stored, CatalogList()
                             .Item(1, ResetAlex())
                             .Item(2, brianna)
                             .Item(3, ChunkList()
                                          .String(1, "\x01")
                                          .String(2, "\x01")
                                          .Int(31, 1)
                                          .Int(32, 0)
                                          .Int(33, 0)
                                          .Int(34, 0)
                                          .Int(51, 0)
                                          .Raw(52, {})
                                          .Raw(61, Bytes(10, 0))
                                          .Int(71, 40)
                                          .Int(72, 40)
                                          .Raw(82, {})));

    TZavgPlayer loaded;
    // The save below has no record for hero 1, so this level must be gone after loading: heroes
    // without a record return to their reset state instead of keeping what they had.
    loaded.ById(1).Level = 30;
    Load(loaded, CatalogList().Item(2, brianna));
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.ById(1).Level, 3);
    EXPECT_EQ(loaded.ById(2).Name(), "Bree");
    EXPECT_EQ(loaded.ById(3).Name(), "Cole");
}

} // namespace
