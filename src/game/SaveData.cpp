#include "SaveData.h"

#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

TZavgSaveData* ZavgSaveData = nullptr;

TZavgSaveData::TZavgSaveData() {
    ZavgSystem = new TZavgSystem();
    ZavgParty = new TZavgParty(0);
    ZavgBoat = new TZavgShip(1);
    ZavgShip = new TZavgShip(2);
    ZavgAirship = new TZavgShip(3);
    ZavgMap = new TZavgMap();
    ZavgScripter = new TZavgScripter();
    ZavgBattleScripter = new TZavgBattleScripter();
}

TZavgSaveData::~TZavgSaveData() {
    delete ZavgSystem;
    ZavgSystem = nullptr;
    delete ZavgParty;
    ZavgParty = nullptr;
    delete ZavgBoat;
    ZavgBoat = nullptr;
    delete ZavgShip;
    ZavgShip = nullptr;
    delete ZavgAirship;
    ZavgAirship = nullptr;
    delete ZavgMap;
    ZavgMap = nullptr;
    delete ZavgScripter;
    ZavgScripter = nullptr;
    delete ZavgBattleScripter;
    ZavgBattleScripter = nullptr;
}

void TZavgSaveData::ResetAll() {
    ZavgSystem->Reset();
    ZavgParty->Reset();
    ZavgBoat->Reset();
    ZavgShip->Reset();
    ZavgAirship->Reset();
    ZavgMap->Reset();
    ZavgScripter->Reset();
    ZavgBattleScripter->Reset();
}
