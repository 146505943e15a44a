/*
 * Checks pictures against stored PNG files. Boards are first widened to 24 bits and shots are
 * decoded from their files, then both go through MatchesGoldenBitmap. That either rewrites the
 * expected file or compares decoded pixels, so two PNG files that are packed differently can still
 * match.
 */
#include "GoldenBoard.h"

#include <filesystem>
#include <fstream>

#include "OrvanePng.h"
#include "TestSupport.h"

namespace {

TBitmap BoardAsBitmap(const TOrvaneBoard& board) {
    TBitmap image;
    image.SetSize(board.GetWidth(), board.GetHeight(), 24);
    for (int y = 0; y < board.GetHeight(); ++y) {
        const uint16_t* row = board.RowPointer(y);
        uint8_t* out = image.Row(y);
        for (int x = 0; x < board.GetWidth(); ++x) {
            // Red is the top five bits, green the middle six and blue the low five; they are
            // stored below as blue, green, red.
            const int r = row[x] >> 11, g = (row[x] >> 5) & 63, b = row[x] & 31;
            // The top bits are repeated in the freed low bits so that the full range is reached:
            // 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would stop at
            // 248.
            out[x * 3] = static_cast<uint8_t>(b << 3 | b >> 2);
            out[x * 3 + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
            out[x * 3 + 2] = static_cast<uint8_t>(r << 3 | r >> 2);
        }
    }
    return image;
}

// Creates missing folders and replaces the whole file, so a shorter picture leaves no tail of a
// longer one.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

::testing::AssertionResult MatchesGolden(const TOrvaneBoard& board, const std::string& group,
                                         const std::string& name) {
    return MatchesGoldenBitmap(BoardAsBitmap(board), group, name);
}

::testing::AssertionResult MatchesGoldenShot(const std::string& shotFile, const std::string& group,
                                             const std::string& name) {
    TBitmap shot;
    // A missing or broken shot becomes a failed assertion that names the file, not an exception
    // out of the test.
    try {
        const std::string bytes = testing_support::ReadFileBytes(shotFile);
        TImageByteReader stream(bytes);
        ReadPng(shot, stream);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "cannot read the shot " << shotFile << ": " << e.what();
    }
    return MatchesGoldenBitmap(shot, group, name);
}

::testing::AssertionResult MatchesGoldenBitmap(const TBitmap& actual, const std::string& group,
                                               const std::string& name) {
    // Encoded up front because both the update and the mismatch write it.
    std::string png;
    WritePng(actual, png);
    const auto expectedPath = testing_support::SourcePath("tests/" + group + "/expected/" + name + ".png");
    // In update mode nothing is compared and the result is success.
    if (testing_support::UpdateExpected()) {
        WriteFile(expectedPath, png);
        return ::testing::AssertionSuccess();
    }
    TBitmap expected;
    try {
        const std::string bytes = testing_support::ReadFileBytes(expectedPath);
        TImageByteReader stream(bytes);
        ReadPng(expected, stream);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "cannot read " << expectedPath << ": " << e.what();
    }
    // The sizes are compared too, since a 2 by 8 and an 8 by 2 picture can hold the same pixel
    // bytes.
    if (expected.Width == actual.Width && expected.Height == actual.Height &&
        expected.BitsPerPixel == 24 && expected.Pixels == actual.Pixels)
        return ::testing::AssertionSuccess();
    const auto actualPath = testing_support::BuildPath("tests/" + group + "-actual/" + name + ".png");
    WriteFile(actualPath, png);
    // Counts a pixel once however many of its three bytes differ. It stays 0 when the buffers
    // differ in size, as their offsets would not pair up.
    size_t differing = 0;
    if (expected.Pixels.size() == actual.Pixels.size())
        for (size_t i = 0; i < actual.Pixels.size(); i += 3)
            differing += !std::equal(&actual.Pixels[i], &actual.Pixels[i] + 3, &expected.Pixels[i]);
    return ::testing::AssertionFailure()
           << name << " differs from " << expectedPath << " (" << expected.Width << " by "
           << expected.Height << " expected, " << differing << " pixels differ); see "
           << actualPath;
}
