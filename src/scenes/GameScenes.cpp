/*
 * Defines the nine scene singletons and turns a scene number into its scene, which lets the game
 * loop update, paint and reset scenes without knowing their types.
 */
#include "GameScenes.h"

#include <array>

TSingleton<TZavFieldScene> ZavFieldScene;
TSingleton<TZavMenuScene> ZavMenuScene;
TSingleton<TZavBattleScene> ZavBattleScene;
TSingleton<TZavShopScene> ZavShopScene;
TSingleton<TZavNameScene> ZavNameScene;
TSingleton<TZavSaveFileScene> ZavSaveFileScene;
TSingleton<TZavTitleScene> ZavTitleScene;
TSingleton<TZavGameOverScene> ZavGameOverScene;
TSingleton<TZavDebugScene> ZavDebugScene;

TZavScene* SceneOf(int sceneNumber) {
    if (sceneNumber < 0 || sceneNumber >= kSceneCount) return nullptr;
    // Filled anew on each call, so it holds the singletons' present pointers. Each sn number must
    // stay below kSceneCount, as it indexes the array unchecked.
    std::array<TZavScene*, kSceneCount> scenes{};
    scenes[snField] = ZavFieldScene;
    scenes[snMenu] = ZavMenuScene;
    scenes[snBattle] = ZavBattleScene;
    scenes[snShop] = ZavShopScene;
    scenes[snName] = ZavNameScene;
    scenes[snSaveFile] = ZavSaveFileScene;
    scenes[snTitle] = ZavTitleScene;
    scenes[snGameOver] = ZavGameOverScene;
    scenes[snDebug] = ZavDebugScene;
    return scenes[sceneNumber];
}
