/*
 * Carries the interpreters' requests to the scenes: each setter fills fields of one scene and must
 * run before that scene reads them, since nothing is opened here. The other methods read globals
 * or choose which scene fades.
 */
#include "SceneLinks.h"

#include "GameDataUnit.h"
#include "ZGD_System.h"

bool TZavSceneLink::TestPlay() const {
    return IsTestPlay != 0;
}

void TZavSceneLink::FadeOutScene(double step) {
    // Any request other than snBattle falls to the field scene.
    if (ZavgSystem->SceneRequest == snBattle)
        battle_.FadeOut(step);
    else
        field_.FadeOut(step);
}

void TZavSceneLink::SetShop(int32_t type, int32_t messageSet, const TZavgBranchByte& branch,
                            const std::vector<int32_t>& goods) {
    shop_.ShopType = type;
    shop_.ShopMessageSet = messageSet;
    shop_.BranchPointer = branch;
    shop_.ShopGoods = goods;
}

void TZavSceneLink::SetNameEntry(int32_t heroId, int32_t page, uint8_t showCurrentName) {
    name_.HeroId = heroId;
    name_.Page = page;
    name_.ShowCurrentName = showCurrentName;
}

void TZavSceneLink::SetSaveScreen(uint8_t saveMode, uint8_t fromMenu) {
    saveFile_.SaveMode = saveMode;
    saveFile_.FromMenu = fromMenu;
}

void TZavSceneLink::SetBattleParameters(int32_t troopId, const std::string& backdrop,
                                        bool escapeAllowed, bool defeatContinues,
                                        bool firstStrike, const TZavgBranchByte& result) {
    battle_.TroopId = troopId;
    battle_.BackdropName = backdrop;
    // The flags are stored as 1 or 0.
    battle_.EscapeAllowed = escapeAllowed ? 1 : 0;
    battle_.DefeatContinues = defeatContinues ? 1 : 0;
    battle_.PartyStrikesFirst = firstStrike ? 1 : 0;
    battle_.BranchPointer = result;
}

bool TZavSceneLink::ExeReadOnly() const {
    // Without the leading :: the name would mean this member function instead of the global flag;
    // GameFolderName below needs it for the same reason.
    return ::ExeReadOnly != 0;
}

std::string TZavSceneLink::GameFolderName() const {
    return ::GameFolderName;
}
