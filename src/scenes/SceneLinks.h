/*
 * Implements the interface the interpreters call by passing calls on to the message window, the
 * message pool or one of five scenes. The object keeps only references, so what it reports lives
 * in those targets or in globals and is read afresh at each call. The setters for shop, name
 * entry, save screen and battle leave values in the scene's fields and open nothing themselves.
 */
#pragma once

#include <cstdint>
#include <string>

#include "GameWindows.h"
#include "ZS_Battle.h"
#include "ZS_Field.h"
#include "ZS_Name.h"
#include "ZS_SaveFile.h"
#include "ZS_Shop.h"
#include "ZGD_ScriptLinks.h"

// The scenes layer as the interpreters reach it: test play, the message window
// and pool, the field scene, the battle's result and the parameters of the
// scenes that commands open. The game context sets it once they all exist, and
// sets it back before they go.
class TZavSceneLink : public TZavgSceneLink {
public:
    // Groups the scene references into one constructor argument. The constructor copies the
    // references out, so the group itself may be a temporary, but the scenes must outlive the
    // link.
    struct Scenes {
        TZavFieldScene& Field;
        TZavBattleScene& Battle;
        TZavShopScene& Shop;
        TZavNameScene& Name;
        TZavSaveFileScene& SaveFile;
    };

    TZavSceneLink(TZavMessageWindow& window, TZavMessagePool& pool, const Scenes& scenes)
        : window_(window), pool_(pool), field_(scenes.Field), battle_(scenes.Battle),
          shop_(scenes.Shop), name_(scenes.Name), saveFile_(scenes.SaveFile) {}

    bool TestPlay() const override;
    bool ExeReadOnly() const override;
    std::string GameFolderName() const override;

    bool IsShown() const override { return window_.IsShown(); }
    int32_t Closing() const override { return window_.Closing; }
    bool WindowWasOpen() const override { return window_.WindowWasOpen; }
    void BeginMessage() override { window_.BeginMessage(); }
    int32_t LineCount() const override { return window_.LineCount(); }
    void AddLine(const std::string& text) override { window_.AddLine(text); }
    void AddChoice(const std::string& text) override { window_.AddChoice(text); }
    void Close() override { window_.Close(); }
    void Hide() override { window_.Hide(); }
    bool InnPending() const override { return window_.InnPending; }
    // Flag and price are separate fields: setting one leaves the other as it was.
    void SetInnPending(bool pending) override { window_.InnPending = pending; }
    int32_t InnPrice() const override { return window_.InnPrice; }
    void SetInnPrice(int32_t price) override { window_.InnPrice = price; }
    // Unset: a handle that reads nothing.
    TZavgBranchByte ChoiceResultTarget() const override {
        return window_.ChoiceResultTarget.value_or(TZavgBranchByte{});
    }
    void SetChoiceResultTarget(const TZavgBranchByte& target) override {
        // Fills the optional. No method here empties it again, so the target stays until it is
        // replaced or the window itself resets it.
        window_.ChoiceResultTarget = target;
    }
    void SetChoiceCancelValue(int32_t value) override { window_.ChoiceCancelValue = value; }
    void SetNumberDigits(int32_t digits) override { window_.NumberDigits = digits; }
    void SetNumberVariable(int32_t variableId) override { window_.NumberVariable = variableId; }

    // Reads the same field that SetBattleParameters fills from its result argument.
    TZavgBranchByte BattleBranchPointer() const override { return battle_.BranchPointer; }
    void SetBattleParameters(int32_t troopId, const std::string& backdrop, bool escapeAllowed,
                             bool defeatContinues, bool firstStrike,
                             const TZavgBranchByte& result) override;
    // Changes only the name field. LoadBackdrop is a separate call without arguments, so the name
    // has to be set first.
    void SetBackdropName(const std::string& name) override { battle_.BackdropName = name; }
    void LoadBackdrop() override { battle_.LoadBackdrop(); }
    void EndByEvent() override { battle_.EndByEvent(); }

    int32_t PoolCount() const override { return pool_.Count(); }
    std::string PoolTake() override { return pool_.Take(); }
    void PoolAdd(const std::string& line) override { pool_.Add(line); }

    void Inn() override { field_.Inn(); }
    // Hands over the destination only. DoTeleport takes no arguments, so this call has to come
    // before it.
    void SetTeleport(int32_t mapId, int32_t x, int32_t y) override { field_.SetTeleport(mapId, x, y); }
    void DoTeleport() override { field_.DoTeleport(); }
    void EraseScreen(uint8_t type) override { field_.EraseScreen(type); }
    void ShowScreen(uint8_t type) override { field_.ShowScreen(type); }
    void BattleStart() override { field_.BattleStart(); }
    void AllDeadCheck() override { field_.AllDeadCheck(); }

    void FadeOutScene(double step) override;

    void SetShop(int32_t type, int32_t messageSet, const TZavgBranchByte& branch,
                 const std::vector<int32_t>& goods) override;
    void SetNameEntry(int32_t heroId, int32_t page, uint8_t showCurrentName) override;
    void SetSaveScreen(uint8_t saveMode, uint8_t fromMenu) override;

private:
    // None of these is owned. References cannot be bound to another object, so the class has no
    // copy assignment either.
    TZavMessageWindow& window_;
    TZavMessagePool& pool_;
    TZavFieldScene& field_;
    TZavBattleScene& battle_;
    TZavShopScene& shop_;
    TZavNameScene& name_;
    TZavSaveFileScene& saveFile_;
};
