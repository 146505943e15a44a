/*
 * Checks enemies in battle: how a troop is set up, how its members are drawn with their effects,
 * how each one chooses its action, and how battle animations run on them. Tests write database
 * records first and then call Fight, which builds the enemies with their points and images;
 * patterns and hit rates are read from the record later, so tests may still change those
 * afterwards. Enemies and EnemyAnimation draw on a board and look at pixels or a golden image.
 * Choice and its parameterized fixtures call ChooseAction and inspect the resulting Action. The
 * draws share the global RandSeed, which tests set or compare to pin down the random numbers used.
 */
#include "ZGD_Monster.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../data/AnimationArt.h"
#include "BattleDatabase.h"
#include "EffectsArt.h"
#include "GoldenBoard.h"
#include "TestSupport.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"

using namespace animation_art;
using namespace testing_support;

namespace {

class Enemies : public BattleDatabase {
protected:
    // The placement test scans exactly this area pixel by pixel, so its loops have to follow a
    // change of size.
    Enemies() { board.SetSize(320, 240); }

    // True when the enemy's centre pixel was drawn on a black board.
    bool Shows(TZavgMonsterItem& enemy) {
        // Cleared on every call, so that ink from an earlier drawing cannot pass for the enemy.
        board.Clear();
        enemy.Draw(board);
        return board.RowPointer(enemy.BattleY)[enemy.BattleX] != 0;
    }

