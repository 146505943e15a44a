/*
 * Builds wave files in memory and puts them through both WaveFile::ReadHeader, which only counts,
 * and canzovo::DecodeWave, which makes the samples. The two must agree on frames and channels for
 * sound files, and both must throw on damaged ones.
 */
#include <gtest/gtest.h>

#include "Exception.h"
#include "FormatError.h"
#include "SoundFixtures.h"
#include "WaveDecoder.h"
#include "WaveFile.h"

using soundfiles::WaveFile;
using namespace sound_fixtures;

// The header's count of frames is what SDL decodes, so the headless recorder
// times wave music as the library plays it.
TEST(WaveFile, HeaderCountsTheFramesTheDecoderMakes) {
    struct Case {
        std::string bytes;
        int rate;
        int channels;
    };
    // 0.1 s is 2205 stereo frames of 4 bytes, 8820 in all; without the last 5 bytes 2203 whole
    // frames and 3 odd bytes remain.
    std::string truncated = SineWave(22050, 2, 0.1, 440);
    truncated.resize(truncated.size() - 5); // the data chunk breaks off in a frame
    const Case cases[] = {
        {SineWave(22050, 1, 0.25, 440), 22050, 1},
        {SineWave(44100, 2, 0.1, 440), 44100, 2},
        {truncated, 22050, 2},
        {ImaAdpcmWave(22050, 0.3, 440), 22050, 1},
        {ImaAdpcmWave(11025, 0.2, 440, 512), 11025, 1},
        {MsAdpcmWave(22050, 10), 22050, 1},
    };
    for (const Case& c : cases) {
        const WaveFile header = WaveFile::ReadHeader(c.bytes);
        EXPECT_EQ(header.sampleRate, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(header.channels, c.channels);
        // Decoding at the file's own rate keeps resampling out of it, so the counts can be
        // compared exactly.
        const auto pcm = canzovo::DecodeWave(c.bytes, c.rate);
        EXPECT_EQ(static_cast<uint64_t>(pcm->frames), header.frames);
        EXPECT_EQ(pcm->channels, c.channels);
    }
}

TEST(WaveFile, DecoderConvertsToTheOutputRate) {
    const auto pcm = canzovo::DecodeWave(SineWave(22050, 1, 0.5, 440), 44100);
    // 11025 frames at 22050 Hz become about 22050 at twice the rate; the 64 leaves room for the
    // converter's edges.
    EXPECT_NEAR(static_cast<double>(pcm->frames), 22050.0, 64.0);
}

TEST(WaveFile, DamagedFilesAreRefused) {
    std::string noData = SineWave(22050, 1, 0.1, 440);
    noData.resize(40); // ends before the data chunk
    std::string badFormat = SineWave(22050, 1, 0.1, 440);
    // Bytes 20 and 21 hold the format tag of the fmt chunk.
    badFormat[20] = 0x55; // an unknown kind of samples
    badFormat[21] = 0x55;
    const std::string noRiff = SineWave(22050, 1, 0.1, 440).substr(8); // starts at "WAVE"
    const std::string cases[] = {"",     "RIFF", "RIFF\0\0\0\0WAVE",
                                 noData, noRiff, std::string(100, 'x')};
    for (const std::string& bytes : cases) {
        EXPECT_THROW(WaveFile::ReadHeader(bytes), soundfiles::FormatError) << bytes.size();
        EXPECT_THROW(canzovo::DecodeWave(bytes, 44100), Exception) << bytes.size();
    }
    EXPECT_THROW(canzovo::DecodeWave(badFormat, 44100), Exception);
}

TEST(WaveFile, ChunkClaimingMoreThanTheFileDecodesWhatIsThere) {
    std::string bytes = SineWave(22050, 1, 0.1, 440);
    // Bytes 40 to 43 are the data chunk's size. Both readers must limit it to the bytes present,
    // which are 0.1 s or 2205 mono frames.
    for (int i = 0; i < 4; ++i)
        bytes[40 + i] = '\xCE'; // the data chunk claims 3 GB
    const auto pcm = canzovo::DecodeWave(bytes, 22050);
    EXPECT_EQ(pcm->frames, 2205);
    EXPECT_EQ(WaveFile::ReadHeader(bytes).frames, 2205u);
}
