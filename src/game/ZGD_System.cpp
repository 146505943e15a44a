#include "ZGD_System.h"

TZavgSystem* ZavgSystem = nullptr;

void TZavgSystem::Reset() {
    SceneRequest = 0;
    FrameCounter = 0;
}
