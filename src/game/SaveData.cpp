#include "SaveData.h"

#include "ZGD_CmnEvent.h"
#include "ZGD_Map.h"
#include "ZGD_Panorama.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_Screen.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

TZavgSaveData* ZavgSaveData = nullptr;

// The game-state singletons in their order: made in it, reset in it, freed in it.
TZavgSaveData::TZavgSaveData() {
    ZavgSystem = new TZavgSystem();
    ZavgScreen = new TZavgScreen();
    ZavgPicture = new TZavgPicture();
    ZavgParty = new TZavgParty(0);
    ZavgBoat = new TZavgShip(1);
    ZavgShip = new TZavgShip(2);
    ZavgAirship = new TZavgShip(3);
    ZavgPlayer = new TZavgPlayer();
    ZavgPartyInfo = new TZavgPartyInfo();
    ZavgTeleport = new TZavgTeleport();
    ZavgMap = new TZavgMap();
    ZavgPanorama = new TZavgPanorama();
    ZavgScripter = new TZavgScripter();
    ZavgCommonEvent = new TZavgCommonEvent();
    ZavgBattleScripter = new TZavgBattleScripter();
}

namespace {
template <typename T> void Free(T*& singleton) {
    delete singleton;
    singleton = nullptr;
}
} // namespace

TZavgSaveData::~TZavgSaveData() {
    Free(ZavgSystem);
    Free(ZavgScreen);
    Free(ZavgPicture);
    Free(ZavgParty);
    Free(ZavgBoat);
    Free(ZavgShip);
    Free(ZavgAirship);
    Free(ZavgPlayer);
    Free(ZavgPartyInfo);
    Free(ZavgTeleport);
    Free(ZavgMap);
    Free(ZavgPanorama);
    Free(ZavgScripter);
    Free(ZavgCommonEvent);
    Free(ZavgBattleScripter);
}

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
