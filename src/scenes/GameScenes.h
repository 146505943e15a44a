#pragma once

#include "Singleton.h"
#include "ZS_Battle.h"
#include "ZS_Debug.h"
#include "ZS_Field.h"
#include "ZS_GameOver.h"
#include "ZS_Menu.h"
#include "ZS_Name.h"
#include "ZS_SaveFile.h"
#include "ZS_Shop.h"
#include "ZS_Title.h"

// The nine scenes, one instance each; the game context makes them.
extern TSingleton<TZavFieldScene> ZavFieldScene;
extern TSingleton<TZavMenuScene> ZavMenuScene;
extern TSingleton<TZavBattleScene> ZavBattleScene;
extern TSingleton<TZavShopScene> ZavShopScene;
extern TSingleton<TZavNameScene> ZavNameScene;
extern TSingleton<TZavSaveFileScene> ZavSaveFileScene;
extern TSingleton<TZavTitleScene> ZavTitleScene;
extern TSingleton<TZavGameOverScene> ZavGameOverScene;
extern TSingleton<TZavDebugScene> ZavDebugScene;

// The scene of a scene number, or null for a number that names none.
TZavScene* SceneOf(int sceneNumber);
