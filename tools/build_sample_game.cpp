// Writes the sample game folder from code: build_sample_game FOLDER.
//
// The sample game is the fixture of the end-to-end tests and what the play
// script runs. It grows with the player: each capability that lands adds what
// exercises it. So far: Talmor.ini with the full-package flag, Talmor.zdb with
// a few records of every table, and Talmor.zmt with three maps and an area
// over Map0001.qor to Map0003.qor, each with a few events; all are written by
// the records' own writers. The images, sounds and tunes the records name
// come with the capabilities that read them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "DataBaseObj.h"
#include "OrvanePng.h"
#include "ZD_Animation.h"
#include "ZD_Attrib.h"
#include "ZD_ChipSet.h"
#include "ZD_CmnEvent.h"
#include "ZD_Ground.h"
#include "ZD_Item.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Switch.h"
#include "sample/SampleMedia.h"
#include "sample/SystemSkin.h"
#include "ZD_System.h"
#include "ZD_Variable.h"
#include "ZD_Vocabulary.h"

namespace fs = std::filesystem;

namespace {

// Event command codes the sample's scripts use.
constexpr int32_t kEndOfScript = 0;
constexpr int32_t kShowMessage = 10110;
constexpr int32_t kMessageLine = 20110;
constexpr int32_t kWait = 11410;
constexpr int32_t kComment = 12410;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteIni(const fs::path& folder) {
    WriteFile(folder / "Talmor.ini", "[Talmor]\n"
                                     "GameTitle=Sample Quest\n"
                                     "FullPackageFlag=1\n");
}

TZavEventScriptLine Line(int32_t code, int32_t indent, const std::string& text,
                         const std::vector<int32_t>& params = {}) {
    TZavEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.Text = text;
    line.SetParamCount(static_cast<int32_t>(params.size()));
    for (size_t i = 0; i < params.size(); ++i)
        line.SetParam(static_cast<int32_t>(i), params[i]);
    return line;
}

TZavEventScriptList Script(const std::vector<TZavEventScriptLine>& lines) {
    TZavEventScriptList script;
    for (const auto& line : lines)
        script.Add(line);
    script.Add(Line(kEndOfScript, 0, ""));
    return script;
}

// Conditions and attributes come first: the rank and flag tables of the
// other records refer to them.
void AddConditions() {
    TZavDataBase::ResetTable(*DbStatus, 3);
    TZavStatusItem& death = DbStatus->ById(DeathCondition);
    death.Name = "Dead";
    death.HeroMessage = " has fallen!";
    death.EnemyMessage = " is defeated!";
    TZavStatusItem& poison = DbStatus->ById(2);
    poison.Name = "Poison";
    poison.Persistent = 1;
    poison.Color = 3;
    poison.HeroMessage = " is poisoned!";
    poison.EnemyMessage = " is poisoned!";
    poison.RecoveryMessage = " feels better.";
    poison.HPPercentPerTurn = 10;
    poison.HPStepPeriod = 4;
    poison.HPPointsPerStep = 1;
    TZavStatusItem& sleep = DbStatus->ById(3);
    sleep.Name = "Sleep";
    sleep.Restriction = 1;
    sleep.RecoveryTurns = 3;
    sleep.RecoveryChance = 50;
    sleep.DamageRecoveryChance = 100;
    sleep.HeroMessage = " falls asleep.";
    sleep.EnemyMessage = " falls asleep.";
    sleep.RecoveryMessage = " wakes up.";
}

void AddAttributes() {
    TZavDataBase::ResetTable(*DbAttrib, 2);
    DbAttrib->ById(1).Name = "Sword";
    TZavAttribItem& fire = DbAttrib->ById(2);
    fire.Name = "Fire";
    fire.AttributeType = 1;
    fire.RateA = 250;
}

void AddHeroes() {
    TZavDataBase::ResetTable(*DbPlayer, 2);
    TZavPlayerItem& alex = DbPlayer->ById(1);
    alex.Name = "Alex";
    alex.Title = "Swordsman";
    alex.CharSetName = "Heroes";
    alex.FaceName = "Faces";
    alex.InitialEquipment = {1, 2, 0, 0, 0};
    alex.SetCurve(0, 1, 60);
    alex.Learning.GetOrCreate(1).SkillId = 1;
    alex.ResizeConditionRanks(DbStatus->Count());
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
    TZavPlayerLearningItem& fire = brianna.Learning.GetOrCreate(1);
    fire.SkillId = 2;
    TZavPlayerLearningItem& warp = brianna.Learning.GetOrCreate(2);
    warp.Level = 5;
    warp.SkillId = 3;
    brianna.ResizeAttributeRanks(DbAttrib->Count());
    brianna.AttributeRanks.Bytes[1] = 1;
}

void AddSkills() {
    TZavDataBase::ResetTable(*DbSkill, 3);
    TZavSkillItem& heal = DbSkill->ById(1);
    heal.Name = "Heal";
    heal.Description = "Restores a little HP.";
    heal.UseMessage1 = " casts Heal!";
    heal.SPCost = 3;
    heal.Scope = 3;
    heal.UsableInBattle = 1;
    heal.BaseEffect = 30;
    heal.AffectsHP = 1;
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
    warp.SkillType = 1;
    warp.SPCost = 10;
    warp.Sound.FileName = "Warp";
}

void AddItems() {
    TZavDataBase::ResetTable(*DbItem, 4);
    TZavItemItem& sword = DbItem->ById(1);
    sword.Name = "Short Sword";
    sword.Description = "A light blade.";
    sword.ItemType = 1;
    sword.Price = 100;
    sword.AttackBonus = 8;
    sword.ResizeAttributeFlags(DbAttrib->Count());
    sword.AttributeFlags.Bytes[0] = 1;
    TZavItemItem& shield = DbItem->ById(2);
    shield.Name = "Buckler";
    shield.ItemType = 2;
    shield.Price = 60;
    shield.DefenseBonus = 4;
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
    antidote.ResizeConditionFlags(DbStatus->Count());
    antidote.ConditionFlags.Bytes[1] = 1;
}

void AddMonsters() {
    TZavDataBase::ResetTable(*DbMonster, 2);
    TZavMonsterItem& slime = DbMonster->ById(1);
    slime.Name = "Slime";
    slime.GraphicName = "Slime";
    slime.MaxHP = 30;
    slime.RewardExp = 5;
    slime.RewardGold = 8;
    slime.DropItem = 3;
    slime.DropChance = 25;
    TZavMonsterItem& bat = DbMonster->ById(2);
    bat.Name = "Bat";
    bat.GraphicName = "Bat";
    bat.Hue = 120;
    bat.MaxHP = 22;
    bat.Agility = 25;
    bat.RewardExp = 7;
    bat.RewardGold = 5;
    TZavMonsterActItem& bite = bat.Actions.Append();
    bite.ActionKind = 1;
    bite.SkillId = 2;
    bite.ConditionType = 2; // every second turn
    bite.ConditionA = 2;
    bite.Rating = 40;
    bat.ResizeConditionRanks(DbStatus->Count());
    bat.ConditionRanks.Bytes[2] = 4; // never sleeps
}

void AddTroops() {
    TZavDataBase::ResetTable(*DbMonGroup, 2);
    TZavMonGroupItem& slimes = DbMonGroup->ById(1);
    slimes.Name = "Slime x2";
    for (int32_t id = 1; id <= 2; ++id) {
        TZavMonGroupMonsterItem& member = slimes.Members.GetOrCreate(id);
        member.X = 100 + 80 * (id - 1);
        member.Y = 100;
    }
    TZavBattleEventPageItem& taunt = slimes.Pages.GetOrCreate(1);
    taunt.Trigger.Flags = TZavBattleEventTrigger::kTurn;
    taunt.Trigger.TurnStart = 1;
    taunt.SetScript(Script({Line(kShowMessage, 0, "The slimes wobble at you.")}));
    TZavMonGroupItem& mixed = DbMonGroup->ById(2);
    mixed.Name = "Slime and Bat";
    TZavMonGroupMonsterItem& slime = mixed.Members.GetOrCreate(1);
    slime.X = 110;
    slime.Y = 110;
    TZavMonGroupMonsterItem& bat = mixed.Members.GetOrCreate(2);
    bat.MonsterId = 2;
    bat.X = 200;
    bat.Y = 80;
    bat.Hidden = 1;
    mixed.Terrains.Resize(2);
    mixed.Terrains.Bytes[1] = 0; // not met in the forest
}

void AddTerrains() {
    TZavDataBase::ResetTable(*DbGround, 3);
    TZavGroundItem& grass = DbGround->ById(1);
    grass.Name = "Grassland";
    grass.Backdrop = "Grassland";
    TZavGroundItem& forest = DbGround->ById(2);
    forest.Name = "Forest";
    forest.Backdrop = "Forest";
    forest.EncounterRate = 150;
    forest.CharacterDisplay = 1;
    TZavGroundItem& sea = DbGround->ById(3);
    sea.Name = "Sea";
    sea.BoatPassable = 1;
    sea.ShipPassable = 1;
    sea.AirshipLanding = 0;
}

void AddAnimations() {
    TZavDataBase::ResetTable(*DbAnimation, 2);
    TZavAnimationItem& hit = DbAnimation->ById(1);
    hit.Name = "Hit";
    hit.ImageName = "Hit";
    TZavAnimationTimingItem& sound = hit.Timings.GetOrCreate(1);
    sound.Frame = 1;
    sound.Sound.FileName = "Hit";
    sound.FlashScope = 1;
    hit.Frames.Clear();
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

void AddChipSets() {
    TZavDataBase::ResetTable(*DbChipSet, 1);
    TZavChipSetItem& world = DbChipSet->ById(1);
    world.Name = "World";
    world.GraphicName = "World";
    world.Terrain[0] = 3; // water is sea
    world.Terrain[18] = 2;
    world.LowerPassage[19] = 0;      // a wall
    world.UpperPassage[1] = pfAbove; // a tree top: drawn above, never entered
    world.WaterCycle = 1;
}

void FillVocabulary() {
    TZavVocabulary& v = *DbVocabulary;
    v.EnemyAppears = " appears!";
    v.FirstStrike = "You strike first!";
    v.EscapeSuccess = "You got away.";
    v.EscapeFailure = "You could not escape!";
    v.Victory = "Victory!";
    v.Defeat = "The party has fallen...";
    v.ExpGained = " experience gained.";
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

void FillSystem() {
    TZavSystem& s = *DbSystem;
    s.BoatGraphicName = "Vehicles";
    s.ShipGraphicName = "Vehicles";
    s.AirshipGraphicName = "Vehicles";
    s.ShipGraphicIndex = 1;
    s.AirshipGraphicIndex = 2;
    s.TitleGraphicName = "Title";
    s.GameOverGraphicName = "GameOver";
    s.SystemGraphicName = "System";
    s.PartyCount = 2;
    s.PartyMembers = {1, 0, 2, 0}; // heroes 1 and 2, 16-bit little-endian
    s.TitleMusic.FileName = "Title";
    s.BattleMusic.FileName = "Battle";
    s.VictoryMusic.FileName = "Victory";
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
    for (int32_t id = 1; id <= 2; ++id) {
        TZavTestPlayerItem& member = s.BattleTestParty.GetOrCreate(id);
        member.HeroId = id;
        member.Level = 5;
    }
    s.BattleTestParty.GetOrCreate(1).EquipmentIds[0] = 1; // Alex's sword
}

void AddSwitchesAndVariables() {
    TZavDataBase::ResetTable(*DbSwitch, 3);
    DbSwitch->ById(1).Name = "Met the king";
    DbSwitch->ById(2).Name = "Rain";
    DbSwitch->ById(3).Name = "\x83\x5E\x83\x43\x83\x80"; // Shift-JIS text, kept as bytes
    TZavDataBase::ResetTable(*DbVariable, 2);
    DbVariable->ById(1).Name = "Steps";
    DbVariable->ById(2).Name = "Slimes beaten";
}

void AddCommonEvents() {
    TZavDataBase::ResetTable(*DbCommonEvent, 2);
    TZavCommonEventItem& greeting = DbCommonEvent->ById(1);
    greeting.Name = "Greeting";
    greeting.SetScript(Script({Line(kComment, 0, "Called by the first map's guide."),
                               Line(kShowMessage, 0, "Welcome to Sample Quest!"),
                               Line(kMessageLine, 0, "Press the decision key to go on.")}));
    TZavCommonEventItem& rain = DbCommonEvent->ById(2);
    rain.Name = "Rain";
    rain.Trigger = TZavCommonEventItem::kParallel;
    rain.HasSwitch = 1;
    rain.SwitchId = 2;
    rain.SetScript(Script({Line(kWait, 0, "", {20})}));
}

void WriteDataBase(const fs::path& folder) {
    TZavDataBase db;
    AddConditions();
    AddAttributes();
    AddHeroes();
    AddSkills();
    AddItems();
    AddMonsters();
    AddTroops();
    AddTerrains();
    AddAnimations();
    AddChipSets();
    FillVocabulary();
    FillSystem();
    AddSwitchesAndVariables();
    AddCommonEvents();
    TByteWriter image;
    db.SaveToStream(image);
    WriteFile(folder / "Talmor.zdb", std::string(image.Bytes().begin(), image.Bytes().end()));
}

// The pictures the sample database names, drawn by code.
void WriteImages(const fs::path& folder) {
    std::string png;
    WritePng(sample::SampleSystemSkin(), png);
    fs::create_directories(folder / "System");
    WriteFile(folder / "System" / "System.png", png);
    sample::WriteSampleMedia(folder);
}

// Tile ids of the sample chipset (see AddChipSets).
constexpr uint16_t kWaterTile = 0;
constexpr uint16_t kForestTile = 5000;   // forest terrain
constexpr uint16_t kWallTile = 5001;     // passable from no side
constexpr uint16_t kGrassTile = 5002;    // grassland terrain
constexpr uint16_t kTreeTopTile = 10001; // drawn above the characters

// Move commands of the sample's routes.
constexpr int32_t kMoveRight = 1;
constexpr int32_t kMoveLeft = 3;
constexpr int32_t kPause = 23;

void FillRect(TZavMapLayer& layer, const TRect& rect, uint16_t tileId) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
        for (int32_t x = rect.Left; x < rect.Right; ++x)
            layer.SetTile(x, y, tileId);
}

// Both layers take the map's size: the lower one all grass, the upper one empty.
void SetSize(TZavMap& map, int32_t width, int32_t height) {
    map.Width = width;
    map.Height = height;
    for (TZavMapLayer* layer : {&map.LowerLayer, &map.UpperLayer}) {
        layer->Resize(width, height);
        layer->Fill();
    }
    FillRect(map.LowerLayer, Rect(0, 0, width, height), kGrassTile);
}

void WallAround(TZavMap& map) {
    FillRect(map.LowerLayer, Rect(0, 0, map.Width, 1), kWallTile);
    FillRect(map.LowerLayer, Rect(0, map.Height - 1, map.Width, map.Height), kWallTile);
    FillRect(map.LowerLayer, Rect(0, 0, 1, map.Height), kWallTile);
    FillRect(map.LowerLayer, Rect(map.Width - 1, 0, map.Width, map.Height), kWallTile);
}

TZavEventItem& AddEvent(TZavMap& map, const std::string& name, int32_t x, int32_t y) {
    TZavEventItem& event = map.Events.Append();
    event.Name = name;
    event.X = x;
    event.Y = y;
    return event;
}

void SaveMap(TZavMap& map, const fs::path& folder) {
    map.SaveToFile((folder / TZavBaseMapUnit::FileNameOf(map.Id)).string());
}

void WriteVillage(const fs::path& folder) {
    TZavMap map(1);
    map.Reset();
    SetSize(map, 20, 15);
    WallAround(map);
    FillRect(map.LowerLayer, Rect(13, 2, 17, 5), kWaterTile);
    FillRect(map.UpperLayer, Rect(2, 1, 6, 2), kTreeTopTile);

    TZavEventPageItem& guide = AddEvent(map, "Guide", 9, 6).Pages.ById(1);
    guide.CharSetName = "People";
    guide.SetScript(Script({Line(kShowMessage, 0, "Welcome to the village!"),
                            Line(kMessageLine, 0, "The house lies to the west.")}));

    TZavEventItem& wanderer = AddEvent(map, "Wanderer", 14, 9);
    TZavEventPageItem& walking = wanderer.Pages.ById(1);
    // The same image as the guide's in other letters: the cache holds it once.
    walking.CharSetName = "people";
    walking.CharSetIndex = 3;
    walking.MoveType = 6;
    walking.MoveRoute.Repeat = 1;
    for (int32_t code : {kMoveLeft, kMoveLeft, kPause, kMoveRight, kMoveRight, kPause}) {
        TZavMoveRouteItem step;
        step.Code = code;
        walking.MoveRoute.Add(step);
    }
    TZavEventPageItem& waiting = wanderer.Pages.GetOrCreate(2);
    waiting.Condition.Flags = TZavEventCondition::kSwitchA;
    waiting.CharSetName = "People";
    waiting.CharSetIndex = 4;
    waiting.Facing = 1;
    waiting.SetScript(Script({Line(kShowMessage, 0, "The king is waiting for you.")}));

    TZavEventPageItem& door = AddEvent(map, "Door", 4, 5).Pages.ById(1);
    door.Trigger = 1; // the party's touch
    door.Priority = 1;
    door.SetScript(Script({Line(kComment, 0, "The door of the house.")}));
    SaveMap(map, folder);
}

void WritePlains(const fs::path& folder) {
    TZavMap map(2);
    map.Reset();
    SetSize(map, 30, 20);
    map.ScrollType = 3; // wraps both ways
    map.PanoramaEnabled = 1;
    map.PanoramaName = "Sky";
    map.PanoramaHScroll = 1;
    map.PanoramaHAuto = 1;
    map.PanoramaHSpeed = -2;
    FillRect(map.LowerLayer, Rect(5, 4, 13, 11), kForestTile);
    FillRect(map.LowerLayer, Rect(18, 0, 21, 20), kWaterTile);
    FillRect(map.UpperLayer, Rect(5, 4, 13, 5), kTreeTopTile);
    TZavEventPageItem& signpost = AddEvent(map, "Signpost", 2, 2).Pages.ById(1);
    signpost.CharSetIndex = 5; // shown as upper tile 10005
    signpost.SetScript(Script({Line(kShowMessage, 0, "North: the village.")}));
    SaveMap(map, folder);
}

void WriteHouse(const fs::path& folder) {
    TZavMap map(3);
    map.Reset();
    SetSize(map, 10, 8);
    WallAround(map);
    TZavEventPageItem& chest = AddEvent(map, "Chest", 5, 2).Pages.ById(1);
    chest.CharSetName = "Objects";
    chest.SetScript(Script({Line(kShowMessage, 0, "The chest is empty.")}));
    SaveMap(map, folder);
}

TZavMapTreeItem& AddNode(TZavMapTree& tree, int32_t id, const std::string& name, int32_t parentId) {
    TZavMapTreeItem& node = tree.GetOrCreate(id);
    node.Reset();
    node.Name = name;
    node.ParentId = parentId;
    return node;
}

void WriteMapTree(const fs::path& folder) {
    TZavMapTree tree;
    TZavMapTreeItem& root = AddNode(tree, 0, "Sample Quest", 0);
    root.MusicMode = 2;
    root.Music.FileName = "Field";
    TZavMapTreeItem& village = AddNode(tree, 1, "Village", 0);
    village.MusicMode = 2;
    village.Music.FileName = "Village";
    village.Music.Volume = 80;
    village.BackdropMode = 1;
    village.TeleportMode = 1;
    village.EscapeMode = 2; // forbidden
    village.SaveMode = 1;
    TZavMapTreeItem& plains = AddNode(tree, 2, "Plains", 0);
    plains.BackdropMode = 2;
    plains.BackdropName = "Grassland";
    plains.TeleportMode = 1;
    plains.EscapeMode = 1;
    plains.SaveMode = 1;
    plains.Encounters.Append().TroopId = 1;
    plains.EncounterSteps = 30;
    TZavMapTreeItem& house = AddNode(tree, 3, "House", 1);
    house.MusicMode = 1; // the village's music goes on
    TZavMapTreeItem& forest = AddNode(tree, 4, "Forest", 2);
    forest.NodeType = TZavMapTreeItem::kArea;
    forest.AreaRect = Rect(5, 4, 13, 11);
    forest.BackdropMode = 2;
    forest.BackdropName = "Forest";
    forest.Encounters.Append().TroopId = 1;
    forest.Encounters.Append().TroopId = 2;
    forest.EncounterSteps = 20;
    tree.DisplayOrder = {0, 1, 3, 2, 4};
    tree.StoredValue = 1;
    TZavMapStartPosition& start = tree.StartPosition;
    start.PartyMapId = 1;
    start.PartyX = 9;
    start.PartyY = 8;
    start.BoatMapId = 2;
    start.BoatX = 19;
    start.BoatY = 3;
    start.ShipMapId = 2;
    start.ShipX = 19;
    start.ShipY = 12;
    start.AirshipMapId = 2;
    start.AirshipX = 15;
    start.AirshipY = 15;
    TByteWriter image;
    tree.SaveToImage(image);
    WriteFile(folder / TZavMapTree::kFileName,
              std::string(image.Bytes().begin(), image.Bytes().end()));
}

void WriteMaps(const fs::path& folder) {
    WriteMapTree(folder);
    WriteVillage(folder);
    WritePlains(folder);
    WriteHouse(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: build_sample_game FOLDER\n";
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder);
        WriteIni(folder);
        WriteDataBase(folder);
        WriteImages(folder);
        WriteMaps(folder);
    } catch (const std::exception& e) {
        std::cerr << "build_sample_game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
