#pragma once

// The sample game's heroes at work: the equipment, healing items, field
// skills and a third hero besides those of SampleDataBase.h, and two events
// of the village. The trainer tests the party with the hero commands (a
// wound, a poison, a lesson, the sword taken off, potions and a tome given),
// so that the menu has a hurt hero to heal and a weapon to put on; Cora joins
// the party.

#include <filesystem>

#include "DataBaseObj.h"
#include "SampleAudio.h"
#include "SampleScript.h"
#include "ZD_Map.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"

namespace sample {

// Ids past those of SampleDataBase.h.
constexpr int32_t kCora = 3;
constexpr int32_t kPotion = 3;
constexpr int32_t kAxe = 5;
constexpr int32_t kLeather = 6;
constexpr int32_t kCap = 7;
constexpr int32_t kRing = 8;
constexpr int32_t kElixir = 9;
constexpr int32_t kPhoenix = 10;
constexpr int32_t kTome = 11;
constexpr int32_t kSeed = 12;
constexpr int32_t kStaff = 13;
constexpr int32_t kCure = 4;
constexpr int32_t kRevive = 5;
constexpr int32_t kEscape = 6;

// Hero commands of the trainer's script.
constexpr int32_t kChangeItems = 10320;
constexpr int32_t kChangeParty = 10330;
constexpr int32_t kChangeExp = 10410;
constexpr int32_t kChangeSkills = 10440;
constexpr int32_t kChangeEquipment = 10450;
constexpr int32_t kChangeHP = 10460;
constexpr int32_t kChangeCondition = 10480;
constexpr int32_t kEraseEvent = 12320;

inline TZavItemItem& NewItem(int32_t id, const char* name, const char* description, uint8_t type,
                             int32_t price) {
    TZavItemItem& item = DbItem->GetOrCreate(id);
    item.Name = name;
    item.Description = description;
    item.ItemType = type;
    item.Price = price;
    return item;
}

inline TZavSkillItem& NewSkill(int32_t id, const char* name, const char* description) {
    TZavSkillItem& skill = DbSkill->GetOrCreate(id);
    skill.Name = name;
    skill.Description = description;
    return skill;
}

// After AddHeroes, AddSkills and AddItems.
inline void AddHeroRecords() {
    TZavItemItem& axe = NewItem(kAxe, "Bronze Axe", "Heavy: needs both hands.", 1, 180);
    axe.TwoHanded = 1;
    axe.AttackBonus = 16;
    axe.HitRate = 80;
    axe.CriticalBonus = 10;
    NewItem(kLeather, "Leather Vest", "Light armor.", 3, 80).DefenseBonus = 5;
    NewItem(kCap, "Cap", "A padded cap.", 4, 40).DefenseBonus = 2;
    TZavItemItem& ring = NewItem(kRing, "Swift Ring", "Speeds up its wearer.", 5, 200);
    ring.AgilityBonus = 6;
    ring.HalfSPCost = 1;
    TZavItemItem& elixir = NewItem(kElixir, "Elixir", "Heals the whole party fully.", 6, 300);
    elixir.TargetAll = 1;
    elixir.HPPercent = 100;
    elixir.SPPercent = 100;
    TZavItemItem& phoenix = NewItem(kPhoenix, "Phoenix Down", "Revives a fallen ally.", 6, 150);
    phoenix.OnlyOnDead = 1;
    phoenix.HPPercent = 50;
    phoenix.ResizeConditionFlags(DbStatus->Count());
    phoenix.ConditionFlags.Bytes[0] = 1;
    NewItem(kTome, "Tome of Cure", "Teaches Cure.", 7, 250).SkillId = kCure;
    NewItem(kSeed, "Power Seed", "Raises attack for good.", 8, 500).AttackGain = 3;
    TZavItemItem& staff = NewItem(kStaff, "Healing Staff", "Casts Heal without SP.", 9, 400);
    staff.SkillId = 1;
    staff.Uses = 0;

    TZavSkillItem& cure = NewSkill(kCure, "Cure", "Cures poison.");
    cure.SPCost = 2;
    cure.Scope = 3;
    cure.ResizeConditionFlags(DbStatus->Count());
    cure.ConditionFlags.Bytes[1] = 1;
    TZavSkillItem& revive = NewSkill(kRevive, "Revive", "Brings back a fallen ally.");
    revive.SPCost = 8;
    revive.Scope = 3;
    revive.BaseEffect = 25;
    revive.ResizeConditionFlags(DbStatus->Count());
    revive.ConditionFlags.Bytes[0] = 1;
    TZavSkillItem& escape = NewSkill(kEscape, "Escape", "Leaves for the village.");
    escape.SkillType = 2;
    escape.SPCost = 4;
    escape.Sound.FileName = "Warp";

    TZavPlayerItem& cora = DbPlayer->GetOrCreate(kCora);
    cora.Name = "Cora";
    cora.Title = "Duelist";
    cora.CharSetName = "Heroes";
    cora.FaceName = "Faces";
    cora.FaceIndex = 2;
    cora.InitialLevel = 3;
    cora.TwoWeapons = 1;
    cora.InitialEquipment = {1, 1, kLeather, 0, 0};
    cora.Learning.GetOrCreate(1).SkillId = kRevive;
    DbPlayer->ById(2).Learning.GetOrCreate(3).SkillId = kEscape;
    DbSystem->ItemUseSound.FileName = "Heal";
}

// "Heal", the item-use sound: three rising notes. "Warp", of the warp and
// escape skills: a quick sweep up.
inline void WriteHeroSounds(const std::filesystem::path& folder) {
    std::vector<double> heal;
    audio::AddTone(heal, 0, 0.08, 784, 0.4, 0.05);
    audio::AddTone(heal, 0.07, 0.08, 988, 0.4, 0.05);
    audio::AddTone(heal, 0.14, 0.2, 1175, 0.45, 0.08);
    WriteFile(folder / "Sound" / "Heal.wav", audio::WaveBytes(heal));
    std::vector<double> warp;
    for (int step = 0; step < 8; ++step)
        audio::AddTone(warp, 0.03 * step, 0.05, 440.0 * (1 + step / 4.0), 0.3, 0.04);
    WriteFile(folder / "Sound" / "Warp.wav", audio::WaveBytes(warp));
}

// The trainer at (8, 12) and Cora at (11, 3): free cells of the village.
inline void AddHeroEvents(TZavMap& map) {
    TZavEventPageItem& trainer = AddEvent(map, "Trainer", 8, 12).Pages.ById(1);
    trainer.CharSetName = "People";
    trainer.CharSetIndex = 2;
    trainer.Priority = 1; // on the party's level: spoken to from in front
    // The whole party (p0 0) or Alex (p0 1, p1 1); amounts as values (mode 0).
    // Hero commands alone, so that the menu's end-to-end run keeps its frames
    // whatever other commands do. The potions wait in the bag for the menu.
    trainer.SetScript(Script({
        Line(kChangeHP, 0, "", {0, 0, 1, 0, 30, 0}),
        Line(kChangeCondition, 0, "", {1, 2, 0, 2}), // Brianna is poisoned
        Line(kChangeEquipment, 0, "", {1, 1, 1, 0}), // Alex's sword back in the bag
        Line(kChangeItems, 0, "", {0, 0, kPotion, 0, 2}),
        Line(kChangeItems, 0, "", {0, 0, kTome, 0, 1}),
        Line(kChangeSkills, 0, "", {1, 1, 0, 0, kCure}),
        Line(kChangeExp, 0, "", {0, 0, 0, 0, 40, 1}), // with the level-up lines
    }));

    TZavEventPageItem& joining = AddEvent(map, "Cora", 11, 3).Pages.ById(1);
    joining.CharSetName = "Heroes";
    joining.CharSetIndex = 2;
    joining.Priority = 1;
    joining.SetScript(Script({
        Line(kShowMessage, 0, "I'm Cora. Two blades are better than one!"),
        Line(kChangeParty, 0, "", {0, 0, kCora}),
        Line(kEraseEvent, 0, ""),
    }));
}

} // namespace sample
