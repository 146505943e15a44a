#pragma once

#include <memory>
#include <string>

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

private:
    std::unique_ptr<platform::HeadlessPlatform> platform_;
    TApplication application_;
};

} // namespace testing_support
