/*
 * Sets up a headless platform and an application for a test, and picks the played sounds out of
 * the platform's trace.
 */
#include "Headless.h"

#include <filesystem>

namespace testing_support {

HeadlessSession::HeadlessSession(const std::string& script)
    : platform_(std::make_unique<platform::HeadlessPlatform>(platform::HeadlessOptions{script, ""})) {
    platform::Install(platform_.get());
    Application = &application_;
    platform_->SetEventSink(&application_);
}

// The global pointers are cleared here, before the members they point to are destroyed.
HeadlessSession::~HeadlessSession() {
    Application = nullptr;
    platform::Install(nullptr);
}

std::vector<std::string> HeadlessSession::SoundsPlayed() {
    std::vector<std::string> names;
    const auto& lines = platform_->TraceLines();
    const std::string entry = "CanzovoPlaySoundEx ";
    // The position outlives the call, so each trace line is looked at once.
    for (; traceSeen_ < lines.size(); ++traceSeen_) {
        const std::string& line = lines[traceSeen_];
        const size_t at = line.find(entry);
        if (at == std::string::npos) continue;
        const size_t start = at + entry.size();
        // The path ends at the next space or, without one, at the end of the line.
        const std::string path = line.substr(start, line.find(' ', start) - start);
        names.push_back(std::filesystem::path(path).stem().string());
    }
    return names;
}

} // namespace testing_support
