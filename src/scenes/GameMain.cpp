#include "GameMain.h"

#include <filesystem>

#include "Canzovo.h"
#include "DataBaseObj.h"
#include "Files.h"
#include "GameDataUnit.h"
#include "GameScenes.h"
#include "GameWindows.h"
#include "IniFile.h"
#include "MultiInput.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "SaveData.h"
#include "SceneLinks.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_System.h"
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
    draw_ = std::make_unique<TOrvaneDraw>(this);
    OrvaneDraw = draw_.get();
    draw_->OnMain = [this] { OrvaneDrawMain(); };
    draw_->SetFrameRate(60);
    draw_->SetMaxLag(20);
    draw_->SetScreenZoom(true);
    draw_->SetUseMovie(true);

    const std::string mode = platform::ParamStr(1);
    IsBattleTest = mode == "BattleTest";
    IsTestPlay = IsBattleTest || mode == "TestPlay";
    ShowLogos = !IsTestPlay;
    ShowTitle = platform::ParamStr(2) != "HideTitle";
    draw_->SetScreenMode(platform::ParamStr(3) == "Window" ? smWindow : smFullScreen);

    // A game folder this user cannot write to keeps its saves elsewhere.
    ExeReadOnly = !platform::FolderWritable(GameFolder);
    draw_->Initialize();
    GameFolderName = std::filesystem::path(GameFolder.substr(0, GameFolder.size() - 1)).filename().string();

    // The ini named after the executable lies beside it, in the game folder.
    const TIniFile ini(ResolveGamePath(
        std::filesystem::path(platform::ExecutablePath()).filename().replace_extension(".ini").string()));
    SetCaption(ini.ReadString("Talmor", "GameTitle", "Untitled"));
    if (Application) Application->Title = Caption();
}

void TFormZavGameMain::FormShow() {
    draw_->Present();
    CanzovoCreate();
    CanzovoInitMidi();
    CanzovoInitWave();
    Randomize();
    MultiInput = new TMultiInput();
    MapTree = new TZavMapTree();
    CurrentMap = new TZavMap(0);
    MapTree->Load();
    ZavDataBase = new TZavDataBase();
    ZavDataBase->Load();
    ZavgSaveData = new TZavgSaveData();
    ZavgSaveData->ResetAll();
    ZavMessagePool = new TZavMessagePool();
    ZavMessageWindow = new TZavMessageWindow();
    // The interpreters reach the window and the pool from now on.
    sceneLink_ = std::make_unique<TZavSceneLink>(*ZavMessageWindow, *ZavMessagePool);
    SetSceneLink(sceneLink_.get());
    CreateScenes();
}

void TFormZavGameMain::FormCloseQuery(bool& canClose) {
    for (int i = 0; i < 2; ++i) {
        draw_->Board->Clear();
        draw_->Present();
    }
    CanzovoRelease();
}

void TFormZavGameMain::FormDestroy() {
    CanzovoRelease();
    delete MultiInput;
    MultiInput = nullptr;
    delete CurrentMap;
    CurrentMap = nullptr;
    delete MapTree;
    MapTree = nullptr;
    delete ZavDataBase;
    ZavDataBase = nullptr;
    delete ZavgSaveData;
    ZavgSaveData = nullptr;
    SetSceneLink(nullptr);
    sceneLink_.reset();
    delete ZavMessagePool;
    ZavMessagePool = nullptr;
    delete ZavMessageWindow;
    ZavMessageWindow = nullptr;
    FreeScenes();
    OrvaneDraw = nullptr;
}

void TFormZavGameMain::StartGame() {
    notedScene_ = -1;
    CanzovoStopMusic();
    CanzovoStopSound();
    draw_->Board->Clear();
    draw_->Board->Brightness = 0;
    draw_->Present();
    ZavgSaveData->ResetAll();
    ZavMessagePool->Clear();
    ZavMessageWindow->Hide();
    for (int scene = 0; scene <= 7; ++scene) SceneOf(scene)->Reset();
    while (platform::Get().KeyHeld(vk::F12)) draw_->WaitFrame();
    for (int i = 0; i < kFramesAfterStart; ++i) draw_->WaitFrame();
    if (IsBattleTest) SetupBattleTest();
    else ZavgSystem->SceneRequest = 6;
}

void TFormZavGameMain::SetupBattleTest() {
    ZavgSystem->SceneRequest = 2;
    ZavBattleScene->BackdropName = DbSystem->BattleTestBackdrop;
    ZavBattleScene->EscapeAllowed = 1;
    ZavBattleScene->TroopId = TroopIdParameter();
    // Seam: the party is made of the database's test heroes, equipped and recovered,
    // the usable items are stocked, and the battle music and start sound play here.
}

void TFormZavGameMain::NoteScene(int scene) {
    if (scene == notedScene_) return;
    notedScene_ = scene;
    platform::Get().NoteScene(scene);
}

void TFormZavGameMain::OrvaneDrawMain() {
    StartGame();
    for (;;) {
        if (IsBattleTest && ZavgSystem->SceneRequest != 2) {
            Close();
            return;
        }
        const int scene = ZavgSystem->SceneRequest;
        NoteScene(scene);
        ++ZavgSystem->FrameCounter;
        MultiInput->Update();
        UpdateScene(scene);
        // A new scene starts in the same frame, without a draw in between.
        if (ZavgSystem->SceneRequest != scene) continue;
        if (!FrameLags() || (scene == 0 && ZavFieldScene->ForceDraw)) {
            SceneOf(scene)->Paint();
            draw_->Present();
        }
        draw_->WaitFrame();
    }
}

int RunMainBlock() {
    const std::string exe = platform::ExecutablePath();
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
