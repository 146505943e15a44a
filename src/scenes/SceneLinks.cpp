#include "SceneLinks.h"

#include "GameDataUnit.h"

bool TZavSceneLink::TestPlay() const {
    return IsTestPlay != 0;
}

void TZavSceneLink::SetBattleParameters(int32_t troopId, const std::string& backdrop,
                                        bool escapeAllowed, bool defeatContinues,
                                        bool firstStrike, const TZavgBranchByte& result) {
    battle_.TroopId = troopId;
    battle_.BackdropName = backdrop;
    battle_.EscapeAllowed = escapeAllowed ? 1 : 0;
    battle_.DefeatContinues = defeatContinues ? 1 : 0;
    battle_.PartyStrikesFirst = firstStrike ? 1 : 0;
    battle_.BranchPointer = result;
}

bool TZavSceneLink::ExeReadOnly() const {
    return ::ExeReadOnly != 0;
}

std::string TZavSceneLink::GameFolderName() const {
    return ::GameFolderName;
}
