/*
 * Gives the scenes link neutral answers: the queries return false, zero, an empty string or a
 * default branch byte, and the commands do nothing. No state is held, so a setter does not change
 * what its getter returns: SetInnPrice(50) followed by InnPrice() still gives 0. A test therefore
 * derives from this class and overrides both halves of a pair whose value has to survive, or the
 * single command it wants to record.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZGD_ScriptLinks.h"

namespace testing_support {

// The scenes link for tests of the game state without the scenes: no window
// is shown, the pool is empty and the field does nothing. Tests override the
// entries they watch.
class SceneLinkDouble : public TZavgSceneLink {
public:
    bool TestPlay() const override { return false; }
    bool ExeReadOnly() const override { return false; }
    std::string GameFolderName() const override { return {}; }
    bool IsShown() const override { return false; }
    int32_t Closing() const override { return 0; }
    bool WindowWasOpen() const override { return false; }
    void BeginMessage() override {}
    int32_t LineCount() const override { return 0; }
    void AddLine(const std::string&) override {}
    void AddChoice(const std::string&) override {}
    void Close() override {}
    void Hide() override {}
    bool InnPending() const override { return false; }
    void SetInnPending(bool) override {}
    int32_t InnPrice() const override { return 0; }
    void SetInnPrice(int32_t) override {}
    TZavgBranchByte ChoiceResultTarget() const override { return {}; }
    void SetChoiceResultTarget(const TZavgBranchByte&) override {}
    void SetChoiceCancelValue(int32_t) override {}
    void SetNumberDigits(int32_t) override {}
    void SetNumberVariable(int32_t) override {}
    TZavgBranchByte BattleBranchPointer() const override { return {}; }
    void SetBattleParameters(int32_t, const std::string&, bool, bool, bool,
                             const TZavgBranchByte&) override {}
    void SetBackdropName(const std::string&) override {}
    void LoadBackdrop() override {}
    // Returns to its caller here. A test that needs control to leave the interpreter at this point
    // has to override it with a body that throws.
    void EndByEvent() override {}
    // Stays 0 even after PoolAdd, and PoolTake then hands out an empty string instead of failing.
    int32_t PoolCount() const override { return 0; }
    std::string PoolTake() override { return {}; }
    void PoolAdd(const std::string&) override {}
    void Inn() override {}
    void SetTeleport(int32_t, int32_t, int32_t) override {}
    void DoTeleport() override {}
    void EraseScreen(uint8_t) override {}
    void ShowScreen(uint8_t) override {}
    void BattleStart() override {}
    void AllDeadCheck() override {}
    void FadeOutScene(double) override {}
    void SetShop(int32_t, int32_t, const TZavgBranchByte&, const std::vector<int32_t>&) override {}
    void SetNameEntry(int32_t, int32_t, uint8_t) override {}
    void SetSaveScreen(uint8_t, uint8_t) override {}
};

} // namespace testing_support
