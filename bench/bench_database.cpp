// Loading a large database file: 2000 records in every list table (with rank
// and flag tables over all 2000 conditions and attributes, troops with a
// scripted page, animations of ten frames), 5000 switch and variable names and
// 500 common events of 500 lines each.
//
// The file is written by a child process, so that the peak resident memory the
// benchmarks report (peak_rss_mb, the process's high-water mark) is that of
// loading, not of building.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataBaseObj.h"
#include "ZD_Animation.h"
#include "ZD_Attrib.h"
#include "ZD_ChipSet.h"
#include "ZD_CmnEvent.h"
#include "ZD_Ground.h"
#include "ZD_Item.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"

namespace {

// Two rank or flag tables on each hero, skill, item and monster hold kRecords entries apiece, so
// their size grows with the square of this value: 8 * 2000 * 2000 is 32 million entries.
constexpr int32_t kRecords = 2000;
constexpr int32_t kNames = 5000;
constexpr int32_t kCommonEvents = 500;
constexpr int32_t kScriptLines = 500;

std::string NameOf(const char* kind, int32_t id) {
    return std::string(kind) + " number " + std::to_string(id);
}

// Adds a default-constructed line after the requested ones, so LongScript(20) holds 21. Codes
// alternate and indents cycle through 0, 1 and 2: i = 3 gives code 20110, indent 0 and parameters
// 21 to 24.
TZavEventScriptList LongScript(int32_t lines) {
    TZavEventScriptList script;
    for (int32_t i = 0; i < lines; ++i) {
        TZavEventScriptLine line;
        line.Code = i % 2 ? 20110 : 10110;
        line.Indent = i % 3;
        line.Text = "A line of a message, number " + std::to_string(i);
        line.SetParamCount(4);
        for (int32_t p = 0; p < 4; ++p)
            line.SetParam(p, i * 7 + p);
        script.Add(line);
    }
    script.Add(TZavEventScriptLine());
    return script;
}

// Fills the tables behind the global Db pointers; the caller creates its TZavDataBase first and
// saves through it afterwards. ItemAt counts from 0 while names count from 1, so ItemAt(0) becomes
// number 1.
void FillLargeDataBase() {
    TZavDataBase::ResetTable(*DbStatus, kRecords);
    TZavDataBase::ResetTable(*DbAttrib, kRecords);
    // The first pair spells out its type because a bare braced pair gives the compiler nothing to
    // deduce from; the others convert to it.
    for (const auto& [list, kind] : {std::pair<TCatalog*, const char*>{DbPlayer, "Hero"},
                                     {DbSkill, "Skill"},
                                     {DbItem, "Item"},
                                     {DbMonster, "Monster"},
                                     {DbMonGroup, "Troop"},
                                     {DbGround, "Terrain"},
                                     {DbAnimation, "Animation"},
                                     {DbChipSet, "Chipset"}}) {
        TZavDataBase::ResetTable(*list, kRecords);
        for (int32_t i = 0; i < kRecords; ++i)
            list->ItemAt(i)->Name = NameOf(kind, i + 1);
    }
    for (int32_t i = 0; i < kRecords; ++i) {
        DbStatus->ItemAt(i)->Name = NameOf("Condition", i + 1);
        DbAttrib->ItemAt(i)->Name = NameOf("Attribute", i + 1);
        TZavPlayerItem& hero = *DbPlayer->ItemAt(i);
        // Resizing comes before the last byte is set, since back() on an empty table is undefined;
        // the same order holds for skills, items and monsters below.
        hero.ResizeConditionRanks(kRecords);
        hero.ResizeAttributeRanks(kRecords);
        hero.ConditionRanks.Bytes.back() = 0;
        hero.AttributeRanks.Bytes.back() = 0;
        hero.Learning.GetOrCreate(1).SkillId = i + 1;
        TZavSkillItem& skill = *DbSkill->ItemAt(i);
        skill.Description = "What the skill does, in a line of help text.";
        skill.ResizeConditionFlags(kRecords);
        skill.ResizeAttributeFlags(kRecords);
        skill.ConditionFlags.Bytes.back() = 1;
        skill.AttributeFlags.Bytes.back() = 1;
        TZavItemItem& item = *DbItem->ItemAt(i);
        item.Description = "What the item does, in a line of help text.";
        item.ResizeConditionFlags(kRecords);
        item.ResizeAttributeFlags(kRecords);
        item.ConditionFlags.Bytes.back() = 1;
        item.AttributeFlags.Bytes.back() = 1;
        TZavMonsterItem& monster = *DbMonster->ItemAt(i);
        monster.ResizeConditionRanks(kRecords);
        monster.ResizeAttributeRanks(kRecords);
        monster.ConditionRanks.Bytes.back() = 0;
        monster.AttributeRanks.Bytes.back() = 0;
        for (int32_t a = 0; a < 3; ++a)
            monster.Actions.Append().Rating = 10 * a;
        TZavMonGroupItem& troop = *DbMonGroup->ItemAt(i);
        for (int32_t m = 1; m <= 4; ++m)
            troop.Members.GetOrCreate(m).MonsterId = m;
        troop.Pages.GetOrCreate(1).SetScript(LongScript(20));
        TZavAnimationItem& animation = *DbAnimation->ItemAt(i);
        animation.Timings.GetOrCreate(1).Frame = 1;
        // After the clear, frames 1 to 10 get cells 1 to 4, forty an animation. GetOrCreate(f)
        // makes the frame for its first cell and finds it again for the other three.
        animation.Frames.Clear();
        for (int32_t f = 1; f <= 10; ++f)
            for (int32_t c = 1; c <= 4; ++c)
                animation.Frames.GetOrCreate(f).Cells.GetOrCreate(c).CellIndex = c;
        DbChipSet->ItemAt(i)->Terrain[5] = 2;
    }
    TZavDataBase::ResetTable(*DbSwitch, kNames);
    TZavDataBase::ResetTable(*DbVariable, kNames);
    for (int32_t i = 0; i < kNames; ++i) {
        DbSwitch->ItemAt(i)->Name = NameOf("Switch", i + 1);
        DbVariable->ItemAt(i)->Name = NameOf("Variable", i + 1);
    }
    TZavDataBase::ResetTable(*DbCommonEvent, kCommonEvents);
    // Built once and given to each common event: 500 events of 501 lines, the closing one
    // included, come to 250,500 lines.
    const TZavEventScriptList script = LongScript(kScriptLines);
    for (int32_t i = 0; i < kCommonEvents; ++i) {
        DbCommonEvent->ItemAt(i)->Name = NameOf("Common event", i + 1);
        DbCommonEvent->ItemAt(i)->SetScript(script);
    }
}

// The process id keeps simultaneous runs apart, but it also makes the result depend on the caller:
// a forked child would get another path than its parent.
std::string LargeDataBasePath() {
    return (std::filesystem::temp_directory_path() /
            ("talmor-bench-" + std::to_string(::getpid()) + ".zdb"))
        .string();
}

// Written once, by a child process.
const std::string& LargeDataBaseFile() {
    // A static local is initialized once, so the first call pays for the fork and later ones
    // return the stored path. The name is taken before the fork, so the child writes under the
    // parent's process id, where RemoveFile looks.
    static const std::string path = [] {
        const std::string file = LargeDataBasePath();
        const pid_t child = ::fork();
        if (child == 0) {
            TZavDataBase db;
            FillLargeDataBase();
            TByteWriter image;
            db.SaveToStream(image);
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.Bytes().data()),
                      static_cast<std::streamsize>(image.Bytes().size()));
            ::_exit(out ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal or with a nonzero status stops the whole run here.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
        return file;
    }();
    return path;
}

// Recomputes the path, because LargeDataBaseFile would fork and write the file just to delete it
// if no benchmark had asked for it. The error_code overload keeps a failed removal from throwing
// out of the destructor.
struct RemoveFile {
    ~RemoveFile() {
        std::error_code ec;
        std::filesystem::remove(LargeDataBasePath(), ec);
    }
};

// ru_maxrss is in kilobytes on Linux, so 204800 gives 200 MB. The mark never falls, so a later
// benchmark reports at least the peak of those before it.
double PeakResidentMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// What the process holds in memory now.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    // The total size is read just to reach the second field, the resident pages: 2560 pages of
    // 4096 bytes give 10 MB.
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024 * 1024);
}

