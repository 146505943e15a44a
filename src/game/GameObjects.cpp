/*
 * Fills the game's global singletons in a fixed order, reading the map tree before the database is
 * made.
 */
#include "GameObjects.h"

TZavgGameObjects::TZavgGameObjects(Files files) {
    input_.emplace(MultiInput);
    mapTree_.emplace(MapTree);
    currentMap_.emplace(CurrentMap, 0);
    if (files == Files::Read) MapTree->Load();
    dataBase_.emplace(ZavDataBase);
    if (files == Files::Read) ZavDataBase->Load();
    saveData_.emplace(ZavgSaveData);
    ZavgSaveData->ResetAll();
}
