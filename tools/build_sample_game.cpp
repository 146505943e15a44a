// Writes the sample game folder from code: build_sample_game FOLDER.
//
// The sample game is the fixture of the end-to-end tests and what the play
// script runs. It grows with the player: each capability that lands adds what
// exercises it. Each feature keeps its part in a file of its own under
// sample/: the world (chipset, terrains, maps and map tree) in SampleWorld.h,
// the enemies in SampleEnemies.h, the other database records in
// SampleDataBase.h, the images and sounds in SampleMedia.h. Features that add
// events put them on the free cells that SampleWorld.h lists, with one call
// from the map they belong to.
#include <filesystem>
#include <iostream>
#include <string>

#include "DataBaseObj.h"
#include "OrvanePng.h"
#include "sample/SampleBattle.h"
#include "sample/SampleDataBase.h"
#include "sample/SampleHeroes.h"
#include "sample/SampleEnemies.h"
#include "sample/SampleMedia.h"
#include "sample/SampleScript.h"
#include "sample/SampleShop.h"
#include "sample/SampleWorld.h"
#include "sample/SystemSkin.h"

namespace fs = std::filesystem;

namespace {

void WriteIni(const fs::path& folder) {
    sample::WriteFile(folder / "Talmor.ini", "[Talmor]\n"
                                             "GameTitle=Sample Quest\n"
                                             "FullPackageFlag=1\n");
}

void WriteDataBase(const fs::path& folder) {
    using namespace sample;
    TZavDataBase db;
    AddConditions();
    AddAttributes();
    AddHeroes();
    AddSkills();
    AddItems();
    AddHeroRecords();
    AddMonsters();
    AddTroops();
    AddTerrains();
    AddAnimations();
    AddChipSets();
    FillVocabulary();
    FillSystem();
    FillBattleRecords();
    AddSwitchesAndVariables();
    AddShopRecords();
    AddCommonEvents();
    AddTalkRecords();
    TByteWriter image;
    db.SaveToStream(image);
    WriteFile(folder / "Talmor.zdb", std::string(image.Bytes().begin(), image.Bytes().end()));
}

// The pictures, tunes and sounds the sample database names, made by code.
void WriteImages(const fs::path& folder) {
    std::string png;
    WritePng(sample::SampleSystemSkin(), png);
    sample::WriteFile(folder / "System" / "System.png", png);
    sample::WriteSampleMedia(folder);
    sample::WriteBattleMedia(folder);
    sample::WriteTalkImages(folder);
    sample::WriteHeroSounds(folder);
    sample::WriteEnemyImages(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: build_sample_game FOLDER\n";
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder);
        WriteIni(folder);
        WriteDataBase(folder);
        WriteImages(folder);
        sample::WriteMaps(folder);
    } catch (const std::exception& e) {
        std::cerr << "build_sample_game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
