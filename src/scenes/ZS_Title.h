#pragma once

#include <cstdint>

#include "GameWindows.h"
#include "OrvaneSheet.h"
#include "ZS_Base.h"

// Scene 6: once a run the three built-in logos, then the game's title picture
// with its music and a window of three commands: new game, continue, shutdown.
class TZavTitleScene : public TZavScene {
public:
    TZavTitleScene();
    void Reset() override;
    void Draw() override;
    void Update() override;

    uint8_t Started = 0;
    // Since the last reset; cleared when the title is left for a new game or the load screen.
    uint8_t FreshStart = 1;
    // Some save slot 1 to 15 holds a save.
    uint8_t HasSave = 0;
    // Each logo in turn, then the title picture.
    TOrvaneSheet TitlePicture;
    TZavWindow CommandWindow;

private:
    void Start();
    void ShowLogo();
    void Leave();
};
