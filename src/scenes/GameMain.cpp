/*
 * Starts the program and drives its games. RunMainBlock finds the game folder, checks the
 * installation, loads the sound library and runs the application with the main form. The form sets
 * up the screen and flags when constructed, and makes the game objects when shown; OrvaneDrawMain
 * needs both, since it reaches scenes and system through their global singletons. Each pass of its
 * loop runs the scene that SceneRequest names, and scenes hand over to one another by changing
 * that number.
 */
#include "GameMain.h"

#include <filesystem>

#include "Canzovo.h"
#include "Files.h"
#include "GameContext.h"
#include "GameDataUnit.h"
#include "GameScenes.h"
#include "IniFile.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_Item.h"
#include "ZD_System.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

namespace {

constexpr int kFramesAfterStart = 20;

// A battle test's troop id: parameter 4 read as a whole number.
int TroopIdParameter() {
    int id = 0;
    if (!ParseInteger(platform::ParamStr(4), id)) throw Exception(kInvalidTroopText);
    return id;
}

} // namespace

TFormZavGameMain::TFormZavGameMain() {
    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    FormCreate();
}

TFormZavGameMain::~TFormZavGameMain() { FormDestroy(); }

void TFormZavGameMain::FormCreate() {
    // Comes first, because the lines below reach the component through the global OrvaneDraw.
    draw_.emplace(OrvaneDraw, this);
    OrvaneDraw->OnMain = [this] { OrvaneDrawMain(); };
    OrvaneDraw->SetFrameRate(60);
    OrvaneDraw->SetMaxLag(20);
    OrvaneDraw->SetScreenZoom(true);
    OrvaneDraw->SetUseMovie(true);

    const std::string mode = platform::ParamStr(1);
    IsBattleTest = mode == "BattleTest";
    // "BattleTest" sets both test flags, so a battle test has the test keys too and never shows
    // the logos.
    IsTestPlay = IsBattleTest || mode == "TestPlay";
    ShowLogos = !IsTestPlay;
    ShowTitle = platform::ParamStr(2) != "HideTitle";
    OrvaneDraw->SetScreenMode(platform::ParamStr(3) == "Window" ? smWindow : smFullScreen);

    // A game folder this user cannot write to keeps its saves elsewhere.
    ExeReadOnly = !platform::FolderWritable(GameFolder);
    OrvaneDraw->Initialize();
    // The closing slash is cut off first, as filename() of a path ending in one is empty:
    // "/games/Quest/" gives "Quest".
    GameFolderName = std::filesystem::path(GameFolder.substr(0, GameFolder.size() - 1)).filename().string();

    // The ini named after the executable lies beside it, in the game folder.
    const TIniFile ini(ResolveGamePath(
        std::filesystem::path(platform::ExecutablePath()).filename().replace_extension(".ini").string()));
    SetCaption(ini.ReadString("Talmor", "GameTitle", "Untitled"));
    if (Application) Application->Title = Caption();
}

void TFormZavGameMain::FormShow() {
    OrvaneDraw->Present();
    CanzovoCreate();
    CanzovoInitMidi();
    CanzovoInitWave();
    Randomize();
    context_ = std::make_unique<TZavGameContext>(TZavgGameObjects::Files::Read);
}

void TFormZavGameMain::FormCloseQuery(bool& canClose) {
    for (int i = 0; i < 2; ++i) {
        OrvaneDraw->Board->Clear();
        OrvaneDraw->Present();
    }
    CanzovoRelease();
}

// The game objects go before the screen component, the reverse of the order they were made in.
void TFormZavGameMain::FormDestroy() {
    CanzovoRelease();
    context_.reset();
    draw_.reset();
}

void TFormZavGameMain::StartGame() {
    // No scene has this number, so a new game's first scene is reported even if the last game
    // ended in the same one.
    notedScene_ = -1;
    CanzovoStopMusic();
    CanzovoStopSound();
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Board->Brightness = 0;
    OrvaneDraw->Present();
    ZavgSaveData->ResetAll();
    ZavMessagePool->Clear();
    ZavMessageWindow->Hide();
    for (int scene = 0; scene < kSceneCount; ++scene)
        if (scene != snDebug) SceneOf(scene)->Reset();
    while (platform::Get().KeyHeld(vk::F12)) OrvaneDraw->WaitFrame();
    // Counted only after F12 is released, so holding the key holds back the new game.
    for (int i = 0; i < kFramesAfterStart; ++i) OrvaneDraw->WaitFrame();
    if (IsBattleTest) SetupBattleTest();
    else ZavgSystem->SceneRequest = snTitle;
}