    TOrvaneBoard board;
};

// ---------------------------------------------------------------- the troop

TEST_F(Enemies, ATroopStandsAtItsPlacesWithFullPointsAndItsHiddenMembersAbsent) {
    Monster(1, "Slime", 80, 20).Agility = 30;
    Monster(2, "Bat", 50, 0).Agility = 12;
    // Members count from 0, so this hides the second one, the bat.
    Troop(1, {1, 2, 1}).Members.ItemAt(1)->Hidden = 1;
    Fight(1);

    ASSERT_EQ(enemies.Count(), 3);
    EXPECT_EQ(enemies.TroopId, 1);
    for (int32_t i = 0; i < 3; ++i) {
        // An enemy's Id is its place in the troop counted from 1, not the number of its monster:
        // enemies 0 and 2 share monster 1 but have Ids 1 and 3.
        EXPECT_EQ(Enemy(i).Id, i + 1);
        EXPECT_EQ(Enemy(i).BattleX, 60 + 80 * i);
        EXPECT_EQ(Enemy(i).BattleY, 100);
    }
    EXPECT_EQ(Enemy(0).HP, 80);
    EXPECT_EQ(Enemy(0).SP, 20);
    EXPECT_EQ(Enemy(1).HP, 50);
    EXPECT_EQ(Enemy(0).Sprite.GetWidth(), 48);
    EXPECT_EQ(Enemy(1).Sprite.GetHeight(), 32);
    EXPECT_EQ(Enemy(1).Present, 0);
    // The second argument of Monster names the image only, so the name shown is not "Bat".
    EXPECT_EQ(Enemy(1).DisplayName(), "Monster2");
    // The hidden member is left out of this count, unlike the average below, which covers the
    // whole troop.
    EXPECT_EQ(enemies.AliveCount(), 2);
    // The hidden one counts: (30 + 12 + 30) div 3.
    EXPECT_EQ(enemies.AverageAgility(), 24);

    enemies.Reset();
    EXPECT_EQ(enemies.Count(), 0);
    EXPECT_EQ(enemies.TroopId, 0);
    // With no enemies the average is 1, so an empty troop neither divides by zero nor gives 0.
    EXPECT_EQ(enemies.AverageAgility(), 1);
}

TEST_F(Enemies, MissingRecordsRaiseTheirLookupErrorsAndAMissingImageLeavesNoSprite) {
    EXPECT_EQ(Raised([&] { Fight(9); }), "Invalid Monsters Group");
    // The group exists this time, but its only member refers to a monster without a record, so the
    // error comes from the second lookup.
    Troop(1, {7});
    EXPECT_EQ(Raised([&] { Fight(1); }), "Invalid Monster Chara");

    // A missing image is no error: the enemy still fights with its full 100 points, but it has a
    // sprite of width 0 and draws nothing.
    Monster(1, "Nowhere");
    Troop(1, {1});
    Fight(1);
    EXPECT_EQ(Enemy(0).Sprite.GetWidth(), 0);
    EXPECT_EQ(Enemy(0).HP, 100);
    EXPECT_FALSE(Shows(Enemy(0)));
    EXPECT_EQ(Raised([&] { enemies.ByIndex(1); }), "Invalid Monster Chara");
    EXPECT_EQ(Raised([&] { enemies.ByIndex(-1); }), "Invalid Monster Chara");
    EXPECT_EQ(Raised([&] { Enemy(0).Transform(5); }), "Invalid Monster Chara");
    // The failed transform looked its monster up before it changed anything here, so the enemy is
    // still monster 1.
    EXPECT_EQ(Enemy(0).MonsterId, 1);
}

// The record is changed after Fight and the answers change with it, so these values are read from
// the monster at each call and not copied when the battle starts.
TEST_F(Enemies, TheFighterAnswersComeFromTheMonster) {
    TZavMonsterItem& monster = Monster(1, "Slime", 100, 0);
    Troop(1, {1, 1});
    Fight(1);
    TZavgMonsterItem& enemy = Enemy(0);

    monster.CriticalHits = 0;
    monster.CriticalRate = 4;
    EXPECT_EQ(enemy.CriticalChance(), 0);
    monster.CriticalHits = 1;
    // One attack in 4 is critical: 100 / 4 = 25 percent. The rate counts only while CriticalHits
    // is set, as the 0 above shows.
    EXPECT_EQ(enemy.CriticalChance(), 25);
    monster.CriticalRate = 0; // ours: every attack critical
    EXPECT_EQ(enemy.CriticalChance(), 100);
    EXPECT_EQ(enemy.HitRate(), 90);
    monster.MissesOften = 1;
    EXPECT_EQ(enemy.HitRate(), 70);

    EXPECT_TRUE(enemy.IsSameSide(Enemy(1)));
    EXPECT_FALSE(enemy.IsHero());
    // No ranks are set in this test; an id without one answers 2 for an attribute and 1 for a
    // condition.
    EXPECT_EQ(enemy.AttributeRank(9), 2);
    EXPECT_EQ(enemy.ConditionRank(9), 1);

    enemy.HP = 50;
    EXPECT_EQ(enemy.HPPercent(), 50);
    EXPECT_EQ(enemy.SPPercent(), 0); // ours: of a maximum of 0
}

TEST_F(Enemies, ATransformKeepsPointsWithinTheNewMaximaTakesTheNewImageAndFlashesWhite) {
    Monster(1, "Slime", 100, 10);
    Monster(2, "Bat", 60, 80);
    Troop(1, {1, 1});
    Fight(1);
    // 70 lies above the new maximum of 60 and is cut to it, while the other enemy's 40 fits and
    // stays. SP stays at 10 although the new maximum is 80: a transform limits points but does not
    // refill them.
    Enemy(0).HP = 70;
    Enemy(1).HP = 40;
    for (int32_t i : {0, 1})
        Enemy(i).Transform(2);
    EXPECT_EQ(Enemy(0).HP, 60);
    EXPECT_EQ(Enemy(1).HP, 40);
    EXPECT_EQ(Enemy(0).SP, 10);
    EXPECT_EQ(Enemy(0).MonsterId, 2);
    EXPECT_EQ(Enemy(0).Sprite.GetWidth(), 64);
    // No update has run yet, so the flash still has its full strength and all of its 20 frames.
    EXPECT_EQ(Enemy(0).FlashLevel, 31);
    EXPECT_EQ(Enemy(0).FlashFrames, 20);
    EXPECT_EQ((std::vector<int32_t>{Enemy(0).FlashRed, Enemy(0).FlashGreen, Enemy(0).FlashBlue}),
              (std::vector<int32_t>{31, 31, 31}));
}

// ---------------------------------------------------------------- effects

TEST_F(Enemies, AFlashFallsLinearlyAndTheCountersRunDown) {
    Monster(1);
    Troop(1, {1});
    Fight(1);
    TZavgMonsterItem& enemy = Enemy(0);
    // The arguments are red, green, blue, level and frames. A level of 20 over 10 frames loses 2
    // an update, and since the level is read after each update the list starts at 18 and ends at
    // 0.
    enemy.Flash(31, 0, 0, 20, 10);
    std::vector<double> levels;
    for (int i = 0; i < 10; ++i) {
        enemy.UpdateEffects();
        levels.push_back(enemy.FlashLevel);
    }
    EXPECT_EQ(levels, (std::vector<double>{18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    enemy.Flash(31, 31, 31, 31, 0); // shows for one frame
    enemy.UpdateEffects();
    EXPECT_EQ(enemy.FlashLevel, 0);

    enemy.Blink(20);
    enemy.StartFadeOut();
    enemy.StartExplode();
    EXPECT_EQ(enemy.FadeFrames, 36);
    EXPECT_EQ(enemy.ExplodeFrames, 20);
    // 40 updates are more than the longest counter, 36. The sum is 0 only if the counters stop
    // there; counting on below 0 would make it negative.
    for (int i = 0; i < 40; ++i)
        enemy.UpdateEffects();
    EXPECT_EQ(enemy.BlinkFrames + enemy.FadeFrames + enemy.ExplodeFrames, 0);
    // A reset keeps a fade or growth running.
    enemy.StartFadeOut();
    enemy.Reset();
    EXPECT_EQ(enemy.FadeFrames, 36);
    // Reset does touch the flash: the red left by the calls above is replaced by 100.
    EXPECT_EQ(enemy.FlashRed, 100);
}

TEST_F(Enemies, ABlinkingEnemyHidesFiveFramesInTenStartingVisible) {
    Monster(1);
    Troop(1, {1});
    Fight(1);
    TZavgMonsterItem& enemy = Enemy(0);
    enemy.Blink(20);
    std::string seen;
    // Each frame is drawn before its update, so the first character shows the state right after
    // Blink(20), still visible. Characters 1 to 5 and 11 to 15 are the hidden ones, and after the
    // last update of the blink the enemy stays visible.
    for (int i = 0; i <= 20; ++i) {
        seen += Shows(enemy) ? 'x' : '.';
        enemy.UpdateEffects();
    }
    EXPECT_EQ(seen, "x.....xxxxx.....xxxxx");
}

TEST_F(Enemies, TheDeadShowOnlyWhileTheyFadeAndTheGoneOnlyWhileTheyFadeOrGrow) {
    Monster(1).Transparent = 1;
    Troop(1, {1, 1});
    Fight(1);
    TZavgMonsterItem& dead = Enemy(0);
    dead.HP = 0;
    EXPECT_FALSE(dead.NeedsDrawing());
    EXPECT_FALSE(Shows(dead));
    dead.StartFadeOut();
    EXPECT_TRUE(dead.NeedsDrawing());
    EXPECT_TRUE(Shows(dead));
    // 36 x 7, seen through: x 160 div 255.
    EXPECT_EQ(dead.Sprite.Opacity, 252 * 160 / 255);

    TZavgMonsterItem& gone = Enemy(1);
    gone.Present = 0;
    EXPECT_FALSE(gone.NeedsDrawing());
    gone.StartExplode();
    EXPECT_TRUE(gone.NeedsDrawing());
    // The centre's 100 and half the height of 40 give the lower edge at 120. The further 1000 is
    // more than a place on the screen adds, so the growing enemy is drawn over the standing ones.
    EXPECT_EQ(gone.SortKey(), 100 + 20 + 1000);
    for (int i = 0; i < 10; ++i)
        gone.UpdateEffects();
    // Half-way it is 1.5 times its size: 72 by 60 around its centre.
    board.Clear();
    gone.Draw(board);
    // With ten of the twenty frames left the opacity is 120 before the see-through factor, and 120
    // * 160 / 255 gives 75.
    EXPECT_EQ(gone.Sprite.Opacity, 120 * 160 / 255);
    const auto inked = [&](int x, int y) { return board.RowPointer(y)[x] != 0; };
    // The grown image reaches 30 pixels down and 36 to the left of its centre, so each pair tests
    // one pixel inside and one outside an edge. At its normal size of 48 by 40 it would reach only
    // 20 and 24.
    EXPECT_TRUE(inked(gone.BattleX, gone.BattleY + 29));
    EXPECT_FALSE(inked(gone.BattleX, gone.BattleY + 31));
    EXPECT_TRUE(inked(gone.BattleX - 35, gone.BattleY + 29));
    EXPECT_FALSE(inked(gone.BattleX - 37, gone.BattleY + 29));
}

TEST_F(Enemies, LowerEnemiesAreDrawnLaterAndOfEqualKeysTheHigherIndexFirst) {
    Monster(1, "Slime");
    Monster(2, "Bat");
    Troop(1, {1, 2, 1});
    Fight(1);
    // All three overlap at (100, 100): the slimes' keys are 120, the bat's 112.
    for (int32_t i = 0; i < 3; ++i)
        Enemy(i).BattleX = 100;
    // The bat is 32 high, so its key is 96 + 16 = 112 and it is drawn first, below both slimes.
    Enemy(1).BattleY = 96;
    enemies.Draw(board);
    // The colour of an unflashed slime on top, which the two drawings below are compared with.
    const uint16_t slime = board.RowPointer(100)[100];
    // Enemy 0 comes last: its flash tells it from enemy 2.
    board.Clear();
    Enemy(0).Flash(31, 0, 0, 31, 0);
    enemies.Draw(board);
    EXPECT_NE(board.RowPointer(100)[100], slime);
    board.Clear();
    Enemy(0).Flash(0, 0, 0, 0, 0);
    // Enemy 2 is covered by enemy 0 at this pixel, so its flash must not change the colour there.
    Enemy(2).Flash(31, 0, 0, 31, 0);
    enemies.Draw(board);
    EXPECT_EQ(board.RowPointer(100)[100], slime);

    // Each pair holds the index and the key, and true means that the first is drawn before the
    // second. Equal keys put index 2 before index 0; otherwise the smaller key goes first.
    EXPECT_TRUE(TMonsterOrder::Compare({2, 120}, {0, 120}));
    EXPECT_TRUE(TMonsterOrder::Compare({1, 112}, {2, 120}));
}

// A troop over a landscape: as it stands, seen through, hue-shifted, dying,
// flashing, growing in its self-destruct, and all under the screen's tint.
TEST_F(Enemies, ATroopDrawnWithItsEffects) {
    Monster(1, "Slime");
    Monster(2, "Bat");
    Monster(3, "Slime").Transparent = 1;
    Monster(4, "Slime").Hue = 200;
    Troop(1, {1, 2, 3, 4, 1, 2, 1});
    // Fetches the troop made above to move its members; this has to happen before Fight, which
    // takes the places over.
    TZavMonGroupItem& troop = troops.GetOrCreate(1);
    const TPoint places[] = {{40, 60}, {120, 60}, {200, 60}, {280, 60},
                             {40, 150}, {130, 150}, {230, 150}};
    for (int32_t i = 0; i < 7; ++i) {
        troop.Members.ItemAt(i)->X = places[i].X;
        troop.Members.ItemAt(i)->Y = places[i].Y;
    }
    Fight(1);
    Enemy(4).HP = 0;
    Enemy(4).StartFadeOut();
    Enemy(6).Present = 0;
    Enemy(6).StartExplode();
    // Eight updates leave 36 - 8 = 28 frames of the fade and 20 - 8 = 12 of the growth, so both
    // are caught half done.
    for (int i = 0; i < 8; ++i)
        enemies.Update();
    // Set after the updates, which would have used up its 8 frames.
    Enemy(5).Flash(31, 4, 4, 20, 8);
    ZavgScreen->SetTint(110, 100, 80, 100, 0);

    TOrvaneSheet landscape;
    effects_art::LoadSheet(landscape, effects_art::Landscape());
    // The landscape goes first, so that the see-through enemies have something to blend with.
    board.Draw(0, 0, landscape, landscape.BoundsRect());
    enemies.Draw(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "Enemies"));
}

TEST_F(Enemies, AHueOutsideATurnTurnsTheColoursAsTheSameAngleWithinOne) {
    Monster(1).Hue = 200;
    Monster(2).Hue = -160;
    Monster(3).Hue = 560;
    Monster(4);
    Troop(1, {1, 2, 3, 4});
    Fight(1);
    // Makes sure that the hue changes the palette at all; otherwise the two comparisons below
    // would hold for any angle.
    EXPECT_NE(Enemy(3).Sprite.Colors, Enemy(0).Sprite.Colors);
    // -160 + 360 and 560 - 360 are both 200, so the palettes must agree entry by entry.
    EXPECT_EQ(Enemy(1).Sprite.Colors, Enemy(0).Sprite.Colors);
    EXPECT_EQ(Enemy(2).Sprite.Colors, Enemy(0).Sprite.Colors);
}

// ---------------------------------------------------------------- the choice of action

// The enemy of monster 1 in a troop of two (monsters 1 and 2), with 100 HP
// and 50 SP each; patterns are added to monster 1 and each turns switch
// (its position + 1) on, so that the action tells which one was drawn.
class Choice : public BattleDatabase {
public:
    // Fight runs before a test adds its patterns. That works because ChooseAction reads them from
    // the monster's record.
    Choice() {
        Monster(1);
        Monster(2);
        Troop(1, {1, 2});
        Fight(1);
    }
    // Adds a pattern that turns on the switch of its own number, the mark by which tests recognise
    // it. The reference lets the caller set a condition or another action afterwards.
    TZavMonsterActItem& Add(int32_t rating) {
        TZavMonsterActItem& pattern = Pattern(monsters.GetOrCreate(1), rating);
        pattern.SwitchOn = 1;
        pattern.SwitchOnId = pattern.Id;
        return pattern;
    }
    // Skill Id of scope and cost, curing condition 3 only.
    TZavSkillItem& Cure(int32_t id, uint8_t scope, int32_t cost = 0) {
        TZavSkillItem& skill = Skill(id);
        skill.Scope = scope;
        skill.SPCost = cost;
        skill.ResizeConditionFlags(3);
        // The flag of condition n is byte n - 1, so the third byte stands for condition 3. The
        // revival case replaces this with a first byte of 1, which stands for condition 1.
        skill.ConditionFlags.Bytes = {0, 0, 1};
        return skill;
    }
    using BattleDatabase::Hero;
    // These accessors are public because the table's lambdas and PartyOf are not members of the
    // fixture.
    TZavgMonsterItem& Me() { return Enemy(0); }
    TZavgMonsterItem& Other() { return Enemy(1); }
    TZavgSystem& System() { return system; }
};

struct ChoiceCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach the world
    // only through the fixture passed to them.
    void (*Arrange)(Choice&);
    std::vector<int64_t> Weights; // of the patterns, as the draw should see them
};

// Lets the test framework print the case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.Name;
}

// A weight is the rating minus the best rating plus 10, and at least 0. Ratings 50, 45 and 30 give
// 10, 5 and -10, which becomes 0. A pattern whose condition fails does not count for the best:
// while the 9 fails, the 3 is the best and weighs 10; once the 9 holds, the 3 weighs 3 - 9 + 10 =
// 4. A rating of 0 or less weighs nothing, however close to the best it is.
const ChoiceCase kChoiceCases[] = {
    {"RatingsWithinTenOfTheBest",
     [](Choice& c) {
         for (int32_t rating : {50, 45, 30})
             c.Add(rating);
     },
     {10, 5, 0}},
    {"TheBestWeighsTenAndEachPointBelowOneLess",
     [](Choice& c) {
         for (int32_t rating : {7, 7, 4})
             c.Add(rating);
     },
     {10, 10, 7}},
    {"TenBelowTheBestDropsOut", [](Choice& c) { c.Add(11), c.Add(1); }, {10, 0}},
    {"ARatingOf0NeverComes", [](Choice& c) { c.Add(0), c.Add(3); }, {0, 10}},
    {"ANegativeRatingWeighsNothing", [](Choice& c) { c.Add(-5), c.Add(3); }, {0, 10}},
    {"ASwitchThatIsOffFails",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(9);
         p.ConditionType = 1;
         p.ConditionSwitch = 5;
         c.Add(3);
     },
     {0, 10}},
    {"ASwitchThatIsOnHolds",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(9);
         p.ConditionType = 1;
         p.ConditionSwitch = 5;
         c.Add(3);
         c.System().SetSwitch(5, true);
     },
     {10, 4}},
    {"NothingHoldsNothingIsDone",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(9);
         p.ConditionType = 1;
         p.ConditionSwitch = 5;
     },
     {0}},
    {"AnUnknownConditionNeverHolds", [](Choice& c) { c.Add(5).ConditionType = 8; }, {0}},
    {"AtExactlyHalfHPTheRangeUpToHalfHolds",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(5);
         p.ConditionType = 4;
         // Type 4 takes the HP percentage from ConditionA, here left unset, up to ConditionB, both
         // ends included: 50 of 100 HP is 50 percent and holds, 51 in the next case fails.
         p.ConditionB = 50;
         c.Me().HP = 50;
     },
     {10}},
    {"AboveHalfHPItFails",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(5);
         p.ConditionType = 4;
         p.ConditionB = 50;
         c.Me().HP = 51;
     },
     {0}},
    {"TheSPRange",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(5);
         p.ConditionType = 5;
         p.ConditionA = 20;
         p.ConditionB = 20;
         // 10 of 50 SP is 20 percent, the only value in the range from 20 to 20.
         c.Me().SP = 10;
     },
     {10}},
    {"TheLivingEnemies",
     [](Choice& c) {
         TZavMonsterActItem& p = c.Add(5);
         p.ConditionType = 3;
         p.ConditionA = 1;
         p.ConditionB = 1;
         c.Add(5).ConditionType = 3; // 0..0
         // One enemy is left alive, which fits the range from 1 to 1 of the first pattern but not
         // the 0 to 0 of the second.
         c.Other().HP = 0;
     },
     {10, 0}},
    {"ASkillWithoutTheSPForIt",
     [](Choice& c) {
         // The cost of 60 is above the 50 SP it has. The skill drops out before the best rating is
         // found, so the 3 becomes the best and weighs 10.
         c.Cure(1, 1, 60);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
         c.Add(3);
     },
     {0, 10}},
    {"HealingItselfWhileItHoldsNothingToCure",
     [](Choice& c) {
         // Scope 2 is the user itself. Unlike a skill without SP, a cure that helps nobody loses
         // its weight only after the best rating is found: the 9 still counts, so the other
         // pattern weighs 3 - 9 + 10 = 4 and not 10.
         c.Cure(1, 2);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
         c.Add(3);
     },
     {0, 4}},
    {"HealingItselfOfWhatItHolds",
     [](Choice& c) {
         c.Cure(1, 2);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
         c.Add(3);
         c.Me().AddCondition(3);
     },
     {10, 4}},
    {"HealingAnyEnemyOfWhatAnotherHolds",
     [](Choice& c) {
         // Scope 3 may fall on any enemy of the troop, so it is enough that the other one holds
         // the condition.
         c.Cure(1, 3);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
         c.Other().AddCondition(3);
     },
     {10}},
    {"RevivingAnyEnemyAsksTheDeadToo",
     [](Choice& c) {
         c.Cure(1, 3).ConditionFlags.Bytes = {1, 0, 0};
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
         // The loss kills the other enemy. Scope 3 has to look at dead members as well, or a
         // reviving skill would find nobody to help.
         c.Other().LoseHP(1000, true);
     },
     {10}},
    {"HealingAllWhileNobodyHoldsIt",
     [](Choice& c) {
         // Scope 4 is the whole troop; with no member to cure the only pattern weighs 0 and
         // nothing is done.
         c.Cure(1, 4);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
     },
     {0}},
    {"ASkillOnTheHeroesIsNotFiltered",
     [](Choice& c) {
         // Scope 0 is a hero. The skill keeps its weight although nobody holds condition 3, since
         // the check for a useful cure covers only skills on the enemies' own side.
         c.Cure(1, 0);
         TZavMonsterActItem& p = c.Add(9);
         p.ActionKind = 1;
         p.SkillId = 1;
     },
     {10}},
};

