/*
 * Runs the event commands that change heroes, equipment and vehicle graphics straight through
 * their handlers, then checks the player, party and system state they leave behind. The fixture
 * fills a small database, puts two of its three heroes in the party and links a recorder that
 * stands in for the scene. A test sets variables or hero fields, hands Run a code with its
 * parameters, and reads the same global objects the handler wrote to. Two parameter tables cover
 * whom a command changes and what it does to one hero; the remaining tests need several commands
 * in a row, because later results build on earlier ones.
 */
#include "ZGD_HeroCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "TestSupport.h"
#include "FighterDatabase.h"
#include "SceneLinkDouble.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZD_System.h"

using namespace testing_support;

namespace {

// The message pool as the level-ups fill it.
class PoolRecorder : public SceneLinkDouble {
public:
    void PoolAdd(const std::string& line) override { lines.push_back(line); }
    // Counted rather than flagged, so that a test can tell one check per command from one per
    // hero.
    void AllDeadCheck() override { ++deadChecks; }
    std::vector<std::string> lines;
    int deadChecks = 0;
};

// Heroes 1 to 3 at the database's defaults (level 1), 1 and 2 in the party; skills 1 to 9,
// weapons 1 (one-handed) and 2 (two-handed), a shield 3 and a potion 4.
class HeroCommands : public FighterDatabase {
protected:
    HeroCommands() {
        for (int32_t id = 1; id <= 3; ++id)
            Hero(id).Name = "Hero" + std::to_string(id);
        for (int32_t id = 1; id <= 9; ++id)
            Skill(id).Name = "Skill" + std::to_string(id);
        // Each pair is an item id and its type: 1 and 2 are weapons, 3 a shield, and 4 has type 6,
        // which the equipment command refuses.
        for (const auto& [id, type] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 6}}) {
            Item(id).Name = "Item" + std::to_string(id);
            Item(id).ItemType = static_cast<uint8_t>(type);
        }
        Item(2).TwoHanded = 1;
        ZavgPlayer->Reset();
        party.AddMember(1);
        party.AddMember(2);
        // The scene link is a plain pointer to a member of this fixture. The destructor's body
        // runs before the members are destroyed, so the link is cleared while the recorder still
        // exists.
        SetSceneLink(&pool);
    }
    ~HeroCommands() override { SetSceneLink(nullptr); }

    // Looks the handler up in the real command table and calls it directly, with no interpreter
    // loop around it. The parameter count is set before the values are written by index. ASSERT_NE
    // needs a function returning void and leaves only Run on failure, so the test that called it
    // goes on.
    void Run(int32_t code, std::vector<int32_t> params, const std::string& text = "") {
        TZavEventScriptLine line;
        line.Code = code;
        line.Text = text;
        line.SetParamCount(static_cast<int32_t>(params.size()));
        for (size_t i = 0; i < params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), params[i]);
        const TZavgCommandHandler handler = EventCommandTable().Find(code);
        ASSERT_NE(handler, nullptr) << code;
        handler(scripter, frame, line);
    }
    TZavgPlayerItem& Player(int32_t id) { return ZavgPlayer->ById(id); }
    // Works backwards from the wanted totals: the bonus is the difference from the hero's base
    // value, so tests need not know the base. A base of 30 with a wanted 50 would give a bonus of
    // 20. Bonus 3 belongs to defense and 4 to spirit.
    static void SetDefenseAndSpirit(TZavgPlayerItem& hero, int32_t defense, int32_t spirit) {
        hero.StatBonus[3] = defense - hero.BaseDefense();
        hero.StatBonus[4] = spirit - hero.BaseSpirit();
    }

    TZavgPartyInfo& party = *ZavgPartyInfo;
    PoolRecorder pool;
    TZavgScripter scripter;
    TZavgScriptData frame{1};
};

// ---------------------------------------------------------------- whom the commands change

struct TargetCase {
    const char* name;
    int32_t members; // heroes 1.. in the party
    // How the target is chosen: 0 takes the party, 1 takes p1 as a hero id, and other values take
    // p1 as the id of a variable holding the hero id.
    int32_t p0;
    int32_t p1;
    std::vector<int32_t> bonuses; // the attack bonus of heroes 1 to 3 afterwards
};

