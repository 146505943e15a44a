#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "Exception.h"

namespace testing_support {

// True when the test binary was started with --update-expected: golden-image
// tests then rewrite their expected files instead of comparing with them.
bool UpdateExpected();

// A path below the source tree (for expected files) or the build tree.
std::filesystem::path SourcePath(const std::string& relative);
std::filesystem::path BuildPath(const std::string& relative);

// A fresh folder below the system's temporary folder, removed again with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file (creating folders on the way) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// A case's description as a test name: every character but a letter or a
// digit becomes '_'.
std::string CaseName(std::string description);

// The message of the exception of class E that Action raises, or "no
// exception". One of another class is not caught, so the test fails on it.
template <class E = Exception> std::string Raised(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.Message;
    }
    return "no exception";
}

// Runs Action while no file of this process may grow past Bytes: a write past
// it fails part-way with "File too large", as on a full disk.
void WithFileSizeLimit(uint64_t bytes, const std::function<void()>& action);

} // namespace testing_support