class PatternChoice : public Choice, public ::testing::WithParamInterface<ChoiceCase> {};

// For each of 60 seeds, the draw below the weights' sum picks the pattern
// whose share of the sum holds it; with no weight nothing is drawn or done.
TEST_P(PatternChoice, DrawsByTheWeightsOfTheRatings) {
    const ChoiceCase& c = GetParam();
    c.Arrange(*this);
    int64_t sum = 0;
    for (const int64_t w : c.Weights)
        sum += w;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        RandSeed = seed;
        int32_t expected = -1;
        if (sum > 0) {
            // Works the draw out by hand from the same seed. With weights 10, 5 and 0 a draw of 12
            // passes the first share, leaves 2, and falls into the second, so SwitchOnId has to be
            // 2.
            int64_t r = Random(static_cast<int>(sum));
            for (expected = 0; r >= c.Weights[expected]; ++expected)
                r -= c.Weights[expected];
        }
        // Set back, so that ChooseAction gets the same number. This holds only while choosing the
        // pattern is its first draw.
        RandSeed = seed;
        Me().ChooseAction();
        if (expected < 0) {
            EXPECT_EQ(Me().Action->ActionKind, akNone);
            // An unchanged seed shows that no number was drawn.
            EXPECT_EQ(RandSeed, seed);
        } else {
            EXPECT_EQ(Me().Action->SwitchOnId, expected + 1) << "seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, PatternChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Choice, ThreeRatingsOf50And45And30ChooseTheFirstTwoTimesInThree) {
    for (int32_t rating : {50, 45, 30})
        Add(rating);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        Me().ChooseAction();
        ++counts[Me().Action->SwitchOnId - 1];
    }
    // The weights 10 and 5 give the first pattern 10 of 15, or 2000 of 3000. The spread of such a
    // count is about 26, so 90 leaves room for chance.
    EXPECT_NEAR(counts[0], 2000, 90);
    EXPECT_EQ(counts[2], 0);
}