// peak_rss_mb is the process's high-water mark, some 30 MB of which are the
// libraries the benchmarks link; load_peak_mb is what the first load added to
// what the process held before it.
void ReportFile(benchmark::State& state, double residentBefore) {
    const auto size = std::filesystem::file_size(LargeDataBaseFile());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["file_mb"] = static_cast<double>(size) / (1024 * 1024);
    state.counters["peak_rss_mb"] = PeakResidentMb();
    state.counters["load_peak_mb"] = PeakResidentMb() - residentBefore;
}

// The start-up load: a new database object reads the file.
void BM_LoadDataBaseFile(benchmark::State& state) {
    const std::string& file = LargeDataBaseFile();
    // The library may call this function several times to settle the iteration count; static keeps
    // the value from before the first load.
    static const double residentBefore = ResidentMb();
    for (auto _ : state) {
        // Constructed inside the loop, so its construction and destruction are timed with the
        // load.
        TZavDataBase db;
        db.LoadFromFile(file);
        benchmark::DoNotOptimize(DbCommonEvent->Count());
    }
    ReportFile(state, residentBefore);
}
BENCHMARK(BM_LoadDataBaseFile)->Unit(benchmark::kMillisecond);

// The same file read again: no reset first, and the animations pass over
// the bytes they keep.
void BM_ReloadUnchangedFile(benchmark::State& state) {
    const std::string& file = LargeDataBaseFile();
    static const double residentBefore = ResidentMb();
    TZavDataBase db;
    // This first load is untimed; residentBefore is taken ahead of it so that load_peak_mb
    // includes it.
    db.LoadFromFile(file);
    for (auto _ : state)
        db.LoadFromFile(file);
    ReportFile(state, residentBefore);
}
BENCHMARK(BM_ReloadUnchangedFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Declared before the run and destroyed when main returns, so the file outlives the last
    // benchmark that reads it.
    const RemoveFile removeFile;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
