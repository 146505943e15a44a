/*
 * Carries out event commands on heroes and vehicles, as functions that RegisterHeroCommands puts
 * into the command table by command code. The commands with a target choice pass through
 * ForEachTargetHero, which picks the heroes from parameters 0 and 1 and gives each one to a small
 * handler that reads its own parameters from 2 on. The Cmd functions take a hero id or vehicle
 * kind straight from parameter 0. Nothing is stored here: changes go to the global party, hero and
 * vehicle objects, and what is derived from them, such as the party graphic or a face sheet, is
 * refreshed after the change.
 */
#include "ZGD_HeroCommands.h"

#include <algorithm>
#include <climits>

#include "RunTime.h"
#include "ZD_Item.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;

// The effect of one of the commands 10410 to 10500 on one hero.
using HeroHandler = void (*)(TZavgPlayerItem& hero, const Line& line);

// The operand is a pair: a mode at modeParam and a value right after it. Handlers with a selector
// in parameter 3 must therefore start the pair at 4.
int32_t Amount(const Line& line, int32_t modeParam) {
    return ValueOperand(line.Param(modeParam), line.Param(modeParam + 1));
}

// Damage is worked out in 64 bits and limited here instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// p0 0: every member in party order; 1: hero p1; else the hero whose id is in
// variable p1. A named hero is changed once, and only while the party has a
// member; one outside the party may be.
template <HeroHandler Handler>
void ForEachTargetHero(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const int32_t choice = line.Param(0);
    for (int32_t i = 0; i < party.MemberCount(); ++i) {
        if (choice == 0) {
            Handler(*party.Member(i), line);
            continue;
        }
        // The variable holds a hero id, not a position in the party, and is read when the command
        // runs.
        const int32_t id = choice == 1 ? line.Param(1) : ZavgSystem->GetVariable(line.Param(1));
        Handler(ZavgPlayer->ById(id), line);
        break;
    }
    // In the field the game is over when no member is left alive.
    if (ZavgSystem->SceneRequest == snField) SceneLink().AllDeadCheck();
}

// Parameter 2 chooses the direction: 0 gains, 1 loses, and another value changes nothing.
// Parameter 5 is passed on for a gain only. The level, HP and SP handlers follow the same scheme.
void ChangeExp(TZavgPlayerItem& hero, const Line& line) {
    const int32_t n = Amount(line, 3);
    if (line.Param(2) == 0) hero.GainExp(n, line.Param(5) != 0);
    if (line.Param(2) == 1) hero.LoseExp(n);
}

void ChangeLevel(TZavgPlayerItem& hero, const Line& line) {
    const int32_t n = Amount(line, 3);
    if (line.Param(2) == 0) hero.LevelUp(n, line.Param(5) != 0);
    if (line.Param(2) == 1) hero.LevelDown(n);
}

// Parameter 3 names the bonus to change, so the amount pair moves to parameters 4 and 5.
void ChangeParameter(TZavgPlayerItem& hero, const Line& line) {
    const int32_t n = Amount(line, 4);
    if (line.Param(2) == 0) hero.ChangeBonus(line.Param(3), n);
    if (line.Param(2) == 1) hero.LowerBonus(line.Param(3), n);
}

// The operand is a skill id here, not a quantity.
void ChangeSkills(TZavgPlayerItem& hero, const Line& line) {
    const int32_t skill = Amount(line, 3);
    if (line.Param(2) == 0) hero.LearnSkill(skill);
    if (line.Param(2) == 1) hero.ForgetSkill(skill);
}

// When putting on, parameters 3 and 4 are the operand pair for the item id; when taking off,
// parameter 3 is the slot itself.
void ChangeEquipment(TZavgPlayerItem& hero, const Line& line) {
    constexpr int32_t kAllSlots = 5;
    if (line.Param(2) == 0) {
        const int32_t itemId = Amount(line, 3);
        const TZavItemItem& item = DbItem->ById(itemId);
        int32_t slot = item.EquipSlot();
        // A second one-handed weapon goes to the free second hand.
        const int32_t first = hero.EquipmentAt(TZavgPlayerItem::kWeaponSlot);
        // The test for a filled weapon slot comes before the lookup of the held weapon, so id 0 is
        // not looked up. If the second hand is taken or either weapon is two-handed, the item
        // keeps its own slot.
        if (item.IsWeapon() && hero.TwoWeapons() && first != 0 &&
            hero.EquipmentAt(TZavgPlayerItem::kShieldSlot) == 0 && !item.IsTwoHandedWeapon() &&
            !DbItem->ById(first).IsTwoHandedWeapon())
            slot = TZavgPlayerItem::kShieldSlot;
        hero.Equip(slot, itemId);
    } else if (line.Param(2) == 1) {
        if (line.Param(3) == kAllSlots)
            for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot)
                hero.Unequip(slot);
        else
            hero.Unequip(line.Param(3));
    }
}

void ChangeHP(TZavgPlayerItem& hero, const Line& line) {
    const int32_t n = Amount(line, 3);
    if (line.Param(2) == 0) hero.GainHP(n);
    if (line.Param(2) == 1) hero.LoseHP(n, line.Param(5) != 0);
}

