#pragma once

#include <memory>
#include <optional>

#include "Application.h"
#include "OrvaneDraw.h"
#include "Singleton.h"

class TZavGameContext;

// The main form: owns the screen component and every game singleton, starts
// games and runs the game loop.
class TFormZavGameMain : public TForm {
public:
    // Runs FormCreate.
    TFormZavGameMain();
    // Runs FormDestroy.
    ~TFormZavGameMain() override;

    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    // The game loop: one call is one game, from its start to a reset.
    void OrvaneDrawMain();

private:
    void StartGame();
    void SetupBattleTest();
    // The trace learns each scene number the loop runs.
    void NoteScene(int scene);

    std::optional<TOwned<TOrvaneDraw>> draw_;
    // Every game object, from the first showing of the form to its end.
    std::unique_ptr<TZavGameContext> context_;
    int notedScene_ = -1;
};

// The program's main block: the two installation checks, then the application
// with its main form. Returns the exit status.
int RunMainBlock();

// The battle test's party: the database's test heroes at their levels with
// the equipment they may hold, fully recovered, and 99 of every item that
// may be used in the battle (the scene must already be the battle's).
void MakeBattleTestParty();

// The messages of the start-up checks and of a bad battle-test troop.
constexpr const char* kPackageCaption = "Kelvane";
constexpr const char* kPackageSetupText = "Kelvane Runtime Package Setup";
constexpr const char* kSoundLibraryMissingText = "Canzovo.dll not found";
constexpr const char* kInvalidTroopText = "Invalid Monsters Group";
