#pragma once

#include <cstdint>

#include "OrvaneSheet.h"
#include "ZS_Base.h"

// Scene 7: the game-over picture, faded in slowly, until a key sends the
// player back to the title.
class TZavGameOverScene : public TZavScene {
public:
    TZavGameOverScene();
    void Reset() override;
    void Draw() override;
    void Update() override;

    uint8_t Started = 0;
    TOrvaneSheet GameOverPicture;

private:
    void Start();
    void Leave();
};
