#include "Canzovo.h"

#include <iterator>

#include "Platform.h"
#include "RuntimeData.h"

namespace {

constexpr const char* kLibraryName = "libcanzovo.so";

// The library's function type for each entry.
namespace library {
#define LIBRARY_FUNCTION(name, parameters, arguments) using name = int(*) parameters;
CANZOVO_ENTRIES(LIBRARY_FUNCTION, const char*)
#undef LIBRARY_FUNCTION
} // namespace library

void* g_library = nullptr;
void* g_entries[std::size(kCanzovoEntryNames)] = {};

// A path as the library receives it, kept alive for the length of the call. A
// name that no search found reaches the library as an empty path, which it
// refuses: it must not open anything outside the game and package folders.
struct LibraryPath {
    std::string path;
    operator const char*() const { return path.c_str(); }
};
LibraryPath ForLibrary(const std::string& path) {
    return {IsGameFile(path) ? path : ""};
}
int ForLibrary(int value) {
    return value;
}

// Calls an entry through its pointer of type F; 0 when the library lacks it.
template <typename F> struct EntryCall {
    CanzovoEntry entry;
    template <typename... Args> int operator()(const Args&... args) const {
        const auto f = reinterpret_cast<F>(g_entries[static_cast<int>(entry)]);
        return f ? f(ForLibrary(args)...) : 0;
    }
};

} // namespace

void LoadCanzovo(const std::string& dir) {
    if (g_library) return;
    std::string path = kLibraryName;
    if (!dir.empty()) path = (dir.back() == '/' ? dir : dir + "/") + kLibraryName;
    platform::Platform& p = platform::Get();
    g_library = p.LoadLibrary(path);
    if (!g_library) return;
    for (size_t i = 0; i < std::size(g_entries); ++i)
        g_entries[i] = p.GetProcAddress(g_library, kCanzovoEntryNames[i]);
}

bool CanzovoLoaded() { return g_library != nullptr; }

void UnloadCanzovo() {
    if (!g_library) return;
    for (auto& e : g_entries) e = nullptr;
    platform::Get().FreeLibrary(g_library);
    g_library = nullptr;
}

#define BRIDGE_ENTRY(name, parameters, arguments)                                                  \
    int Canzovo##name parameters {                                                                 \
        return EntryCall<library::name>{CanzovoEntry::name} arguments;                             \
    }
CANZOVO_ENTRIES(BRIDGE_ENTRY, const std::string&)
#undef BRIDGE_ENTRY
