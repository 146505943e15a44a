#include <iostream>

#include "Canzovo.h"
#include "GameDataUnit.h"
#include "GameMain.h"
#include "Platform.h"
#include "RuntimeData.h"

int main(int argc, char** argv) {
    try {
        platform::Init(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Talmor: " << e.what() << std::endl;
        return 1;
    }
    int exitCode = 0;
    try {
        // What runs before the main block, in this order.
        InitRuntimeData();
        LoadCanzovo("");
        exitCode = RunMainBlock();
    } catch (const std::exception& e) {
        platform::Get().MessageBox("Talmor", e.what());
        exitCode = 1;
    }
    // And what runs after it, in the reverse order.
    GameFolderName.clear();
    UnloadCanzovo();
    FinalizeRuntimeData();
    platform::Get().NoteExit(exitCode);
    platform::Shutdown();
    return exitCode;
}
