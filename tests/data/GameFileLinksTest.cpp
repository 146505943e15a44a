// Each kind of game file that a link inside the game folder leads outside is
// refused by its own opener, which opens nothing out there: the start-up files,
// maps, images, ini files, movies and save slots.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "DataBaseObj.h"
#include "FolderWatch.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "OrvaneSheet.h"
#include "RuntimeData.h"
#include "RuntimeFolders.h"
#include "TestSupport.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"

namespace fs = std::filesystem;
using testing_support::Raised;
using testing_support::TempDir;

namespace {

struct LinkCase {
    const char* name;
    std::string link;     // below the game folder
    std::string contents; // of the file outside it leads to
    // What the opener gives: the message it raises, or its result.
    std::function<std::string()> open;
    std::string expected; // "@" stands for the game folder
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase kCases[] = {
    {"Database", "Talmor.zdb", "\x0BZavDataBase",
     [] { return Raised([] { TZavDataBase().Load(); }); }, "Cannot open file \"@Talmor.zdb\""},
    {"MapTree", "Talmor.zmt", std::string("\x0AZavMapTree\0\0\0\0", 15),
     [] { return Raised([] { TZavMapTree().Load(); }); }, "Cannot open file \"@Talmor.zmt\""},
    {"Map", "Map0001.qor", "\x0ALcfMapUnit", [] { return Raised([] { TZavMap(0).LoadById(1); }); },
     "Cannot open file \"@Map0001.qor\""},
    {"Image", "CharSet/Hero.png", "\x89PNG",
     [] {
         return Raised([] {
             TOrvaneSheet().LoadFromFile(FindResourceFile("Hero", "CharSet", ImageExtensions),
                                         true);
         });
     },
     "Cannot open file \"Hero\""},
    // A save slot is read only from inside the folder of the saves.
    {"SaveSlot", "Save01.zsd", "\x0BZavSaveData",
     [] { return Raised([] { ReadFileInside(GameFolder + "Save01.zsd", GameFolder); }); },
     "Cannot open file \"@Save01.zsd\""},
    {"Ini", "Talmor.ini", "[Talmor]\nFullPackageFlag=1\n",
     [] { return std::string(IsFullPackage() ? "full" : "not full"); }, "not full"},
    {"Movie", "Movie/Intro.avi", "RIFF....AVI ",
     [] {
         const std::string path = GameFolder + "Movie/Intro.avi";
         if (IsRiffFile(path)) return std::string("read as RIFF");
         testing_support::HeadlessSession session;
         TForm form;
         TOrvaneDraw draw(&form);
         draw.SetUseMovie(true);
         draw.Initialize();
         const std::string raised = Raised([&] { draw.PlayMovie(path, 0, 0, 320, 240); });
         const auto& trace = session.Platform().TraceLines();
         return raised + " | " + (trace.empty() ? "" : trace.back());
     },
     "DirectShow Error(VFW_E_NOT_FOUND) | movie 1  refused"},
};

class OutsideLinks : public ::testing::TestWithParam<LinkCase>,
                     public testing_support::RuntimeFolders {
protected:
    TempDir outside;
};

} // namespace

TEST_P(OutsideLinks, AreRefusedByTheirOpenerWithoutOpeningAnythingOutside) {
    const LinkCase& c = GetParam();
    const fs::path target = outside.Write("target", c.contents);
    fs::create_directories((game / c.link).parent_path());
    fs::create_symlink(target, game / c.link);
    testing_support::FolderWatch watch(outside.Path());
    std::string expected = c.expected;
    if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, GameFolder);
    EXPECT_EQ(c.open(), expected);
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutsideLinks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
