#include "SceneLinks.h"

#include "GameDataUnit.h"

bool TZavSceneLink::TestPlay() const {
    return IsTestPlay != 0;
}

bool TZavSceneLink::ExeReadOnly() const {
    return ::ExeReadOnly != 0;
}

std::string TZavSceneLink::GameFolderName() const {
    return ::GameFolderName;
}