void TFormZavGameMain::SetupBattleTest() {
    // Set before MakeBattleTestParty runs, which picks the items by what is usable in the current
    // scene.
    ZavgSystem->SceneRequest = snBattle;
    ZavBattleScene->BackdropName = DbSystem->BattleTestBackdrop;
    ZavBattleScene->EscapeAllowed = 1;
    ZavBattleScene->TroopId = TroopIdParameter();
    MakeBattleTestParty();
    TZavgSystem& system = *ZavgSystem;
    system.PlayMusic(system.BattleMusic(), false);
    system.PlaySound(system.BattleStartSound());
}

void TFormZavGameMain::NoteScene(int scene) {
    if (scene == notedScene_) return;
    notedScene_ = scene;
    platform::Get().NoteScene(scene);
}

// The loop ends only by the battle test's return or by an exception passing through it.
void TFormZavGameMain::OrvaneDrawMain() {
    StartGame();
    for (;;) {
        // Checked before the scene is looked up, so whatever scene the battle asks for next closes
        // the form instead of running.
        if (IsBattleTest && ZavgSystem->SceneRequest != snBattle) {
            Close();
            return;
        }
        // Kept in a local because Update may change SceneRequest; the comparison below then
        // detects the change.
        const int scene = ZavgSystem->SceneRequest;
        NoteScene(scene);
        // Counts passes of the loop, not drawn frames: a change of scene adds two or more before
        // the next WaitFrame.
        ++ZavgSystem->FrameCounter;
        MultiInput->Update();
        if (TZavScene* running = SceneOf(scene)) running->Update();
        // A new scene starts in the same frame, without a draw in between.
        if (ZavgSystem->SceneRequest != scene) continue;
        // When frames lag, only the drawing is dropped; the scene has already been updated. The
        // field can insist on its picture with ForceDraw.
        if (!FrameLags() || (scene == snField && ZavFieldScene->ForceDraw)) {
            if (TZavScene* running = SceneOf(scene)) running->Paint();
            OrvaneDraw->Present();
        }
        OrvaneDraw->WaitFrame();
    }
}

void MakeBattleTestParty() {
    TZavgPartyInfo& party = *ZavgPartyInfo;
    while (party.MemberCount() > 0) party.RemoveMember(party.Member(0)->Id);
    const TZavTestPlayer& entries = DbSystem->BattleTestParty;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const TZavTestPlayerItem& entry = *entries.ItemAt(i);
        party.AddMember(entry.HeroId);
        TZavgPlayerItem& hero = ZavgPlayer->ById(entry.HeroId);
        // The raise below counts from level 1, which this drop is meant to reach: an entry of
        // level 5 then gains 4.
        hero.LevelDown(100);
        hero.LevelUp(entry.Level - 1, false);
        // Every slot is emptied before one is filled, so CanEquip does not judge an item beside
        // the hero's earlier equipment.
        for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot) hero.SetEquipment(slot, 0);
        for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot) {
            const int32_t item = entry.Equipment(slot);
            if (hero.CanEquip(slot, item)) hero.Equip(slot, item);
        }
        // Follows the level changes, so that the recovery goes by the hero's final level.
        hero.FullRecovery();
    }
    for (int32_t item = 1; item <= DbItem->Count(); ++item)
        if (party.ItemUsable(item)) party.AddItems(item, MaxItemQuantity);
}

int RunMainBlock() {
    const std::string exe = platform::ExecutablePath();
    // FormCreate relies on the slash at the end when it takes the folder's name.
    GameFolder = std::filesystem::path(exe).parent_path().string() + "/";

    const std::string packageFolder = RuntimePackageFolder();
    if (!IsFullPackage() && packageFolder.empty()) {
        platform::Get().MessageBox(kPackageCaption, kPackageSetupText);
        return 0;
    }
    LoadCanzovo(packageFolder);
    if (!CanzovoLoaded()) {
        platform::Get().MessageBox(kPackageCaption, kSoundLibraryMissingText);
        return 0;
    }

    TApplication application;
    Application = &application;
    // Clears the global pointer on every way out, before the local application it points to is
    // destroyed. The form lives in the inner block, so it is gone by then.
    struct Forget {
        ~Forget() { Application = nullptr; }
    } forget;
    try {
        TFormZavGameMain form;
        application.Run(form);
    } catch (const std::exception& e) {
        // A failure while the form is made or destroyed, outside the message loop.
        application.MessageBox(e.what(), application.Title);
        application.ExitCode = 1;
    }
    return application.ExitCode;
}
