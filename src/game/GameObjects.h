#pragma once

#include <optional>

#include "DataBaseObj.h"
#include "MultiInput.h"
#include "SaveData.h"
#include "Singleton.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"

// Every game object below the scenes, made in the order of their dependencies
// and freed in reverse: the input object (its 10 ms timer runs while it
// lives), the map tree and the current map, the database, and the state of a
// game in progress, reset. The main form makes one through its context; tests
// make one to get the objects the code under test reaches.
class TZavgGameObjects {
public:
    enum class Files {
        Read, // the map tree and the database from the game folder, as the player starts
        None, // empty ones, for tests that fill them in code
    };

    explicit TZavgGameObjects(Files files = Files::None);
    TZavgGameObjects(const TZavgGameObjects&) = delete;
    TZavgGameObjects& operator=(const TZavgGameObjects&) = delete;

private:
    // Made one by one in the constructor, since files are read between them.
    std::optional<TOwned<TMultiInput>> input_;
    std::optional<TOwned<TZavMapTree>> mapTree_;
    std::optional<TOwned<TZavMap>> currentMap_;
    std::optional<TOwned<TZavDataBase>> dataBase_;
    std::optional<TOwned<TZavgSaveData>> saveData_;
};
