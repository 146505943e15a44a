#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "HeadlessPlatform.h"

namespace testing_support {

// A headless back end on its virtual clock, installed as the platform, with an
// application object, for as long as the object lives.
class HeadlessSession {
public:
    explicit HeadlessSession(const std::string& script = "");
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    platform::HeadlessPlatform& Platform() { return *platform_; }
    TApplication& App() { return application_; }
    // The sound effects played since the last call, by file name without
    // folder and extension.
    std::vector<std::string> SoundsPlayed();

private:
    std::unique_ptr<platform::HeadlessPlatform> platform_;
    TApplication application_;
    size_t traceSeen_ = 0;
};

} // namespace testing_support
