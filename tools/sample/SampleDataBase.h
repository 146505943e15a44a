/*
 * Fills the global database tables with the fixed content of a small game, one function for a
 * group of records. Most functions first reset their table to a set number of records and then
 * reach these by 1-based id, while the vocabulary and the system record are filled in place.
 * Records refer to one another by plain id, so renumbering a skill, item or switch means changing
 * its users too. The functions for heroes, skills and items size their flag and rank arrays from
 * the condition and attribute tables, so those two must be filled first. The functions share no
 * state but these tables.
 */
#pragma once

// The sample game's database records other than the world's and the
// enemies': conditions, attributes, heroes, skills, items, animations, the
// vocabulary, the system record, switches, variables and common events. The
// world's chipset and terrains are in SampleWorld.h, the monsters and troops
// in SampleEnemies.h.

#include <string>

#include "DataBaseObj.h"
#include "SampleScript.h"
#include "ZD_Animation.h"
#include "ZD_Attrib.h"
#include "ZD_CmnEvent.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Switch.h"
#include "ZD_System.h"
#include "ZD_Variable.h"
#include "ZD_Vocabulary.h"

namespace sample {

// Conditions and attributes come first: the rank and flag tables of the
// other records refer to them.
inline void AddConditions() {
    // The count covers the ids used below. Byte arrays indexed by condition start at 0, so
    // condition n has its entry at n - 1: poison, id 2, is Bytes[1] in heroes, skills and items.
    TZavDataBase::ResetTable(*DbStatus, 3);
    TZavStatusItem& death = DbStatus->ById(DeathCondition);
    death.Name = "Dead";
    // The message starts with a space because it follows the name of the one affected.
    death.HeroMessage = " has fallen!";
    death.EnemyMessage = " is defeated!";
    TZavStatusItem& poison = DbStatus->ById(2);
    poison.Name = "Poison";
    poison.Persistent = 1;
    poison.Color = 3;
    poison.HeroMessage = " is poisoned!";
    poison.EnemyMessage = " is poisoned!";
    poison.RecoveryMessage = " feels better.";
    // Poison has two separate rates: 10 percent a turn, and 1 point for every 4 steps, so 20 steps
    // come to 5 points.
    poison.HPPercentPerTurn = 10;
    poison.HPStepPeriod = 4;
    poison.HPPointsPerStep = 1;
    TZavStatusItem& sleep = DbStatus->ById(3);
    sleep.Name = "Sleep";
    sleep.Restriction = 1;
    // Sleep can end in two ways: by the turn count with a chance of 50 percent, or by damage,
    // where 100 makes waking certain.
    sleep.RecoveryTurns = 3;
    sleep.RecoveryChance = 50;
    sleep.DamageRecoveryChance = 100;
    sleep.HeroMessage = " falls asleep.";
    sleep.EnemyMessage = " falls asleep.";
    sleep.RecoveryMessage = " wakes up.";
}

inline void AddAttributes() {
    TZavDataBase::ResetTable(*DbAttrib, 2);
    DbAttrib->ById(1).Name = "Sword";
    // Fire must stay attribute 2, since the Fire skill and Brianna's ranks address it as Bytes[1].
    TZavAttribItem& fire = DbAttrib->ById(2);
    fire.Name = "Fire";
    fire.AttributeType = 1;
    fire.RateA = 250;
}

inline void AddHeroes() {
    // Hero 3 is created later by AddHeroRecords through GetOrCreate. A third hero added here would
    // share that record and have its fields overwritten.
    TZavDataBase::ResetTable(*DbPlayer, 2);
    TZavPlayerItem& alex = DbPlayer->ById(1);
    alex.Name = "Alex";
    alex.Title = "Swordsman";
    alex.CharSetName = "Heroes";
    alex.FaceName = "Faces";
    // Five slots holding item ids, in the order of item types 1 to 5: the sword (type 1) goes
    // first, the shield (type 2) second. A 0 leaves the slot empty.
    alex.InitialEquipment = {1, 2, 0, 0, 0};
    alex.SetCurve(0, 1, 60);
    alex.Learning.GetOrCreate(1).SkillId = 1;
    // The array must have its size before Bytes[1] is written. It comes from the condition table,
    // so with that table still empty there would be no entry to set.
    alex.ResizeConditionRanks(DbStatus->Count());
    // A lower rank means less resistance: 0 here, against the 4 that keeps the bat from ever
    // sleeping.
    alex.ConditionRanks.Bytes[1] = 0; // poison takes hold easily
    TZavPlayerItem& brianna = DbPlayer->ById(2);
    brianna.Name = "Brianna";
    brianna.Title = "Mage";
    brianna.CharSetName = "Heroes";
    brianna.CharSetIndex = 1;
    brianna.FaceName = "Faces";
    brianna.FaceIndex = 1;
    brianna.InitialLevel = 2;
    brianna.HasSkillCommandName = 1;
    brianna.SkillCommandName = "Magic";
    // The number given to GetOrCreate is the place in the learning list, not a skill id: entry 1
    // teaches skill 2. AddHeroRecords puts Escape in entry 3, so that number must stay free.
    TZavPlayerLearningItem& fire = brianna.Learning.GetOrCreate(1);
    fire.SkillId = 2;
    TZavPlayerLearningItem& warp = brianna.Learning.GetOrCreate(2);
    // Brianna starts at level 2, so Warp is still three levels away when she joins.
    warp.Level = 5;
    warp.SkillId = 3;
    brianna.ResizeAttributeRanks(DbAttrib->Count());
    brianna.AttributeRanks.Bytes[1] = 1;
}

inline void AddSkills() {
    // Ids 4 to 6 belong to the skills AddHeroRecords adds, so a new skill needs an id past those.
    TZavDataBase::ResetTable(*DbSkill, 3);
    TZavSkillItem& heal = DbSkill->ById(1);
    heal.Name = "Heal";
    heal.Description = "Restores a little HP.";
    heal.UseMessage1 = " casts Heal!";
    heal.SPCost = 3;
    // Cure and Revive use the same scope value for an ally; Fire, aimed at an enemy, keeps the
    // default.
    heal.Scope = 3;
    heal.UsableInBattle = 1;
    heal.BaseEffect = 30;
    heal.AffectsHP = 1;
    // Besides Brianna, the bat uses this skill by its id 2 in its battle action.
    TZavSkillItem& fire = DbSkill->ById(2);
    fire.Name = "Fire";
    fire.Description = "Burns one enemy.";
    fire.UseMessage1 = " casts Fire!";
    fire.SPCost = 5;
    fire.UsableOnField = 0;
    fire.UsableInBattle = 1;
    fire.BaseEffect = 40;
    fire.AffectsHP = 1;
    fire.ResizeAttributeFlags(DbAttrib->Count());
    fire.AttributeFlags.Bytes[1] = 1;
    TZavSkillItem& warp = DbSkill->ById(3);
    warp.Name = "Warp";
    warp.Description = "Returns to a place visited before.";
    // Type 1 marks the warp skill; Escape in AddHeroRecords uses type 2.
    warp.SkillType = 1;
    warp.SPCost = 10;
    // The name has no folder or extension; WriteHeroSounds writes the sound as Warp.wav in the
    // Sound folder.
    warp.Sound.FileName = "Warp";
}

inline void AddItems() {
    // Ids 5 to 13 are taken by AddHeroRecords, whose NewItem would overwrite an item added here
    // under one of them.
    TZavDataBase::ResetTable(*DbItem, 4);
    TZavItemItem& sword = DbItem->ById(1);
    sword.Name = "Short Sword";
    sword.Description = "A light blade.";
    sword.ItemType = 1;
    sword.Price = 100;
    sword.AttackBonus = 8;
    sword.ResizeAttributeFlags(DbAttrib->Count());
    // Index 0 is attribute 1, Sword.
    sword.AttributeFlags.Bytes[0] = 1;
    TZavItemItem& shield = DbItem->ById(2);
    shield.Name = "Buckler";
    shield.ItemType = 2;
    shield.Price = 60;
    shield.DefenseBonus = 4;
    // Id 3 is also the slime's drop and the kPotion the trainer gives, so the potion can't move to
    // another id alone.
    TZavItemItem& potion = DbItem->ById(3);
    potion.Name = "Potion";
    potion.Description = "Restores 50 HP.";
    potion.ItemType = 6;
    potion.Price = 20;
    potion.HPPoints = 50;
    TZavItemItem& antidote = DbItem->ById(4);
    antidote.Name = "Antidote";
    antidote.Description = "Cures poison.";
    antidote.ItemType = 6;
    antidote.Price = 15;
    // Sized first, as with the hero ranks; the flag then set at index 1 picks condition 2, poison,
    // as the one cured.
    antidote.ResizeConditionFlags(DbStatus->Count());
    antidote.ConditionFlags.Bytes[1] = 1;
}

inline void AddAnimations() {
    TZavDataBase::ResetTable(*DbAnimation, 2);
    TZavAnimationItem& hit = DbAnimation->ById(1);
    hit.Name = "Hit";
    hit.ImageName = "Hit";
    TZavAnimationTimingItem& sound = hit.Timings.GetOrCreate(1);
    sound.Frame = 1;
    sound.Sound.FileName = "Hit";
    sound.FlashScope = 1;
    // Emptied first, so that the animation has exactly the frames made below, whatever a fresh
    // record holds.
    hit.Frames.Clear();
    // Frame ids count from 1 but image cells from 0, and the zoom grows by 20 a frame: frame 1
    // shows cell 0 at 100, frame 2 cell 1 at 120, frame 3 cell 2 at 140.
    for (int32_t frame = 1; frame <= 3; ++frame) {
        TZavAnimationCellItem& cell = hit.Frames.GetOrCreate(frame).Cells.GetOrCreate(1);
        cell.CellIndex = frame - 1;
        cell.Zoom = 80 + 20 * frame;
    }
    TZavAnimationItem& flame = DbAnimation->ById(2);
    flame.Name = "Flame";
    flame.ImageName = "Flame";
    flame.Scope = 1;
    flame.Frames.Clear();
    TZavAnimationCellItem& cell = flame.Frames.GetOrCreate(1).Cells.GetOrCreate(1);
    cell.Red = 150;
    cell.Transparency = 30;
}


inline void FillVocabulary() {
    TZavVocabulary& v = *DbVocabulary;
    // Texts that open with a space are tails: a name, number or term comes before them, and
    // without the space the two would run together. Texts such as FirstStrike stand alone as whole
    // sentences.
    v.EnemyAppears = " appears!";
    v.FirstStrike = "You strike first!";
    v.EscapeSuccess = "You got away.";
    v.EscapeFailure = "You could not escape!";
    v.Victory = "Victory!";
    v.Defeat = "The party has fallen...";
    v.ExpGained = " experience gained.";
    // The amount goes between prefix and suffix, hence the space at the end of this one.
    v.GoldFoundPrefix = "Found ";
    v.GoldFoundSuffix = ".";
    v.ItemFound = " found!";
    v.NormalAttack = " attacks!";
    v.HeroCritical = "A critical hit!";
    v.EnemyCritical = "A painful blow!";
    v.Defending = " defends.";
    v.Observing = " watches closely.";
    v.ChargingUp = " gathers strength.";
    v.SelfDestruct = " explodes!";
    v.EnemyEscapes = " runs away.";
    v.EnemyTransforms = " changes shape!";
    v.EnemyDamaged = " damage to the enemy.";
    v.EnemyUndamaged = " takes no damage.";
    v.HeroDamaged = " damage taken.";
    v.HeroUndamaged = " is unhurt.";
    v.SkillFailureA = " resists.";
    v.SkillFailureB = " is not affected.";
    v.SkillFailureC = " shrugs it off.";
    v.SkillFailureD = " dodges.";
    v.ItemUsed = " is used.";
    v.Recovery = " restored.";
    v.ParameterRaised = " up.";
    v.ParameterLowered = " down.";
    v.AbsorbedFromEnemy = " absorbed.";
    v.AbsorbedFromHero = " drained.";
    v.ResistanceRaised = " resistance up.";
    v.ResistanceLowered = " resistance down.";
    v.LevelUp = " reached.";
    v.SkillLearned = " learned!";
    const char* const shopGreetings[3] = {"Welcome to the armoury.", "Potions and remedies.",
                                          "Odds and ends."};
    // Shop kinds count from 0 and differ only in their greeting. A further kind would need its own
    // entry in shopGreetings, or the loop would read past the array.
    for (int32_t kind = 0; kind < 3; ++kind) {
        TZavVocabularyShop& shop = *v.Shop(kind);
        shop.Greeting = shopGreetings[kind];
        shop.GreetingAgain = "Anything else?";
        shop.CmdBuy = "Buy";
        shop.CmdSell = "Sell";
        shop.CmdLeave = "Leave";
        shop.BuyWhich = "What would you like?";
        shop.BuyHowMany = "How many?";
        shop.BuyDone = "Thank you!";
        shop.SellWhich = "What will you sell?";
        shop.SellHowMany = "How many?";
        shop.SellDone = "A fine deal.";
    }
    for (int32_t kind = 0; kind < 2; ++kind) {
        TZavVocabularyInn& inn = *v.Inn(kind);
        // The price is placed between prefix and suffix, so the prefix ends in a space.
        inn.OfferPrefix = kind == 0 ? "A night costs " : "Rest here for ";
        inn.OfferSuffix = ".";
        inn.OfferLine = "Will you stay?";
        inn.CmdStay = "Stay";
        inn.CmdCancel = "Leave";
    }
    v.ItemPossessed = "Owned";
    v.ItemEquipped = "Worn";
    v.Currency = "G";
    v.CmdFight = "Fight";
    v.CmdAuto = "Auto";
    v.CmdEscape = "Escape";
    v.CmdAttack = "Attack";
    v.CmdDefend = "Defend";
    v.CmdItem = "Item";
    v.CmdSkill = "Skill";
    v.CmdEquipment = "Equip";
    v.CmdSave = "Save";
    v.CmdEndGame = "Quit";
    v.CmdNewGame = "New Game";
    v.CmdContinue = "Continue";
    v.CmdShutdown = "Shutdown";
    v.TermLevel = "Level";
    v.TermHP = "HP";
    v.TermSP = "SP";
    v.TermNormal = "Normal";
    v.ShortExp = "E";
    v.ShortLevel = "L";
    v.ShortHP = "H";
    v.ShortSP = "S";
    v.TermSPCost = "Cost";
    v.TermAttack = "Attack";
    v.TermDefense = "Defense";
    v.TermSpirit = "Spirit";
    v.TermAgility = "Agility";
    v.TermWeapon = "Weapon";
    v.TermShield = "Shield";
    v.TermArmor = "Armor";
    v.TermHelmet = "Helmet";
    v.TermAccessory = "Other";
    v.SavePrompt = "Save to which file?";
    v.LoadPrompt = "Load which file?";
    v.TermFile = "File";
    v.EndGamePrompt = "End the game?";
    v.TermYes = "Yes";
    v.TermNo = "No";
}

inline void FillSystem() {
    TZavSystem& s = *DbSystem;
    // The three vehicles share one image and are told apart by index; the boat keeps the default.
    s.BoatGraphicName = "Vehicles";
    s.ShipGraphicName = "Vehicles";
    s.AirshipGraphicName = "Vehicles";
    s.ShipGraphicIndex = 1;
    s.AirshipGraphicIndex = 2;
    s.TitleGraphicName = "Title";
    s.GameOverGraphicName = "GameOver";
    s.SystemGraphicName = "System";
    // The count must agree with the bytes below, two for a member, low byte first: hero 300 would
    // be written as 44, 1.
    s.PartyCount = 2;
    s.PartyMembers = {1, 0, 2, 0}; // heroes 1 and 2, 16-bit little-endian
    s.TitleMusic.FileName = "Title";
    s.BattleMusic.FileName = "Battle";
    s.VictoryMusic.FileName = "Victory";
    s.InnMusic.FileName = "Inn";
    s.BoatMusic.FileName = "Sailing";
    s.GameOverMusic.FileName = "GameOver";
    s.GameOverMusic.FadeIn = 1000;
    s.CursorSound.FileName = "Cursor";
    s.DecisionSound.FileName = "Decision";
    s.CancelSound.FileName = "Cancel";
    s.BuzzerSound.FileName = "Buzzer";
    s.BattleStartSound.FileName = "BattleStart";
    s.BattleStartSound.Volume = 80;
    s.BattleStartEraseTransition = 17; // mosaic
    s.BattleTestBackdrop = "Grassland";
    // Entry id and hero id are the same number here: Alex in entry 1, Brianna in entry 2.
    for (int32_t id = 1; id <= 2; ++id) {
        TZavTestPlayerItem& member = s.BattleTestParty.GetOrCreate(id);
        member.HeroId = id;
        member.Level = 5;
    }
    // The loop has already made entry 1, so this reaches the same member again. Equipment slots
    // count from 0, slot 0 being the weapon.
    s.BattleTestParty.GetOrCreate(1).EquipmentIds[0] = 1; // Alex's sword
}

inline void AddSwitchesAndVariables() {
    TZavDataBase::ResetTable(*DbSwitch, 3);
    DbSwitch->ById(1).Name = "Met the king";
    // Switch 2 is the one the Rain common event depends on.
    DbSwitch->ById(2).Name = "Rain";
    DbSwitch->ById(3).Name = "\x83\x5E\x83\x43\x83\x80"; // Shift-JIS text, kept as bytes
    TZavDataBase::ResetTable(*DbVariable, 2);
    DbVariable->ById(1).Name = "Steps";
    DbVariable->ById(2).Name = "Slimes beaten";
}

inline void AddCommonEvents() {
    TZavDataBase::ResetTable(*DbCommonEvent, 2);
    // No trigger is set, as this event is meant to be called from another script.
    TZavCommonEventItem& greeting = DbCommonEvent->ById(1);
    greeting.Name = "Greeting";
    greeting.SetScript(Script({Line(kComment, 0, "Called by the first map's guide."),
                               Line(kShowMessage, 0, "Welcome to Sample Quest!"),
                               Line(kMessageLine, 0, "Press the decision key to go on.")}));
    TZavCommonEventItem& rain = DbCommonEvent->ById(2);
    rain.Name = "Rain";
    rain.Trigger = TZavCommonEventItem::kParallel;
    // SwitchId goes with this flag; together they tie the parallel event to switch 2, named in
    // AddSwitchesAndVariables.
    rain.HasSwitch = 1;
    rain.SwitchId = 2;
    rain.SetScript(Script({Line(kWait, 0, "", {20})}));
}

} // namespace sample