class Targets : public HeroCommands, public ::testing::WithParamInterface<TargetCase> {};

// Trims the party from the back, so a case with 0 members removes hero 2 and then hero 1. Variable
// 7 names hero 3, who is never a member; a bonus on him proves that the variable was read.
TEST_P(Targets, TheWholePartyOneHeroOrTheHeroOfAVariable) {
    const TargetCase& c = GetParam();
    for (int32_t id = 2; id > c.members; --id)
        party.RemoveMember(id);
    system.SetVariable(7, 3);
    // After the two target parameters come raise (0), stat 2, operand by value (0) and the amount
    // 5.
    Run(ecChangeParameter, {c.p0, c.p1, 0, 2, 0, 5});
    EXPECT_EQ((std::vector<int32_t>{Player(1).StatBonus[2], Player(2).StatBonus[2],
                                    Player(3).StatBonus[2]}),
              c.bonuses);
}

// The last case names hero 3 by id, just as the third does, but with nobody in the party he gets
// no bonus. Choice 9 with variable 7 behaves like choice 2.
INSTANTIATE_TEST_SUITE_P(Table, Targets,
                         ::testing::Values(TargetCase{"EveryMember", 2, 0, 0, {5, 5, 0}},
                                           TargetCase{"OneHero", 2, 1, 2, {0, 5, 0}},
                                           TargetCase{"AHeroOutsideTheParty", 2, 1, 3, {0, 0, 5}},
                                           TargetCase{"TheHeroOfAVariable", 2, 2, 7, {0, 0, 5}},
                                           TargetCase{"AnyOtherChoiceReadsAVariable", 1, 9, 7,
                                                      {0, 0, 5}},
                                           TargetCase{"AnEmptyPartyChangesNobody", 0, 1, 3,
                                                      {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The message matters here, not just the throw, so the exception is caught by hand. FAIL ends the
// test if the command returns normally.
TEST_F(HeroCommands, AHeroTheDatabaseLacksIsInvalid) {
    try {
        Run(ecFullHeal, {1, 4});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Hero");
    }
}

// ---------------------------------------------------------------- each command on hero 1

struct EffectCase {
    const char* name;
    int32_t code;
    std::vector<int32_t> params; // from p2 on; hero 1 is the target
    // May be left empty, which keeps the hero as the fixture made it. The test asks before
    // calling, since calling an empty std::function throws.
    std::function<void(TZavgPlayerItem&)> before;
    std::function<void(const TZavgPlayerItem&)> check;
};

class Effects : public HeroCommands, public ::testing::WithParamInterface<EffectCase> {};

// Puts the target 1, 1 in front of the case's parameters. Variables 5 and 6 hold 40 and 3 for the
// cases with a variable operand: {0, 1, 5} adds 40, while {0, 0, 5} would add 5.
TEST_P(Effects, ChangeTheHero) {
    const EffectCase& c = GetParam();
    TZavgPlayerItem& hero = Player(1);
    system.SetVariable(5, 40);
    system.SetVariable(6, 3);
    if (c.before) c.before(hero);
    std::vector<int32_t> params{1, 1};
    params.insert(params.end(), c.params.begin(), c.params.end());
    Run(c.code, params);
    c.check(hero);
}

const auto kHurt = [](TZavgPlayerItem& hero) { hero.HP = 5; };

INSTANTIATE_TEST_SUITE_P(
    Table, Effects,
    ::testing::Values(
        EffectCase{"ExpAddedByValue", ecChangeExp, {0, 0, 30}, {},
                   [](const auto& h) {
                       EXPECT_EQ(h.Exp, 30);
                       EXPECT_EQ(h.Level, 2);
                   }},
        EffectCase{"ExpAddedByVariable", ecChangeExp, {0, 1, 5}, {},
                   [](const auto& h) { EXPECT_EQ(h.Exp, 40); }},
        EffectCase{"ExpOfAnyOtherOperandModeIsNone", ecChangeExp, {0, 2, 5}, {},
                   [](const auto& h) { EXPECT_EQ(h.Exp, 0); }},
        EffectCase{"ExpRemoved", ecChangeExp, {1, 0, 50},
                   [](auto& h) { h.GainExp(84, false); },
                   [](const auto& h) {
                       // 84 from the setup less 50 leaves 34. That is still enough for level 2,
                       // which the first case reaches with 30.
                       EXPECT_EQ(h.Exp, 34);
                       EXPECT_EQ(h.Level, 2);
                   }},
        EffectCase{"ExpOfAnyOtherWayIsNothing", ecChangeExp, {2, 0, 50}, {},
                   [](const auto& h) { EXPECT_EQ(h.Exp, 0); }},
        EffectCase{"LevelsUpByVariable", ecChangeLevel, {0, 1, 6}, {},
                   [](const auto& h) {
                       // Variable 6 holds 3, so level 1 becomes 4. Experience is lifted along with
                       // the level, from 0 to 172, so the two stay in step.
                       EXPECT_EQ(h.Level, 4);
                       EXPECT_EQ(h.Exp, 172);
                   }},
        EffectCase{"LevelsDown", ecChangeLevel, {1, 0, 2},
                   [](auto& h) { h.LevelUp(3, false); },
                   [](const auto& h) { EXPECT_EQ(h.Level, 2); }},
        EffectCase{"ParameterRaisedByVariable", ecChangeParameter, {0, 0, 1, 5}, {},
                   [](const auto& h) { EXPECT_EQ(h.StatBonus[0], 40); }},
        EffectCase{"ParameterLowered", ecChangeParameter, {1, 5, 0, 7}, {},
                   [](const auto& h) { EXPECT_EQ(h.StatBonus[5], -7); }},
        EffectCase{"BonusesStayWithinTheirLimits", ecChangeParameter, {0, 3, 0, 5000}, {},
                   [](const auto& h) { EXPECT_EQ(h.StatBonus[3], 999); }},
        EffectCase{"SkillLearntByValue", ecChangeSkills, {0, 0, 4}, {},
                   [](const auto& h) { EXPECT_TRUE(h.KnowsSkill(4)); }},
        EffectCase{"SkillForgottenByVariable", ecChangeSkills, {1, 1, 6},
                   [](auto& h) { h.LearnSkill(3); },
                   [](const auto& h) {
                       // The operand is the skill's id: variable 6 holds 3, so skill 3 is the one
                       // forgotten.
                       EXPECT_FALSE(h.KnowsSkill(3));
                       EXPECT_EQ(h.SkillCount(), 0);
                   }},
        EffectCase{"HPRecovered", ecChangeHP, {0, 0, 3}, kHurt,
                   [](const auto& h) { EXPECT_EQ(h.HP, 8); }},
        EffectCase{"HPRecoversNoDeadHero", ecChangeHP, {0, 0, 30},
                   [](auto& h) { h.AddCondition(DeathCondition); },
                   [](const auto& h) { EXPECT_EQ(h.HP, 0); }},
        EffectCase{"HPDamageLeaves1HP", ecChangeHP, {1, 0, 9999, 0}, {},
                   [](const auto& h) {
                       // The last parameter says whether damage may kill. With 0 even 9999 damage
                       // stops at 1 HP and the death condition is not set.
                       EXPECT_EQ(h.HP, 1);
                       EXPECT_EQ(h.GetConditionTurns(DeathCondition), 0);
                   }},
        EffectCase{"HPDamageThatMayKill", ecChangeHP, {1, 1, 5, 1}, {},
                   [](const auto& h) {
                       // Variable 5 gives 40 damage, enough to bring a level 1 hero down from full
                       // HP. Reaching 0 also sets the death condition.
                       EXPECT_EQ(h.HP, 0);
                       EXPECT_EQ(h.GetConditionTurns(DeathCondition), 1);
                   }},
        EffectCase{"SPReduced", ecChangeSP, {1, 0, 4}, {},
                   [](const auto& h) { EXPECT_EQ(h.SP, h.MaxSP() - 4); }},
        EffectCase{"SPRecoveredByVariable", ecChangeSP, {0, 1, 6},
                   [](auto& h) { h.SP = 0; }, [](const auto& h) { EXPECT_EQ(h.SP, 3); }},
        EffectCase{"ConditionInflicted", ecChangeCondition, {0, 3}, {},
                   [](const auto& h) { EXPECT_EQ(h.GetConditionTurns(3), 1); }},
        EffectCase{"ConditionCured", ecChangeCondition, {1, 3},
                   [](auto& h) { h.AddCondition(3); },
                   [](const auto& h) { EXPECT_EQ(h.GetConditionTurns(3), 0); }},
        EffectCase{"DeathCuredLeaves1HP", ecChangeCondition, {1, 1},
                   [](auto& h) { h.AddCondition(DeathCondition); },
                   [](const auto& h) { EXPECT_EQ(h.HP, 1); }},
        EffectCase{"FullHeal", ecFullHeal, {},
                   [](auto& h) {
                       // Spoils HP, SP and conditions together, including a condition besides
                       // death, so a heal that misses one of them shows.
                       h.HP = 1;
                       h.SP = 0;
                       h.AddCondition(DeathCondition);
                       h.AddCondition(4);
                   },
                   [](const auto& h) {
                       EXPECT_EQ(h.HP, h.MaxHP());
                       EXPECT_EQ(h.SP, h.MaxSP());
                       EXPECT_EQ(h.TopCondition(), 0);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The check comes once for a command, not once for a hero: the first command hits two members and
// adds 1. Healing a hero outside the party and changing an empty party add 1 each, which makes 3.
TEST_F(HeroCommands, InTheFieldEveryHeroChangeEndsWithTheAllDeadCheck) {
    SetScene(snField);
    Run(ecChangeHP, {0, 0, 1, 0, 9999, 1});
    Run(ecFullHeal, {1, 3}); // a hero outside the party too
    party.RemoveMember(1);
    party.RemoveMember(2);
    Run(ecChangeSP, {0, 0, 0, 0, 5}); // and an empty party
    EXPECT_EQ(pool.deadChecks, 3);
    SetScene(snBattle);
    // The same damage command as at the start, now with battle as the scene: the count must stay
    // at 3.
    Run(ecChangeHP, {0, 0, 1, 0, 9999, 1});
    Run(ecChangeHeroName, {1}, "Al");
    EXPECT_EQ(pool.deadChecks, 3);
}

// The last parameter asks for the lines. The first command takes hero 1 to level 2 silently, so
// the second reports level 3.
TEST_F(HeroCommands, TheLevelUpLinesArePooledOnlyWhenAsked) {
    Run(ecChangeExp, {1, 1, 0, 0, 30, 0});
    EXPECT_TRUE(pool.lines.empty());
    Run(ecChangeLevel, {1, 1, 0, 0, 1, 1});
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow;
    // unsplit, the 3 would become part of the escape. An empty line closes the message.
    EXPECT_EQ(pool.lines, (std::vector<std::string>{"Hero1, Level\x01" "3\x01 reached.", ""}));
}

// ---------------------------------------------------------------- equipment

TEST_F(HeroCommands, EquippingTakesTheItemsSlotAndASecondWeaponTheFreeHand) {
    // Lets hero 2 hold a weapon in each hand, which is what sends the second copy of item 1 to
    // slot 1 instead of replacing the first.
    Hero(2).TwoWeapons = 1;
    party.AddItems(1, 3);
    party.AddItems(2, 1);
    Run(ecChangeEquipment, {1, 2, 0, 0, 1});
    Run(ecChangeEquipment, {1, 2, 0, 0, 1});
    EXPECT_EQ(Player(2).EquipmentSlots, (std::array<uint16_t, 5>{1, 1, 0, 0, 0}));
    EXPECT_EQ(party.ItemQuantity(1), 1);

    // The hands are full: another weapon replaces the first.
    system.SetVariable(3, 2);
    Run(ecChangeEquipment, {1, 2, 0, 1, 3});
    // The two-handed weapon empties both hands. Both copies of item 1 go back to the party, so its
    // stock rises from 1 to 3.
    EXPECT_EQ(Player(2).EquipmentSlots, (std::array<uint16_t, 5>{2, 0, 0, 0, 0}));
    EXPECT_EQ(party.ItemQuantity(1), 3);

    // A two-handed first weapon keeps the second one out of the free hand.
    Run(ecChangeEquipment, {1, 2, 0, 0, 1});
    EXPECT_EQ(Player(2).EquipmentSlots, (std::array<uint16_t, 5>{1, 0, 0, 0, 0}));

    // A hero with one weapon takes a shield into the second slot.
    Run(ecChangeEquipment, {1, 1, 0, 0, 3});
    // The party owned no shield at this point, yet the hero wears it: the command does not depend
    // on the stock.
    EXPECT_EQ(Player(1).EquipmentAt(1), 3);
}

// The two failures differ: item 4 exists but has an unfit type, so nothing happens, while item 9
// is not in the database and raises an error.
TEST_F(HeroCommands, ANonEquipmentItemIsRefusedAndAMissingOneIsInvalid) {
    Run(ecChangeEquipment, {1, 1, 0, 0, 4});
    EXPECT_EQ(Player(1).EquipmentSlots, (std::array<uint16_t, 5>{}));
    try {
        Run(ecChangeEquipment, {1, 1, 0, 0, 9});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Item");
    }
}

// With p2 at 1 the command unequips; p3 is then a slot counted from 0, or 5 for all slots. Writing
// EquipmentSlots directly leaves the party's stock alone, so the quantities count only what the
// commands gave back.
TEST_F(HeroCommands, UnequippingOneSlotOrAllFive) {
    Player(1).EquipmentSlots = {1, 3, 0, 0, 0};
    Run(ecChangeEquipment, {1, 1, 1, 1});
    EXPECT_EQ(Player(1).EquipmentSlots, (std::array<uint16_t, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(party.ItemQuantity(3), 1);
    Player(1).EquipmentSlots = {1, 3, 0, 0, 0};
    Player(2).EquipmentSlots = {2, 0, 0, 0, 0};
    Run(ecChangeEquipment, {0, 0, 1, 5});
    EXPECT_EQ(Player(1).EquipmentSlots, (std::array<uint16_t, 5>{}));
    EXPECT_EQ(Player(2).EquipmentSlots, (std::array<uint16_t, 5>{}));
    EXPECT_EQ(party.ItemQuantity(1), 1);
    EXPECT_EQ(party.ItemQuantity(2), 1);
    EXPECT_EQ(party.ItemQuantity(3), 2); // one from each unequip
}

// ---------------------------------------------------------------- formula damage

TEST_F(HeroCommands, FormulaDamageWeighsDefenseAndSpiritAndMayKill) {
    TZavgPlayerItem& hero = Player(1);
    SetDefenseAndSpirit(hero, 50, 80);
    // Bonus 0 raises the maximum HP. Without it the 78 damage would kill a level 1 hero and the
    // subtraction could not be checked.
    hero.StatBonus[0] = 500;
    hero.HP = hero.MaxHP();
    const int32_t full = hero.HP;
    Run(ecFormulaDamage, {1, 1, 100, 100, 100, 0, 1, 9});
    // Defense 50 and spirit 80, both weighted 100, together take 22 off the 100, and the variance
    // of 0 keeps the result exact.
    EXPECT_EQ(system.GetVariable(9), 78);
    EXPECT_EQ(hero.HP, full - 78);

    // Defense and spirit beyond the base: no damage, not below 0.
    Run(ecFormulaDamage, {1, 1, 10, 400, 400, 0, 256, 9}); // p6's low byte is 0: not stored
    // 78 is left over from the first command. A stored result would have put 0 here.
    EXPECT_EQ(system.GetVariable(9), 78);
    EXPECT_EQ(hero.HP, full - 78);

    Run(ecFormulaDamage, {1, 1, 9999, 0, 0, 0, 0, 0});
    EXPECT_EQ(hero.HP, 0);
    EXPECT_EQ(hero.GetConditionTurns(DeathCondition), 1);
}

// One run shows a single value of the range, so 400 runs collect its ends. With variance 5 the
// results around 78 span 39, five tenths of it: from 59 to 98.
TEST_F(HeroCommands, FormulaDamageVariesByTenthsAroundTheValue) {
    TZavgPlayerItem& hero = Player(1);
    SetDefenseAndSpirit(hero, 50, 80);
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    for (int i = 0; i < 400; ++i) {
        Run(ecFormulaDamage, {1, 1, 100, 100, 100, 5, 1, 9});
        lowest = std::min(lowest, system.GetVariable(9));
        highest = std::max(highest, system.GetVariable(9));
        hero.HP = hero.MaxHP();
    }
    EXPECT_EQ(lowest, 59);
    EXPECT_EQ(highest, 98);
}

// ---------------------------------------------------------------- names, graphics and faces

TEST_F(HeroCommands, NamesTitlesAndGraphicsOfOneHero) {
    Run(ecChangeHeroName, {3}, "Zed");
    Run(ecChangeHeroTitle, {3}, "Sage");
    // After the hero's id come the graphic's index 4 and a transparency flag; the flag 1 is read
    // back as transparency 3.
    Run(ecChangeHeroCharSet, {3, 4, 1}, "People");
    EXPECT_EQ(Player(3).Name(), "Zed");
    EXPECT_EQ(Player(3).Title(), "Sage");
    EXPECT_EQ(Player(3).CharSetName(), "People");
    EXPECT_EQ(Player(3).CharSetIndex(), 4);
    EXPECT_EQ(Player(3).CharSetTransparency(), 3);
    Run(ecChangeHeroName, {3}, "Hero3"); // the database's name again
    // A name equal to the database's is not kept as text: the override holds the marker \x01
    // instead.
    EXPECT_EQ(Player(3).NameOverride, "\x01");
    EXPECT_THROW(Run(ecChangeHeroName, {0}, "Nobody"), Exception);
}

TEST_F(HeroCommands, AVehicleTakesAGraphicOfItsOwnAndTheDatabasesAgainClearsIt) {
    TempDir game;
    GameFolder = game.Path().string() + "/";
    TBitmap image;
    // The graphic must be a real file of character set size, because the command loads it. The PNG
    // is written into a temporary game folder.
    image.SetSize(288, 256, 8);
    image.Palette.assign(2, {});
    std::string png;
    WritePng(image, png);
    game.Write("CharSet/Ships.png", png);
    Run(ecChangeVehicleGraphic, {1, 3}, "Ships");
    EXPECT_EQ(ZavgShip->CharSetName, "Ships");
    EXPECT_EQ(ZavgShip->CharSetIndex, 3);
    // Giving the ship the very graphic its database record names leaves the override empty,
    // instead of storing the same name twice.
    Run(ecChangeVehicleGraphic, {1, DbSystem->ShipGraphicIndex}, DbSystem->ShipGraphicName);
    EXPECT_EQ(ZavgShip->GraphicOverrideName, "");
    Run(ecChangeVehicleGraphic, {3, 5}, "Ships"); // no such vehicle
    for (const TZavgShip* vehicle : {&*ZavgBoat, &*ZavgAirship})
        EXPECT_EQ(vehicle->GraphicOverrideName, "");
    // GameFolder is global, so it is emptied before the temporary folder goes away.
    GameFolder.clear();
}

TEST_F(HeroCommands, AFaceIsLoadedAgainOnlyForTheMembersItShows) {
    // The face file does not exist: loading it is what fails.
    EXPECT_NO_THROW(Run(ecChangeHeroFace, {3, 2}, "Faces"));
    EXPECT_EQ(Player(3).FaceName(), "Faces");
    EXPECT_EQ(Player(3).FaceIndex(), 2);
    // Hero 2 is a member, so his new face is loaded at once and the missing file raises an error.
    // Hero 3, outside the party, only had the name and index stored.
    EXPECT_THROW(Run(ecChangeHeroFace, {2, 1}, "Faces"), Exception);
}

} // namespace
