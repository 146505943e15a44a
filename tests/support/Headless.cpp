#include "Headless.h"

namespace testing_support {

HeadlessSession::HeadlessSession(const std::string& script)
    : platform_(std::make_unique<platform::HeadlessPlatform>(platform::HeadlessOptions{script, ""})) {
    platform::Install(platform_.get());
    Application = &application_;
    platform_->SetEventSink(&application_);
}

HeadlessSession::~HeadlessSession() {
    Application = nullptr;
    platform::Install(nullptr);
}

} // namespace testing_support