struct ActionCase {
    const char* Name;
    // Gets the fixture and the chooser's only pattern, which the case then changes.
    void (*Arrange)(Choice&, TZavMonsterActItem&);
    uint8_t Kind, Basic, TargetKind;
    // Counts from 0 within the troop; it is 0 as well where the kind of target needs no index.
    int32_t TargetIndex;
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c) {
    return out << c.Name;
}

// The enemy choosing is the second of the troop (index 1); its one pattern
// is arranged by the case.
const ActionCase kActionCases[] = {
    {"ADefenceHasNoTarget", [](Choice&, TZavMonsterActItem& p) { p.BasicAction = baDefend; },
     akBasic, baDefend, tkNone, 0},
    {"ASelfDestructHitsEveryHero",
     [](Choice&, TZavMonsterActItem& p) { p.BasicAction = baSelfDestruct; }, akBasic,
     baSelfDestruct, tkAllHeroes, 0},
    {"ASkillOnAllHeroes",
     [](Choice& c, TZavMonsterActItem& p) {
         c.Cure(4, 1);
         p.ActionKind = 1;
         p.SkillId = 4;
     },
     akSkill, 0, tkAllHeroes, 0},
    {"ASkillOnItself",
     [](Choice& c, TZavMonsterActItem& p) {
         c.Cure(4, 2);
         p.ActionKind = 1;
         p.SkillId = 4;
         // Without a condition to cure the pattern would weigh nothing and no action would be
         // chosen.
         c.Other().AddCondition(3);
     },
     akSkill, 0, tkOneEnemy, 1},
    {"ASkillOnTheOneEnemyItWouldHelp",
     [](Choice& c, TZavMonsterActItem& p) {
         c.Cure(4, 3);
         p.ActionKind = 1;
         p.SkillId = 4;
         // Enemy 1 alone holds the condition, so the target can only be index 1 although scope 3
         // draws among the enemies it would help.
         c.Other().AddCondition(3);
     },
     akSkill, 0, tkOneEnemy, 1},
    {"ASkillOnAllEnemies",
     [](Choice& c, TZavMonsterActItem& p) {
         c.Cure(4, 4);
         p.ActionKind = 1;
         p.SkillId = 4;
         // The other enemy is the one that needs the cure, not the chooser, and that is enough for
         // a skill on all.
         c.Me().AddCondition(3);
     },
     akSkill, 0, tkAllEnemies, 0},
    {"ASkillOfAnotherTypeHasNoTarget",
     [](Choice& c, TZavMonsterActItem& p) {
         TZavSkillItem& skill = c.Cure(4, 0);
         skill.SkillType = 3; // a switch skill usable in the battle
         skill.UsableInBattle = 1;
         p.ActionKind = 1;
         p.SkillId = 4;
     },
     akSkill, 0, tkNone, 0},
    {"ATransform", [](Choice&, TZavMonsterActItem& p) { p.ActionKind = 2; }, akTransform, 0,
     tkNone, 0},
};

