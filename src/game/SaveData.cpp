#include "SaveData.h"

#include "ZGD_CmnEvent.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

TZavgSaveData* ZavgSaveData = nullptr;

TZavgSaveData::TZavgSaveData() {
    ZavgSystem = new TZavgSystem();
    ZavgTeleport = new TZavgTeleport();
    ZavgScripter = new TZavgScripter();
    ZavgCommonEvent = new TZavgCommonEvent();
    ZavgBattleScripter = new TZavgBattleScripter();
}

TZavgSaveData::~TZavgSaveData() {
    delete ZavgSystem;
    ZavgSystem = nullptr;
    delete ZavgTeleport;
    ZavgTeleport = nullptr;
    delete ZavgScripter;
    ZavgScripter = nullptr;
    delete ZavgCommonEvent;
    ZavgCommonEvent = nullptr;
    delete ZavgBattleScripter;
    ZavgBattleScripter = nullptr;
}

void TZavgSaveData::ResetAll() {
    ZavgSystem->Reset();
    ZavgTeleport->Reset();
    ZavgScripter->Reset();
    ZavgCommonEvent->Reset();
    ZavgBattleScripter->Reset();
}
