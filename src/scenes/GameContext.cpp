#include "GameContext.h"

TZavGameContext::TZavGameContext(TZavgGameObjects::Files files) : game_(files) {
    // The interpreters reach the window and the pool from now on.
    SetSceneLink(&sceneLink_);
}

TZavGameContext::~TZavGameContext() {
    SetSceneLink(nullptr);
}