class ChosenAction : public Choice, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ChosenAction, NamesItsTarget) {
    const ActionCase& c = GetParam();
    TZavMonsterItem& monster = Monster(3);
    TZavMonsterActItem& pattern = Pattern(monster, 5);
    // Set for every case, but the action takes it over only when it is a transform.
    pattern.TransformTo = 2;
    pattern.SwitchOff = 1;
    pattern.SwitchOffId = 9;
    pattern.SwitchOnId = 8; // not turned on: its flag is clear
    // Replaces the troop that the constructor made, so that the chooser, monster 3, stands at
    // index 1. Target index 1 then tells the chooser from a default of 0.
    Troop(1, {1, 3});
    Fight(1);
    // Comes after Fight because the cases put conditions on the enemies that now stand in the
    // battle.
    c.Arrange(*this, pattern);
    Other().ChooseAction();
    const TZavgUnitActItem& action = *Other().Action;
    EXPECT_EQ(action.ActionKind, c.Kind);
    EXPECT_EQ(action.BasicActionType, c.Basic);
    EXPECT_EQ(action.TargetKind, c.TargetKind);
    EXPECT_EQ(action.TargetIndex, c.TargetIndex);
    EXPECT_EQ(action.SkillId, c.Kind == akSkill ? 4 : 0);
    EXPECT_EQ(action.TransformMonsterId, c.Kind == akTransform ? 2 : 0);
    EXPECT_EQ(action.SwitchOnId, 0);
    EXPECT_EQ(action.SwitchOffId, 9);
}

