/*
 * Carries out event script lines that set system music, sounds, graphics and transitions, play or
 * stop audio, show a movie, or read a key. A handler takes a resource name from the line's text
 * and its options from the numbered parameters, then passes them to the shared system object.
 * Music playback goes through that object's CurrentMusic and MemorizedMusic records, which the
 * memorize, replay and movie commands read or change. RegisterSystemCommands ties the handlers to
 * their command codes, and since they are private to this source, a new one can be reached only
 * through an entry there.
 */
#include "ZGD_SystemCommands.h"

#include "Canzovo.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;

// A music or sound setting made from a command's text and parameters.
struct Music : TZavMusic {
    // The four numbers follow the order of the script parameters. Callers start at parameter 1
    // when parameter 0 picks a slot, and at 0 otherwise.
    Music(const std::string& name, int32_t fadeIn, int32_t volume, int32_t tempo, int32_t balance) {
        FileName = name;
        FadeIn = fadeIn;
        Volume = volume;
        Tempo = tempo;
        Balance = balance;
    }
};

// Like Music, but a sound has no fade-in, so volume is the first number.
struct Sound : TZavSound {
    Sound(const std::string& name, int32_t volume, int32_t tempo, int32_t balance) {
        FileName = name;
        Volume = volume;
        Tempo = tempo;
        Balance = balance;
    }
};

void CmdSetSystemMusic(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    const Music m(line.Text, line.Param(1), line.Param(2), line.Param(3), line.Param(4));
    TZavgSystem& s = *ZavgSystem;
    switch (line.Param(0)) {
    case 0: s.SetBattleMusic(m); break;
    case 1: s.SetVictoryMusic(m); break;
    case 2: s.SetInnMusic(m); break;
    case 3: s.SetBoatMusic(m); break;
    case 4: s.SetShipMusic(m); break;
    case 5: s.SetAirshipMusic(m); break;
    case 6: s.SetGameOverMusic(m); break;
    default: break; // the title music cannot be changed
    }
}

void CmdSetSystemSound(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    const Sound snd(line.Text, line.Param(1), line.Param(2), line.Param(3));
    TZavgSystem& s = *ZavgSystem;
    switch (line.Param(0)) {
    case 0: s.SetCursorSound(snd); break;
    case 1: s.SetDecisionSound(snd); break;
    case 2: s.SetCancelSound(snd); break;
    case 3: s.SetBuzzerSound(snd); break;
    case 4: s.SetBattleStartSound(snd); break;
    case 5: s.SetEscapeSound(snd); break;
    case 6: s.SetEnemyAttackSound(snd); break;
    case 7: s.SetEnemyDamagedSound(snd); break;
    case 8: s.SetHeroDamagedSound(snd); break;
    case 9: s.SetEvasionSound(snd); break;
    case 10: s.SetEnemyDefeatedSound(snd); break;
    case 11: s.SetItemUseSound(snd); break;
    default: break;
    }
}

void CmdSetSystemGraphic(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgSystem->SetSystemGraphic(line.Text, line.Param(0), line.Param(1));
}

void CmdSetTransition(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    // Only the low 8 bits are kept, so 256 would become 0.
    const auto type = static_cast<uint8_t>(line.Param(1));
    TZavgSystem& s = *ZavgSystem;
    // Slots come in pairs, even for erasing the screen and odd for showing it: 0 and 1 for
    // teleports, 2 and 3 for the start of a battle, 4 and 5 for its end.
    switch (line.Param(0)) {
    case 0: s.SetTeleportEraseTransition(type); break;
    case 1: s.SetTeleportShowTransition(type); break;
    case 2: s.SetBattleStartEraseTransition(type); break;
    case 3: s.SetBattleStartShowTransition(type); break;
    case 4: s.SetBattleEndEraseTransition(type); break;
    case 5: s.SetBattleEndShowTransition(type); break;
    default: break;
    }
}

void CmdPlayMusic(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgSystem->PlayMusic(Music(line.Text, line.Param(0), line.Param(1), line.Param(2), line.Param(3)),
                          false);
}

void CmdFadeOutMusic(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgSystem->FadeOutMusic(line.Param(0));
}

