#include "SaveData.h"

#include "Exception.h"
#include "ZD_MapTree.h"
#include "ZGD_ScriptLinks.h"

TSingleton<TZavgSaveData> ZavgSaveData;

void TZavgSaveData::ResetAll() {
    ZavgSystem->Reset();
    ZavgScreen->Reset();
    ZavgPicture->Reset();
    ZavgParty->Reset();
    ZavgBoat->Reset();
    ZavgShip->Reset();
    ZavgAirship->Reset();
    ZavgPlayer->Reset();
    ZavgPartyInfo->Reset();
    ZavgTeleport->Reset();
    ZavgMap->Reset();
    ZavgPanorama->Reset();
    ZavgScripter->Reset();
    ZavgCommonEvent->Reset();
    ZavgBattleScripter->Reset();
}

void TZavgSaveData::NewGame() {
    ResetAll();
    const TZavMapStartPosition& start = MapTree->StartPosition;
    if (start.PartyMapId == 0) throw Exception("Create Start Party Position");
    TZavgSceneLink& field = SceneLink();
    field.SetTeleport(start.PartyMapId, start.PartyX, start.PartyY);
    field.DoTeleport();
}