INSTANTIATE_TEST_SUITE_P(Enemies, ChosenAction, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Choice, AnEnemyThatCannotActDoesNothingAndOneThatAttacksAlliesHitsAnyEnemy) {
    Add(5);
    // Restriction 1 keeps the enemy from acting, although the pattern added above would be chosen
    // otherwise.
    Condition(4).Restriction = 1;
    Me().AddCondition(4);
    Me().ChooseAction();
    EXPECT_EQ(Me().Action->ActionKind, akNone);

    Me().RemoveCondition(4);
    // Restriction 3 makes it attack its own side, and the pattern is not asked.
    Condition(5).Restriction = 3;
    Me().AddCondition(5);
    std::set<int32_t> targets;
    // With two possible targets, 40 draws miss one of them with a chance of about 2 in 2 to the
    // 40th power.
    for (int i = 0; i < 40; ++i) {
        Me().ChooseAction();
        EXPECT_EQ(Me().Action->ActionKind, akBasic);
        EXPECT_EQ(Me().Action->BasicActionType, baAttack);
        EXPECT_EQ(Me().Action->TargetKind, tkOneEnemy);
        targets.insert(Me().Action->TargetIndex);
    }
    EXPECT_EQ(targets, (std::set<int32_t>{0, 1})); // itself included
}

// Heroes 1 to 3 of 100 HP in the party, each with HP as given (0 is dead)
// and full SP.
void PartyOf(Choice& c, std::initializer_list<int32_t> hps) {
    int32_t id = 1;
    for (const int32_t hp : hps) {
        c.Hero(id).SetCurve(0, 1, 100);
        TZavgPlayerItem& hero = ZavgPlayer->GetOrCreate(id);
        hero.Reset();
        // HP and SP are set after Reset, so that the values given here are the ones that stand.
        hero.HP = hp;
        hero.SP = hero.MaxSP();
        // Ids start at 1 and members at 0, so hero 2 is target index 1 in the tests below.
        ZavgPartyInfo->AddMember(id++);
    }
}

TEST_F(Choice, AForcedAttackFallsOnALivingHero) {
    PartyOf(*this, {0, 30, 0});
    Add(5).BasicAction = baDefend; // never taken while forced
    // Being charged forces a plain attack ahead of the patterns. Only the hero at index 1 lives,
    // so every draw has to end there.
    Me().Charged = 1;
    for (int i = 0; i < 20; ++i) {
        const TZavgUnitActItem& action = *(Me().ChooseAction(), Me().Action);
        EXPECT_EQ(action.ActionKind, akBasic);
        EXPECT_EQ(action.BasicActionType, baAttack);
        EXPECT_EQ(action.TargetKind, tkOneHero);
        EXPECT_EQ(action.TargetIndex, 1);
    }
    Me().Charged = 0;
    // Restriction 2 forces an attack on the heroes in the same way, now that the charge is gone.
    Condition(5).Restriction = 2;
    Me().AddCondition(5);
    Me().ChooseAction();
    EXPECT_EQ(Me().Action->TargetIndex, 1);

    // Nobody alive: no draw, the first member.
    ZavgPartyInfo->Member(1)->HP = 0;
    const uint32_t seed = RandSeed;
    Me().ChooseAction();
    EXPECT_EQ(Me().Action->TargetKind, tkOneHero);
    EXPECT_EQ(Me().Action->TargetIndex, 0);
    // The unchanged seed shows that choosing among no living heroes draws no number.
    EXPECT_EQ(RandSeed, seed);
}

