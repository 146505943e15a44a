/*
 * Runs the tests, after InitGoogleTest has taken out its own flags and --update-expected has set
 * g_updateExpected.
 */
#include <cstring>
#include <gtest/gtest.h>

namespace testing_support {
extern bool g_updateExpected;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--update-expected") == 0) testing_support::g_updateExpected = true;
    return RUN_ALL_TESTS();
}
