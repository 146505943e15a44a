// Reads the input as the battle's part of a database: a CatalogList each of
// conditions, skills, monsters and troops. Bad input may only end in
// EReadError. The first troop that loads is then fought for a few turns as the
// battle state does it, with a party of two heroes: its enemies set up, its
// pages started and run, every enemy's and hero's action chosen, the effects
// and the animation updated and drawn. A failure there may only be one of the
// program's own errors (a record a lookup does not find), never a crash or a
// hang.

#include <cstdint>
#include <span>

#include "GameContext.h"
#include "OrvaneDraw.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

constexpr int kTurns = 3;
constexpr int kPagesATurn = 4;
constexpr int kFramesAPage = 8;
constexpr int kFramesATurn = 4;

void FightFirstTroop(TOrvaneBoard& board) {
    const TZavMonGroupItem* troop = DbMonGroup->ItemAt(0);
    if (!troop) return;
    TZavgMonster& enemies = *ZavgMonster;
    TZavgBattleScripter& pages = *ZavgBattleScripter;
    enemies.SetupGroup(troop->Id);
    for (int turn = 0; turn < kTurns; ++turn) {
        pages.ClearPageFlags();
        for (int page = 0; page < kPagesATurn && pages.StartTroopPages(troop->Id); ++page)
            for (int frame = 0; frame < kFramesAPage && pages.IsRunning(); ++frame) {
                pages.RunBattle();
                enemies.Update();
            }
        enemies.ChooseActions();
        for (int32_t i = 0; i < ZavgPartyInfo->MemberCount(); ++i)
            ZavgPartyInfo->Member(i)->ChooseAction();
        for (int frame = 0; frame < kFramesATurn; ++frame) {
            enemies.Update();
            enemies.Draw(board);
        }
        ZavgPartyInfo->NextTurn();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every object a battle page can reach, as the player makes them.
    static TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    static TZavGameContext context;
    static TOrvaneBoard board = [] {
        TOrvaneBoard b;
        b.SetSize(320, 240);
        return b;
    }();

    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        DbStatus->LoadFromStream(reader);
        DbSkill->LoadFromStream(reader);
        DbMonster->LoadFromStream(reader);
        DbMonGroup->LoadFromStream(reader);
    } catch (const EReadError&) {
        return 0;
    }

    TZavDataBase::ResetTable(*DbPlayer, 2);
    ZavgSaveData->ResetAll();
    for (int32_t id = 1; id <= 2; ++id)
        ZavgPartyInfo->AddMember(id);
    ZavgSystem->SceneRequest = snBattle;
    try {
        FightFirstTroop(board);
    } catch (const Exception&) {
    }
    return 0;
}
