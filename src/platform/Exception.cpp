/*
 * Throws assertion failures whose text names the source file without its folders.
 */
#include "Exception.h"

#include <filesystem>

void AssertionFailure(const char* file, int line) {
    throw Exception("Assertion failure (" + std::filesystem::path(file).filename().string() +
                    ", line " + std::to_string(line) + ")");
}
