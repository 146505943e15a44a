#pragma once

#include "Singleton.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Map.h"
#include "ZGD_Monster.h"
#include "ZGD_Panorama.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_Screen.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

// Owns the state of a game in progress: creates every game-state singleton,
// resets them together for a new game, and frees them.
class TZavgSaveData {
public:
    TZavgSaveData() = default;
    TZavgSaveData(const TZavgSaveData&) = delete;
    TZavgSaveData& operator=(const TZavgSaveData&) = delete;

    void ResetAll();

private:
    // The game-state singletons in their order: made and reset in it, freed in
    // reverse; each holds its Zavg* global while it lives.
    TOwned<TZavgSystem> system_{ZavgSystem};
    TOwned<TZavgScreen> screen_{ZavgScreen};
    TOwned<TZavgPicture> picture_{ZavgPicture};
    TOwned<TZavgParty> party_{ZavgParty, 0};
    TOwned<TZavgShip> boat_{ZavgBoat, 1};
    TOwned<TZavgShip> ship_{ZavgShip, 2};
    TOwned<TZavgShip> airship_{ZavgAirship, 3};
    TOwned<TZavgPlayer> player_{ZavgPlayer};
    TOwned<TZavgPartyInfo> partyInfo_{ZavgPartyInfo};
    TOwned<TZavgTeleport> teleport_{ZavgTeleport};
    TOwned<TZavgMap> map_{ZavgMap};
    TOwned<TZavgPanorama> panorama_{ZavgPanorama};
    TOwned<TZavgScripter> scripter_{ZavgScripter};
    TOwned<TZavgCommonEvent> commonEvent_{ZavgCommonEvent};
    TOwned<TZavgMonster> monster_{ZavgMonster};
    TOwned<TZavgBattleScripter> battleScripter_{ZavgBattleScripter};
};

extern TSingleton<TZavgSaveData> ZavgSaveData;
