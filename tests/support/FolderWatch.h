#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Notes every open, read and creation in a folder and its sub-folders, of a file
// or of a folder itself, by any process, for as long as the object lives.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    // What happened since the watch began, one "open PATH", "read PATH" or
    // "create PATH" a line.
    std::vector<std::string> Events();

private:
    int fd_ = -1;
    std::vector<std::pair<int, std::filesystem::path>> watches_;
    std::vector<std::string> events_;
};

} // namespace testing_support