void CmdMemorizeMusic(TZavgBaseScripter&, TZavgScriptData&, const Line&) {
    ZavgSystem->MemorizedMusic.Assign(ZavgSystem->CurrentMusic);
}

void CmdPlayMemorizedMusic(TZavgBaseScripter&, TZavgScriptData&, const Line&) {
    // The stored record itself is changed, so later replays start without a fade-in too, until
    // another tune is memorized.
    ZavgSystem->MemorizedMusic.FadeIn = 0;
    ZavgSystem->PlayMusic(ZavgSystem->MemorizedMusic, false);
}

void CmdPlaySound(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    const Sound s(line.Text, line.Param(0), line.Param(1), line.Param(2));
    // The exact name "(OFF)" is a request for silence, not a file to play.
    if (s.FileName == "(OFF)") CanzovoStopSound();
    else ZavgSystem->PlaySound(s);
}

void CmdPlayMovie(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgSystem& s = *ZavgSystem;
    // Position mode 0: the place is given; else it is in two variables.
    const bool byVariables = line.Param(0) != 0;
    // With parameter 1 equal to 12, x is 12 in mode 0 and the value of variable 12 in other modes.
    const int32_t x = byVariables ? s.GetVariable(line.Param(1)) : line.Param(1);
    const int32_t y = byVariables ? s.GetVariable(line.Param(2)) : line.Param(2);
    // Only music in a RIFF file is stopped here, with a fade time of 0, before wave output closes
    // on the next line.
    if (IsRiffFile(TZavgSystem::MusicFilePath(s.CurrentMusic.FileName))) s.FadeOutMusic(0);
    CanzovoTermWave();
    struct Restore {
        ~Restore() {
            CanzovoInitWave();
            ZavgSystem->ReserveInterfaceSounds();
        }
    };
    {
        // Made before the file search, so wave output is reopened even if the search or the movie
        // throws. The inner block ends its life before the music restarts below, which needs that
        // output again when its file is a wave.
        Restore restore;
        const std::string path = FindResourceFile(line.Text, "Movie", MovieExtensions);
        OrvaneDraw->PlayMovie(path, x, y, line.Param(3), line.Param(4));
        // Presses made during the movie are used up here.
        MultiInput->Update();
    }
    // The interrupted music comes back without repeating its fade-in.
    s.CurrentMusic.FadeIn = 0;
    s.PlayMusic(s.CurrentMusic, false);
}

void CmdKeyInput(TZavgBaseScripter& scripter, TZavgScriptData&, const Line& line) {
    // The variable and the accepted keys are kept on the scripter because a waiting command
    // returns before there is a key to store.
    scripter.KeyVariable = line.Param(0);
    scripter.AcceptDirections = static_cast<uint8_t>(line.Param(2));
    scripter.AcceptDecision = static_cast<uint8_t>(line.Param(3));
    scripter.AcceptCancel = static_cast<uint8_t>(line.Param(4));
    if (static_cast<uint8_t>(line.Param(1)) != 0) {
        scripter.WaitingForKey = 1;
        MultiInput->Update(); // presses taken before the command do not count
    } else {
        // Without waiting, the code is stored at once, and the pages are refreshed after the write
        // so that conditions on this variable see the new value.
        ZavgSystem->SetVariable(scripter.KeyVariable, scripter.ReadKeyCode(false));
        WorldLink().RefreshPages();
    }
}

} // namespace

void RegisterSystemCommands(TZavgCommandTable& table) {
    table.Set(ecSetSystemMusic, CmdSetSystemMusic);
    table.Set(ecSetSystemSound, CmdSetSystemSound);
    table.Set(ecSetSystemGraphic, CmdSetSystemGraphic);
    table.Set(ecSetTransition, CmdSetTransition);
    table.Set(ecPlayMusic, CmdPlayMusic);
    table.Set(ecFadeOutMusic, CmdFadeOutMusic);
    table.Set(ecMemorizeMusic, CmdMemorizeMusic);
    table.Set(ecPlayMemorizedMusic, CmdPlayMemorizedMusic);
    table.Set(ecPlaySound, CmdPlaySound);
    table.Set(ecPlayMovie, CmdPlayMovie);
    table.Set(ecKeyInput, CmdKeyInput);
}