TEST_F(Choice, AnAttackPatternTargetsALivingHero) {
    PartyOf(*this, {0, 0, 12});
    Add(5);
    Me().ChooseAction();
    EXPECT_EQ(Me().Action->TargetKind, tkOneHero);
    EXPECT_EQ(Me().Action->TargetIndex, 2);
}

TEST_F(Choice, ThePartysTurnLevelAndExhaustionConditions) {
    PartyOf(*this, {100, 100});
    // The monster has a single pattern, so an action is chosen exactly when that pattern's
    // condition holds.
    const auto holds = [this] {
        Me().ChooseAction();
        return Me().Action->ActionKind != akNone;
    };
    TZavMonsterActItem& p = Add(5);
    p.ConditionType = 2;
    std::string turns;
    // Each pair is period and first turn. A period of 0 holds on the first turn alone. Period 3
    // from turn 5 gives 5, 8 and 11, but not 2, which would fit the step and lies before the
    // start.
    for (const auto& [period, start] : {std::pair{0, 3}, {2, 1}, {3, 5}}) {
        p.ConditionA = period;
        p.ConditionB = start;
        for (int32_t turn = 0; turn <= 11; ++turn) {
            ZavgPartyInfo->TurnCounter = turn;
            if (holds()) turns += std::to_string(turn) + " ";
        }
        turns += "| ";
    }
    EXPECT_EQ(turns, "3 | 1 3 5 7 9 11 | 5 8 11 | ");

    p.ConditionType = 7; // the exhaustion: 0 for a fresh party
    // The range from 1 to 100 leaves out only 0, so the condition holds as soon as the party is
    // exhausted at all.
    p.ConditionA = 1;
    p.ConditionB = 100;
    EXPECT_FALSE(holds());
    ZavgPartyInfo->Member(0)->HP = 1;
    EXPECT_TRUE(holds());

    p.ConditionType = 6; // the average level
    p.ConditionA = 2;
    p.ConditionB = 3;
    EXPECT_FALSE(holds());
    ZavgPartyInfo->Member(0)->Level = 3;
    // Levels 3 and 2 average 2.5, which lies in the range from 2 to 3 whether it is rounded or
    // not.
    ZavgPartyInfo->Member(1)->Level = 2;
    EXPECT_TRUE(holds());
}

// ---------------------------------------------------------------- the battle animation

