#include "ZGD_SceneCommands.h"

#include <string>
#include <vector>

#include "ZD_Vocabulary.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;
using Scripter = TZavgBaseScripter;
using Frame = TZavgScriptData;

// The first parameter of the shop's goods.
constexpr int32_t kFirstGoods = 4;
// Cancel in the inn's dialogue chooses not to stay.
constexpr int32_t kInnCancelValue = 2;

uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value);
}

void CmdShop(Scripter&, Frame& frame, const Line& line) {
    ZavgSystem->FaceAllowed = 1;
    std::vector<int32_t> goods;
    for (int32_t i = kFirstGoods; i < line.ParamCount(); ++i)
        goods.push_back(line.Param(i));
    // Parameters 2 and 3 are not read.
    SceneLink().SetShop(line.Param(0), line.Param(1), frame.BranchByte(line.Indent), goods);
    SceneLink().Hide();
    ZavgSystem->SceneRequest = snShop;
}

// A message kind the vocabulary has no texts for offers the stay without words.
const TZavVocabularyInn& InnTexts(int32_t kind) {
    static const TZavVocabularyInn none;
    const TZavVocabularyInn* texts = DbVocabulary->Inn(kind);
    return texts ? *texts : none;
}

// The stay's outcome is in the branch byte when the script goes on: the
// interpreter's inn rule charges and rests once the window has gone.
void CmdInn(Scripter& scripter, Frame& frame, const Line& line) {
    TZavgSceneLink& window = SceneLink();
    const int32_t price = line.Param(1);
    if (price == 0) {
        // Free: no dialogue, the stay is chosen at once.
        window.SetInnPending(true);
        window.SetInnPrice(0);
        const TZavgBranchByte stay = frame.BranchByte(line.Indent);
        window.SetChoiceResultTarget(stay);
        stay.Write(0);
        return;
    }
    const TZavVocabularyInn& texts = InnTexts(line.Param(0));
    ZavgSystem->FaceAllowed = 1;
    window.BeginMessage();
    window.AddLine("\\$" + texts.OfferPrefix + '\x01' + std::to_string(price) +
                   DbVocabulary->Currency + texts.OfferSuffix);
    if (!texts.OfferLine.empty()) window.AddLine(texts.OfferLine);
    // The stay shows disabled while the gold is short; the window refuses it then.
    const bool affordable = ZavgPartyInfo->Gold >= price;
    window.AddChoice((affordable ? "\\C[0]" : "\\C[3]") + texts.CmdStay);
    window.AddChoice("\\C[0]" + texts.CmdCancel);
    window.SetChoiceCancelValue(kInnCancelValue);
    window.SetInnPending(true);
    window.SetInnPrice(price);
    scripter.WaitingForMessage = 1;
    window.SetChoiceResultTarget(frame.BranchByte(line.Indent));
}

void CmdNameInput(Scripter&, Frame&, const Line& line) {
    SceneLink().SetNameEntry(line.Param(0), line.Param(1), LowByte(line.Param(2)));
    SceneLink().Hide();
    ZavgSystem->SceneRequest = snName;
}

// The save screen opened here goes back to the field.
void CmdOpenSaveScreen(Scripter&, Frame&, const Line&) {
    ZavgSystem->SceneRequest = snSaveFile;
    SceneLink().SetSaveScreen(1, 0);
}

void CmdAllowSave(Scripter&, Frame&, const Line& line) {
    ZavgSystem->AllowSave = LowByte(line.Param(0));
}

void CmdOpenMenu(Scripter&, Frame&, const Line&) {
    ZavgSystem->SceneRequest = snMenu;
}

void CmdAllowMenu(Scripter&, Frame&, const Line& line) {
    ZavgSystem->AllowMenu = LowByte(line.Param(0));
}

// The scene that runs, the battle or the field, fades to black first.
void CmdGameOver(Scripter&, Frame&, const Line&) {
    ZavgSystem->PlayMusic(ZavgSystem->GameOverMusic(), false);
    SceneLink().FadeOutScene(3);
    ZavgSystem->SceneRequest = snGameOver;
}

} // namespace

void RegisterSceneCommands(TZavgCommandTable& table) {
    table.Set(ecShop, CmdShop);
    table.Set(ecInn, CmdInn);
    table.Set(ecNameInput, CmdNameInput);
    table.Set(ecOpenSaveScreen, CmdOpenSaveScreen);
    table.Set(ecAllowSave, CmdAllowSave);
    table.Set(ecOpenMenu, CmdOpenMenu);
    table.Set(ecAllowMenu, CmdAllowMenu);
    table.Set(ecGameOver, CmdGameOver);
}
