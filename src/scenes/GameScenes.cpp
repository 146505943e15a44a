#include "GameScenes.h"

TZavFieldScene* ZavFieldScene = nullptr;
TZavMenuScene* ZavMenuScene = nullptr;
TZavBattleScene* ZavBattleScene = nullptr;
TZavShopScene* ZavShopScene = nullptr;
TZavNameScene* ZavNameScene = nullptr;
TZavSaveFileScene* ZavSaveFileScene = nullptr;
TZavTitleScene* ZavTitleScene = nullptr;
TZavGameOverScene* ZavGameOverScene = nullptr;
TZavDebugScene* ZavDebugScene = nullptr;

void CreateScenes() {
    ZavFieldScene = new TZavFieldScene();
    ZavMenuScene = new TZavMenuScene();
    ZavBattleScene = new TZavBattleScene();
    ZavShopScene = new TZavShopScene();
    ZavNameScene = new TZavNameScene();
    ZavSaveFileScene = new TZavSaveFileScene();
    ZavTitleScene = new TZavTitleScene();
    ZavGameOverScene = new TZavGameOverScene();
    ZavDebugScene = new TZavDebugScene();
}

namespace {
template <typename T> void Free(T*& scene) {
    delete scene;
    scene = nullptr;
}
} // namespace

void FreeScenes() {
    Free(ZavFieldScene);
    Free(ZavMenuScene);
    Free(ZavBattleScene);
    Free(ZavShopScene);
    Free(ZavNameScene);
    Free(ZavSaveFileScene);
    Free(ZavTitleScene);
    Free(ZavGameOverScene);
    Free(ZavDebugScene);
}

TZavScene* SceneOf(int sceneNumber) {
    switch (sceneNumber) {
    case 0: return ZavFieldScene;
    case 1: return ZavMenuScene;
    case 2: return ZavBattleScene;
    case 3: return ZavShopScene;
    case 4: return ZavNameScene;
    case 5: return ZavSaveFileScene;
    case 6: return ZavTitleScene;
    case 7: return ZavGameOverScene;
    case 8: return ZavDebugScene;
    default: return nullptr;
    }
}

void UpdateScene(int sceneNumber) {
    switch (sceneNumber) {
    case 0: ZavFieldScene->Update(); break;
    case 1: ZavMenuScene->Update(); break;
    case 2: ZavBattleScene->Update(); break;
    case 3: ZavShopScene->Update(); break;
    case 4: ZavNameScene->Update(); break;
    case 5: ZavSaveFileScene->Update(); break;
    case 6: ZavTitleScene->Update(); break;
    case 7: ZavGameOverScene->Update(); break;
    case 8: ZavDebugScene->Update(); break;
    default: break;
    }
}
