#pragma once

#include <optional>

#include "GameObjects.h"
#include "GameScenes.h"
#include "GameWindows.h"
#include "SceneLinks.h"
#include "Singleton.h"

// The one owner of the game's objects: what lies below the scenes, then the
// message pool and window, the nine scenes in the order of their numbers, and
// the interpreters' link to them; all made in this order and freed in reverse.
// The main form makes it when it is first shown; tests make one to run scenes.
class TZavGameContext {
public:
    explicit TZavGameContext(TZavgGameObjects::Files files = TZavgGameObjects::Files::None);
    ~TZavGameContext();
    TZavGameContext(const TZavGameContext&) = delete;
    TZavGameContext& operator=(const TZavGameContext&) = delete;

private:
    TZavgGameObjects game_;
    TOwned<TZavMessagePool> messagePool_{ZavMessagePool};
    TOwned<TZavMessageWindow> messageWindow_{ZavMessageWindow, *ZavgSystem};
    TOwned<TZavFieldScene> fieldScene_{ZavFieldScene};
    TOwned<TZavMenuScene> menuScene_{ZavMenuScene};
    TOwned<TZavBattleScene> battleScene_{ZavBattleScene};
    TOwned<TZavShopScene> shopScene_{ZavShopScene};
    TOwned<TZavNameScene> nameScene_{ZavNameScene};
    TOwned<TZavSaveFileScene> saveFileScene_{ZavSaveFileScene};
    TOwned<TZavTitleScene> titleScene_{ZavTitleScene};
    TOwned<TZavGameOverScene> gameOverScene_{ZavGameOverScene};
    TOwned<TZavDebugScene> debugScene_{ZavDebugScene};
    TZavSceneLink sceneLink_{*ZavMessageWindow, *ZavMessagePool,
                             {*ZavFieldScene, *ZavBattleScene, *ZavShopScene, *ZavNameScene,
                              *ZavSaveFileScene}};
};
