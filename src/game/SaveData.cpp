#include "SaveData.h"

#include "ZGD_Panorama.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

TZavgSaveData* ZavgSaveData = nullptr;

TZavgSaveData::TZavgSaveData() {
    ZavgSystem = new TZavgSystem();
    ZavgScreen = new TZavgScreen();
    ZavgPicture = new TZavgPicture();
    ZavgPanorama = new TZavgPanorama();
    ZavgScripter = new TZavgScripter();
    ZavgBattleScripter = new TZavgBattleScripter();
}

TZavgSaveData::~TZavgSaveData() {
    delete ZavgSystem;
    ZavgSystem = nullptr;
    delete ZavgScreen;
    ZavgScreen = nullptr;
    delete ZavgPicture;
    ZavgPicture = nullptr;
    delete ZavgPanorama;
    ZavgPanorama = nullptr;
    delete ZavgScripter;
    ZavgScripter = nullptr;
    delete ZavgBattleScripter;
    ZavgBattleScripter = nullptr;
}

void TZavgSaveData::ResetAll() {
    ZavgSystem->Reset();
    ZavgScreen->Reset();
    ZavgPicture->Reset();
    ZavgPanorama->Reset();
    ZavgScripter->Reset();
    ZavgBattleScripter->Reset();
}
