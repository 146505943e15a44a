#pragma once

#include "ZS_Battle.h"
#include "ZS_Debug.h"
#include "ZS_Field.h"
#include "ZS_GameOver.h"
#include "ZS_Menu.h"
#include "ZS_Name.h"
#include "ZS_SaveFile.h"
#include "ZS_Shop.h"
#include "ZS_Title.h"

// The nine scenes, one instance each, in the order of their scene numbers 0 to 8.
extern TZavFieldScene* ZavFieldScene;
extern TZavMenuScene* ZavMenuScene;
extern TZavBattleScene* ZavBattleScene;
extern TZavShopScene* ZavShopScene;
extern TZavNameScene* ZavNameScene;
extern TZavSaveFileScene* ZavSaveFileScene;
extern TZavTitleScene* ZavTitleScene;
extern TZavGameOverScene* ZavGameOverScene;
extern TZavDebugScene* ZavDebugScene;

void CreateScenes();
void FreeScenes();
// The scene of a scene number, or null for a number that names none.
TZavScene* SceneOf(int sceneNumber);
// Runs the update of the scene of that number; other numbers run nothing.
void UpdateScene(int sceneNumber);
