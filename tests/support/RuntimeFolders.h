#pragma once

// A game folder and a per-user settings folder of a test's own, with the
// run-time data started on them and finished again with the object.

#include <cstdlib>

#include "RuntimeData.h"
#include "TestSupport.h"

namespace testing_support {

struct RuntimeFolders {
    TempDir game, config;
    RuntimeFolders() {
        GameFolder = game.Path().string() + "/";
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        InitRuntimeData();
    }
    ~RuntimeFolders() {
        FinalizeRuntimeData();
        GameFolder.clear();
        unsetenv("XDG_CONFIG_HOME");
    }
    RuntimeFolders(const RuntimeFolders&) = delete;
    RuntimeFolders& operator=(const RuntimeFolders&) = delete;
};

} // namespace testing_support
