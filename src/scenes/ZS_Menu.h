#pragma once

#include <array>
#include <cstdint>

#include "GameWindows.h"
#include "ZS_Base.h"

class TZavgPlayerItem;

// ---------------------------------------------------------------- the menu's windows

// The party on the right of the main menu: faces, names, titles, levels,
// conditions, experience, HP and SP, one member every 58 pixels; its cursor
// picks a hero for skills and equipment.
class TZavMenuStatusWindow1 : public TZavWindow {
public:
    void Open();
    // The faces over the window while it is shown.
    void Draw() override;
};

// Whom an item or skill is used on: the members with level, condition, HP and
// SP, and beside them the name of what is used and its count or cost.
class TZavMenuStatusWindow2 : public TZavWindow {
public:
    void Open();
    // The member rows, written again after every use.
    void Refresh() override;
    void Hide() override;
    void Draw() override;
    // One cursor over every member.
    void CoverWholeParty();
    // One cursor over the row of the member at this party index.
    void CoverOnly(int32_t member);

    TZavWindow NameWindow;
    TZavWindow CountWindow;
};

// The teleport destinations besides the escape target, by their map names.
class TZavTeleportWindow : public TZavWindow {
public:
    void Open();
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
};

// The end-game question and its yes and no.
class TZavEndWindow : public TZavWindow {
public:
    void Open();
    void Hide() override;
    void Update() override;
    void Draw() override;

    TZavWindow PromptWindow;
};

class TZavEquipWindow;

// The equipment screen's parameters: the hero's four battle values, and while
// a candidate is previewed the values it would give, coloured by rise or fall.
class TZavEquipSubWindow1 : public TZavWindow {
public:
    explicit TZavEquipSubWindow1(TZavEquipWindow& owner) : owner_(owner) {}
    void Refresh() override;
    void DrawPreview();

    // Attack, defense, spirit and agility at the last refresh.
    std::array<int32_t, 4> Remembered{};

private:
    TZavEquipWindow& owner_;
};

// The equipment screen's five slots; its cursor picks the slot.
class TZavEquipSubWindow2 : public TZavWindow {
public:
    explicit TZavEquipSubWindow2(TZavEquipWindow& owner) : owner_(owner) {}
    void Refresh() override;

private:
    TZavEquipWindow& owner_;
};

// The equipment screen: the list of what fits the chosen slot (this window),
// the slot window, the parameter window and the help line. Moving over a
// candidate previews it in the slot without touching the inventory; deciding
// equips it. Left and right go to the next or previous member; it hides
// itself on a cancel in the slot choice.
class TZavEquipWindow : public TZavWindow {
public:
    // The scene fades around a change of hero.
    explicit TZavEquipWindow(TZavScene& scene) : scene_(scene) {}

    void Open(int32_t heroId);
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    void Refresh() override;
    void Hide() override;
    void Update() override;
    void Draw() override;
    void UpdateHelp();
    TZavgPlayerItem& Hero() const;
    // The candidate under the list's cursor; 0 for the empty row.
    int32_t CandidateAtCursor() const;

    int32_t EquipHero = 0;
    int32_t EquipSlotIndex = 0;
    std::array<uint16_t, 5> SavedEquipment{};
    int32_t PreviewIndex = -1;
    TZavHelpWindow HelpWindow;
    TZavEquipSubWindow1 ParameterWindow{*this};
    TZavEquipSubWindow2 SlotWindow{*this};

private:
    void RestoreSaved();
    void ChooseSlot();
    void ChooseCandidate();
    void SwitchHero(bool next);

    TZavScene& scene_;
};

// ---------------------------------------------------------------- the scene

// Scene 1, the menu of the field: items, skills, equipment, save and end game
// over the party's status and gold. Items and skills are used here on one
// member or all, or act at once (switches, teleport, escape).
class TZavMenuScene : public TZavScene {
public:
    enum State : uint8_t {
        msMain,
        msItemList,
        msItemTarget,
        msSkillList,
        msSkillTarget,
        msTeleportList,
        msEquipment,
        msEndConfirmation,
    };
    // The command window's entries.
    enum Command : int32_t { cmItem, cmSkill, cmEquipment, cmSave, cmEndGame };

    TZavMenuScene();
    void Reset() override;
    void Update() override;
    void Draw() override;

    uint8_t MenuState = msMain;
    uint8_t Started = 0;
    TZavWindow CommandWindow;
    TZavGoldWindow GoldWindow;
    TZavMenuStatusWindow1 StatusWindow;
    TZavMenuStatusWindow2 TargetWindow;
    TZavItemWindow ItemWindow;
    TZavSkillWindow SkillWindow;
    TZavTeleportWindow TeleportWindow;
    TZavEquipWindow EquipWindow{*this};
    TZavEndWindow EndWindow;
    // Where the lists stood when they were left for a target or the teleport list.
    int32_t ItemTopRow = 0;
    int32_t ItemIndex = 0;
    int32_t SkillTopRow = 0;
    int32_t SkillIndex = 0;
    // The item being used; 0 while a hero's own skill is.
    int32_t MenuUsedItem = 0;
    // The skill being used, also that of a skill item.
    int32_t MenuUsedSkill = 0;

    // --- using items and skills ---

    void UseItemOnTarget();
    void UseSkillOnTarget();
    // Whether anything happened to the member.
    bool ApplyMedicine(TZavgPlayerItem& member);
    bool ApplySkill(TZavgPlayerItem& user, TZavgPlayerItem& member);
    // One use of the item, or the SP of the hero who uses the skill.
    void PaySkillCost();

private:
    void Start();
    void Leave();
    void QuickLeave();
    // To the field, black, reset.
    void LeaveFading(double step);
    // The screen in the background colour, presented.
    void Clear();
    void BackToMain();
    void UpdateMain();
    void UpdateItemList();
    // The item or skill target.
    void UpdateTarget();
    void UpdateSkillList();
    void UpdateTeleportList();
    void UpdateEndConfirmation();
    void OpenItemList(bool restore);
    void OpenSkillList(bool restore);
    // The list is left for the target window, with the cursor over one
    // member, the whole party or the user alone.
    void EnterTarget(State state);
    // Back from a target or the teleport list, where the list stood.
    void ReturnToList(bool items);
    // A hero's skill or a skill item's, by the skill's type.
    void UseSkillByType();
    // The name of what is used and how many are carried, or its SP cost.
    void WriteUseInfo();
    // The member the main status window's cursor picked.
    TZavgPlayerItem* PickedHero() const;
    // The member under the target window's cursor.
    TZavgPlayerItem* TargetMember() const;
    // Whoever uses the skill: the picked hero, or for a skill item the
    // highest-level member it allows who can act.
    TZavgPlayerItem& SkillUser() const;
    void UseSwitchItem();
    // The field skills of the skill list or a skill item.
    void UseSwitchSkill();
    void UseEscapeSkill();
    void TravelToDestination(int32_t index);
};
