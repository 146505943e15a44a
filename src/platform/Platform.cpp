#include "Platform.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>

#include "Exception.h"
#include "Files.h"
#include "HeadlessPlatform.h"
#include "SdlPlatform.h"

namespace platform {
namespace {
// The back end made here. Only Shutdown frees it, never the exit handlers: a
// library that ends the process from inside (the window system's, when the
// display is lost) would hang in a back end that talked to it once more.
Platform* g_owned = nullptr;
Platform* g_platform = nullptr;
bool g_headless = false;

void Own(Platform* made) {
    delete g_owned;
    g_owned = made;
    g_platform = made;
}
} // namespace

void* Platform::LoadLibrary(const std::string& path) {
    // A plain name is looked for beside the real executable first, as its $ORIGIN
    // run path would; done here because a dlopen made through an interposing
    // library (the sanitizers') does not see the executable's run path.
    if (path.find('/') == std::string::npos) {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            const std::string beside = (self.parent_path() / path).string();
            if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        }
    }
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Platform::GetProcAddress(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void Platform::FreeLibrary(void* library) {
    if (library) dlclose(library);
}

double Platform::LocalDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // The local time's offset from UTC, so that the day count is a local one.
    const double seconds = static_cast<double>(now.tv_sec + local.tm_gmtoff) + now.tv_nsec / 1e9;
    return kUnixEpochDay + seconds / 86400.0;
}

void Platform::Warning(const std::string& text) { std::cerr << "Talmor: " << text << std::endl; }

void Init(int argc, char** argv) {
    SetCommandLine(argc, argv);
    const char* choice = std::getenv("TALMOR_PLATFORM");
    g_headless = choice && std::strcmp(choice, "headless") == 0;
    if (g_headless) Own(new HeadlessPlatform(HeadlessOptions::FromEnvironment()));
    else if (!choice || !*choice || std::strcmp(choice, "sdl") == 0) Own(new SdlPlatform());
    else throw Exception(std::string("Unknown TALMOR_PLATFORM: ") + choice);
}

void Shutdown() { Own(nullptr); }

Platform& Get() {
    if (!g_platform) {
        // Code that runs before Init (unit tests of the layers above) gets a quiet
        // headless back end.
        Own(new HeadlessPlatform(HeadlessOptions{}));
        g_headless = true;
    }
    return *g_platform;
}

bool IsHeadless() { return g_headless; }

void Warn(const std::string& text) { Get().Warning(text); }

void Install(Platform* instance) {
    Own(nullptr);
    g_platform = instance;
    g_headless = true;
}

} // namespace platform
