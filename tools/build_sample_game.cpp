// Writes the sample game folder from code: build_sample_game FOLDER.
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

void WriteIni(const fs::path& folder) {
    std::ofstream ini(folder / "Talmor.ini", std::ios::binary | std::ios::trunc);
    ini << "[Talmor]\n"
        << "GameTitle=Sample Quest\n"
        << "FullPackageFlag=1\n";
    if (!ini) throw std::runtime_error("cannot write Talmor.ini");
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
    } catch (const std::exception& e) {
        std::cerr << "build_sample_game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
