#include "SceneLinks.h"

#include "GameDataUnit.h"

bool TZavSceneLink::TestPlay() const {
    return IsTestPlay != 0;
}