void ChangeSP(TZavgPlayerItem& hero, const Line& line) {
    const int32_t n = Amount(line, 3);
    if (line.Param(2) == 0) hero.GainSP(n);
    if (line.Param(2) == 1) hero.LoseSP(n);
}

// Parameter 3 is the condition id itself, without an operand mode.
void ChangeCondition(TZavgPlayerItem& hero, const Line& line) {
    if (line.Param(2) == 0) hero.AddCondition(line.Param(3));
    if (line.Param(2) == 1) hero.RemoveCondition(line.Param(3));
}

void FullHeal(TZavgPlayerItem& hero, const Line&) {
    hero.FullRecovery();
}

// Each reduction is divided and cut to a whole number separately. With base 100, factors 40 and
// 80, defense 50 and spirit 50, it takes off 40 * 50 / 400 = 5 and 80 * 50 / 800 = 5, which leaves
// 90.
void FormulaDamage(TZavgPlayerItem& hero, const Line& line) {
    int64_t damage = int64_t{line.Param(2)} - int64_t{line.Param(3)} * hero.EffectiveDefense() / 400 -
                     int64_t{line.Param(4)} * hero.EffectiveSpirit() / 800;
    int32_t d = Saturate(std::max<int64_t>(damage, 0));
    if (const int32_t variance = line.Param(5); variance > 0) {
        // With damage 90 and variance 4 the spread is 36, so Random(37) is added and 18 taken off.
        // The spread is at least 1, even for damage 0.
        const int32_t spread = std::max(1, Saturate(int64_t{d} * variance / 10));
        d = Saturate(int64_t{d} + Random(Saturate(int64_t{spread} + 1)) - spread / 2);
    }
    // The variable gets the computed damage before the hero loses HP, whatever HP the hero has.
    // With several targets each one overwrites it, so the last stays. Only the low byte of
    // parameter 6 counts.
    if (static_cast<uint8_t>(line.Param(6)) != 0) ZavgSystem->SetVariable(line.Param(7), d);
    hero.LoseHP(d, true);
}

void CmdChangeHeroName(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgPlayer->ById(line.Param(0)).SetName(line.Text);
}

void CmdChangeHeroTitle(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgPlayer->ById(line.Param(0)).SetTitle(line.Text);
}

void CmdChangeHeroCharSet(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgPlayer->ById(line.Param(0)).SetCharSet(line.Text, line.Param(1), line.Param(2) != 0);
    // The party character shows the leader's graphic.
    ZavgParty->RefreshGraphic();
}

// The face is set before the sheets are rebuilt, and only the sheets of members with this id are.
// A hero outside the party just keeps the new face.
void CmdChangeHeroFace(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    const int32_t heroId = line.Param(0);
    ZavgPlayer->ById(heroId).SetFace(line.Text, line.Param(1));
    TZavgPartyInfo& party = *ZavgPartyInfo;
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        if (party.MemberId(i) == heroId) party.RebuildFaceSheet(i);
}

void CmdChangeVehicleGraphic(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgShip* vehicles[] = {ZavgBoat, ZavgShip, ZavgAirship};
    const int32_t kind = line.Param(0);
    // Kinds are 0 boat, 1 ship and 2 airship; anything else must stop here, before it indexes the
    // array.
    if (kind < 0 || kind > 2) return;
    TZavgShip& vehicle = *vehicles[kind];
    vehicle.SetVehicleGraphic(line.Text, line.Param(1));
    vehicle.ApplyGraphic();
}

} // namespace

// The handler is a template argument, so each instance is a plain function with the same signature
// as the Cmd functions and fits the same table.
void RegisterHeroCommands(TZavgCommandTable& table) {
    table.Set(ecChangeExp, ForEachTargetHero<ChangeExp>);
    table.Set(ecChangeLevel, ForEachTargetHero<ChangeLevel>);
    table.Set(ecChangeParameter, ForEachTargetHero<ChangeParameter>);
    table.Set(ecChangeSkills, ForEachTargetHero<ChangeSkills>);
    table.Set(ecChangeEquipment, ForEachTargetHero<ChangeEquipment>);
    table.Set(ecChangeHP, ForEachTargetHero<ChangeHP>);
    table.Set(ecChangeSP, ForEachTargetHero<ChangeSP>);
    table.Set(ecChangeCondition, ForEachTargetHero<ChangeCondition>);
    table.Set(ecFullHeal, ForEachTargetHero<FullHeal>);
    table.Set(ecFormulaDamage, ForEachTargetHero<FormulaDamage>);
    table.Set(ecChangeHeroName, CmdChangeHeroName);
    table.Set(ecChangeHeroTitle, CmdChangeHeroTitle);
    table.Set(ecChangeHeroCharSet, CmdChangeHeroCharSet);
    table.Set(ecChangeHeroFace, CmdChangeHeroFace);
    table.Set(ecChangeVehicleGraphic, CmdChangeVehicleGraphic);
}
