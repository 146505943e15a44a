#include "SaveData.h"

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
    ZavgMonster->Reset();
    ZavgBattleScripter->Reset();
}
