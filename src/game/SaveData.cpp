#include "SaveData.h"

#include "ZGD_CmnEvent.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

TZavgSaveData* ZavgSaveData = nullptr;

TZavgSaveData::TZavgSaveData() {
    ZavgSystem = new TZavgSystem();
    ZavgScripter = new TZavgScripter();
    ZavgCommonEvent = new TZavgCommonEvent();
    ZavgBattleScripter = new TZavgBattleScripter();
}

TZavgSaveData::~TZavgSaveData() {
    delete ZavgSystem;
    ZavgSystem = nullptr;
    delete ZavgScripter;
    ZavgScripter = nullptr;
    delete ZavgCommonEvent;
    ZavgCommonEvent = nullptr;
    delete ZavgBattleScripter;
    ZavgBattleScripter = nullptr;
}

void TZavgSaveData::ResetAll() {
    ZavgSystem->Reset();
    ZavgScripter->Reset();
    ZavgCommonEvent->Reset();
    ZavgBattleScripter->Reset();
}
