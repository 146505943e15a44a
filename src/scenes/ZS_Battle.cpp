#include "ZS_Battle.h"

#include "RuntimeData.h"

void TZavBattleScene::LoadBackdrop() {
    BackdropSheet.SetSize(320, 160);
    BackdropSheet.LoadFromFile(FindResourceFile(BackdropName, "Backdrop", ImageExtensions), true);
}

void TZavBattleScene::EndByEvent() {
    throw EZavBattleEnd();
}
