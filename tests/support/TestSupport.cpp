/*
 * Gives tests their paths, their own folders, whole-file reads and writes, and a cap on file size.
 * A TempDir creates its folder on construction and removes it on destruction, so paths taken from
 * it are of use only while it lives. Write and ReadFileBytes report a file they cannot open by
 * throwing std::runtime_error.
 */
#include "TestSupport.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/resource.h>

#include "Exception.h"

namespace testing_support {

bool g_updateExpected = false;

bool UpdateExpected() { return g_updateExpected; }

std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(TALMOR_SOURCE_DIR) / relative;
}

std::filesystem::path BuildPath(const std::string& relative) {
    return std::filesystem::path(TALMOR_BUILD_DIR) / relative;
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("talmor-test-" + std::to_string(rd()) + "-" +
                                 std::to_string(counter++));
        // A name already in use gives false, and the loop tries another; other failures throw. The
        // folder taken is therefore one that this object made.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    // With the error code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const {
    auto path = path_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::string CaseName(std::string description) {
    // isalnum needs a value in the range of unsigned char, and a plain char may be negative.
    for (char& c : description)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return description;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WithFileSizeLimit(uint64_t bytes, const std::function<void()>& action) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // The write then fails with EFBIG instead of the signal ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The hard limit stays as it was, so the soft one can be raised again afterwards.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    // Restores both settings even when action throws. The limit goes first, so the signal is still
    // ignored for as long as the small limit holds.
    struct Restore {
        rlimit limit;
        void (*handler)(int);
        ~Restore() {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
        }
    } restore{old, oldHandler};
    action();
}

} // namespace testing_support
