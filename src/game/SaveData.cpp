#include "SaveData.h"

#include "ZGD_System.h"

TZavgSaveData* ZavgSaveData = nullptr;

TZavgSaveData::TZavgSaveData() { ZavgSystem = new TZavgSystem(); }

TZavgSaveData::~TZavgSaveData() {
    delete ZavgSystem;
    ZavgSystem = nullptr;
}

void TZavgSaveData::ResetAll() { ZavgSystem->Reset(); }