class EnemyAnimation : public Enemies {
protected:
    EnemyAnimation() {
        folder.WriteImage("Battle/Burst.png", AnimationImage());
        folder.dir.Write("Sound/Ring.wav", "RIFF");
        Monster(1);
        Troop(1, {1, 1});
        Fight(1);
        // Reading the list also empties it, so this drops what was played during the setup.
        session.SoundsPlayed();
    }
    // Animation 1 of `frames` frames with a ringing timing at frame 2 that
    // flashes the target with level 12.
    TZavAnimationItem& Burst(int32_t frames) {
        TZavAnimationItem& animation = Animation(animations, 1, "Burst", frames);
        // The arguments are the frame, what flashes (1 the target, 2 the screen), the level and
        // the sound.
        AddTiming(animation, 2, 1, 12, "Ring");
        return animation;
    }
    // The updates while it runs.
    int RunningUpdates() {
        int updates = 0;
        // The limit of 1000 turns an animation that never ends into a failed count instead of a
        // test that hangs.
        while (enemies.AnimationRunning && updates < 1000) {
            enemies.Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(EnemyAnimation, AnEnemysAttackIsItsSoundAndATwentyFrameHold) {
    // Number 0 is no animation record but the plain attack.
    enemies.PlayAnimation(0, TZavgMonster::kPartySide);
    enemies.Update();
    EXPECT_EQ(session.SoundsPlayed(), std::vector<std::string>{"Attack"});
    // With the update above this makes the 20 frames.
    EXPECT_EQ(RunningUpdates(), 19);
    EXPECT_EQ(enemies.AnimationCounter, 20);
    EXPECT_TRUE(session.SoundsPlayed().empty());
}

TEST_F(EnemyAnimation, OnAnEnemyItRunsTwoUpdatesAFrameFlashingItAndSoundingOnce) {
    Burst(3);
    enemies.PlayAnimation(1, 1);
    std::vector<int> flashes;
    std::vector<std::string> sounds;
    // An update raises the counter by one, and half of it, rounded down, is the frame. Counter 6
    // gives frame 3, which a three-frame animation does not have, so it ends there.
    while (enemies.AnimationRunning) {
        enemies.Update();
        flashes.push_back(static_cast<int>(Enemy(1).FlashLevel));
        for (const std::string& s : session.SoundsPlayed())
            sounds.push_back(s + "@" + std::to_string(enemies.AnimationCounter));
    }
    // Counters 1 to 5 play frames 0, 1, 1, 2, 2 with the flash of their frame
    // for that update alone; the sixth update ends it.
    EXPECT_EQ(flashes, (std::vector<int>{0, 14, 14, 12, 12, 0}));
    // The sound comes at counter 3 only, though frame 1 lasts for counters 2 and 3.
    EXPECT_EQ(sounds, std::vector<std::string>{"Ring@3"});
    EXPECT_EQ(enemies.AnimationCounter, 6);
    EXPECT_EQ(Enemy(0).FlashLevel, 0);
    // Animation 2 has no record; the error comes from the start call and not from a later update.
    EXPECT_EQ(Raised([&] { enemies.PlayAnimation(2, 0); }), "Invalid Name Of Battle Animation");
}

TEST_F(EnemyAnimation, OnEveryEnemyEachFlashes) {
    Burst(3);
    enemies.PlayAnimation(1, TZavgMonster::kAllEnemies);
    enemies.Update();
    // The second update reaches frame 1, the first one with a flash.
    enemies.Update();
    EXPECT_EQ(Enemy(0).FlashLevel, 14);
    EXPECT_EQ(Enemy(1).FlashLevel, 14);
}

TEST_F(EnemyAnimation, OnThePartySideItLastsOnlyForItsTimingsAndCastsNoFlash) {
    // On an enemy 12 frames would take 24 updates. On the party side the last timing, at frame 4,
    // sets the end: 2 * 4 = 8.
    TZavAnimationItem& animation = Burst(12);
    AddTiming(animation, 4, 2, 31); // a screen flash, switched off on the party side
    enemies.PlayAnimation(1, TZavgMonster::kPartySide);
    EXPECT_EQ(RunningUpdates(), 8); // twice the last timing's frame
    EXPECT_EQ(ZavgScreen->FlashLevel, 0);
    EXPECT_EQ(Enemy(0).FlashLevel, 0);
    EXPECT_EQ(session.SoundsPlayed(), std::vector<std::string>{"Ring"});

    animation.Timings.Clear();
    enemies.PlayAnimation(1, TZavgMonster::kPartySide);
    // Without timings there is nothing to wait for, and the first update ends the animation.
    EXPECT_EQ(RunningUpdates(), 1);
}

// Three enemies under a flame-like burst on each of them, in the frame in
// which its target flash turns them red.
TEST_F(EnemyAnimation, ATroopUnderAnAnimationOnEveryEnemy) {
    Monster(2, "Bat");
    Troop(1, {1, 2, 1});
    // Builds the battle again, since the constructor's fight had only two enemies.
    Fight(1);
    Enemy(1).BattleY = 70;
    TZavAnimationItem& animation = Animation(animations, 1, "Burst", 3);
    animation.Position = 2;
    TZavAnimationTimingItem& timing = AddTiming(animation, 2, 1, 24);
    timing.FlashGreen = 8;
    timing.FlashBlue = 4;
    for (int32_t frame = 1; frame <= 3; ++frame) {
        TZavAnimationCellItem& cell = AddCell(animation, frame, frame - 1, 0, -44);
        // The zooms are 40, 50 and 60, so the image also shows which frame was drawn.
        cell.Zoom = 30 + 10 * frame;
        cell.Transparency = 30;
    }
    enemies.PlayAnimation(1, TZavgMonster::kAllEnemies);
    // Three updates bring the counter to 3 and so frame 3 / 2 = 1, the second one: it has zoom 50
    // and carries the timing set above.
    for (int i = 0; i < 3; ++i)
        enemies.Update();

    TOrvaneSheet landscape;
    effects_art::LoadSheet(landscape, effects_art::Landscape());
    board.Draw(0, 0, landscape, landscape.BoundsRect());
    enemies.Draw(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "EnemiesUnderAnAnimation"));
}

struct PlacementCase {
    const char* Name;
    uint8_t Scope, Position;
    // An enemy's index, or one of the constants for every enemy or the party side.
    int32_t Target;
    std::vector<TPoint> Centres; // where the 10 by 10 cell lands
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.Name;
}

// Enemies 0 and 1 stand at (60, 100) and (140, 100), 40 high; the screen
// shakes 3 pixels right, which animations do not follow.
const PlacementCase kPlacementCases[] = {
    {"OnTheTargetsTop", 0, 0, 1, {{140, 80}}},
    {"OnTheTargetsMiddle", 0, 1, 1, {{140, 100}}},
    {"OnTheTargetsBottom", 0, 2, 1, {{140, 120}}},
    {"OnEveryEnemy", 0, 1, TZavgMonster::kAllEnemies, {{60, 100}, {140, 100}}},
    {"OnThePartySideNothing", 0, 1, TZavgMonster::kPartySide, {}},
    {"TheWholeScreenAtItsUpperCentre", 1, 0, 0, {{160, 80}}},
    {"AnyOtherScopeNothing", 2, 0, 0, {}},
};

class EnemyAnimationPlacement : public EnemyAnimation,
                           public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(EnemyAnimationPlacement, FollowsTheScopeAndPositionWithoutTheShake) {
    const PlacementCase& c = GetParam();
    Enemy(1).BattleX = 140;
    for (int32_t i : {0, 1})
        Enemy(i).Blink(5); // hidden this frame: only the animation is drawn
    TZavAnimationItem& animation = Animation(animations, 1, "Burst", 2);
    animation.Scope = c.Scope;
    animation.Position = c.Position;
    AddCell(animation, 1, 5, 0, 0).Zoom = 10;
    ZavgScreen->ShakeOffsetX = 3;
    enemies.PlayAnimation(1, c.Target);
    // Drawn without an update, so the first frame, the one with the cell, is on the board.
    enemies.Draw(board);
    int inked = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            inked += board.RowPointer(y)[x] != 0;
    // Each cell covers 10 * 10 = 100 pixels, so the total finds extra, missing or overlapping
    // copies.
    EXPECT_EQ(inked, 100 * static_cast<int>(c.Centres.size()));
    for (const TPoint& centre : c.Centres) {
        // The cell runs from 5 pixels before its centre to 4 behind it. If it followed the shake
        // of 3 to the right, its left edge would be at -2 and this corner would stay empty.
        EXPECT_NE(board.RowPointer(centre.Y - 5)[centre.X - 5], 0) << centre.X << "," << centre.Y;
        EXPECT_NE(board.RowPointer(centre.Y + 4)[centre.X + 4], 0) << centre.X << "," << centre.Y;
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyAnimationPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
