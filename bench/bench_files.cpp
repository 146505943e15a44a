// Reading game files through the confined file layer, each beside the plain
// read it replaced: a whole file of a large database's size, and a resource
// name resolved inside a folder of many files.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "Files.h"
#include "NameResolver.h"

namespace fs = std::filesystem;

namespace {

// A game folder below the temporary folder, removed at the end.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("talmor-bench-files-" + std::to_string(::getpid()));
    Folder() {
        fs::create_directories(root / "CharSet");
        std::ofstream(root / "Talmor.zdb", std::ios::binary) << std::string(8 << 20, 'd');
        for (int i = 0; i < 300; ++i) std::ofstream(root / "CharSet" / ("Chara" + std::to_string(i) + ".png")) << "x";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void BM_ReadWholeFileThroughTheFileLayer(benchmark::State& state) {
    const std::string path = (TheFolder().root / "Talmor.zdb").string();
    const platform::FolderList folders{TheFolder().root.string()};
    for (auto _ : state) {
        platform::InputFile file(path, folders);
        std::string bytes;
        file.Read(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (8 << 20));
}
BENCHMARK(BM_ReadWholeFileThroughTheFileLayer)->Unit(benchmark::kMillisecond);

// Baseline: an unchecked stream read, as files were read before.
void BM_ReadWholeFileByStream(benchmark::State& state) {
    const std::string path = (TheFolder().root / "Talmor.zdb").string();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (8 << 20));
}
BENCHMARK(BM_ReadWholeFileByStream)->Unit(benchmark::kMillisecond);

// A name in another letter case than on disk: the folder is listed.
void BM_ResolveANameInAFolderOf300(benchmark::State& state) {
    const std::string root = TheFolder().root.string();
    for (auto _ : state) benchmark::DoNotOptimize(platform::ResolveFile(root, "charset\\chara150.PNG"));
}
BENCHMARK(BM_ResolveANameInAFolderOf300)->Unit(benchmark::kMicrosecond);

// Baseline: the same file by its exact path, unchecked.
void BM_ExactPathExists(benchmark::State& state) {
    const fs::path path = TheFolder().root / "CharSet" / "Chara150.png";
    for (auto _ : state) benchmark::DoNotOptimize(fs::exists(path));
}
BENCHMARK(BM_ExactPathExists)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
