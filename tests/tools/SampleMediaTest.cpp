// The sample game's pictures, tunes and sounds, written into a folder and read
// back with the player's own readers.

#include "../../tools/sample/SampleMedia.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "MidiFile.h"
#include "OrvanePng.h"
#include "TestSupport.h"
#include "WaveFile.h"

using testing_support::TempDir;

namespace {

// The media are written once, before the first test, into a folder that the tests share and only
// read. Deleting folder_ after the last test also removes the files.
class SampleMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        sample::WriteSampleMedia(folder_->Path());
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::string Read(const std::string& name) {
        return testing_support::ReadFileBytes(folder_->Path() / name);
    }

    static TempDir* folder_;
};
TempDir* SampleMedia::folder_ = nullptr;

// This looks at presence alone and fails for a folder of the same name. Panorama/Sky.png is
// checked nowhere else in the suite.
TEST_F(SampleMedia, WritesEveryFile) {
    for (const char* name :
         {"Title/Title.png", "GameOver/GameOver.png", "Music/Title.mid", "Music/GameOver.mid",
          "Music/Battle.mid", "Music/Victory.mid", "Music/Village.mid", "Music/Field.mid",
          "Music/Inn.mid", "Music/Sailing.mid", "ChipSet/World.png", "CharSet/Heroes.png", "CharSet/People.png",
          "CharSet/Objects.png", "CharSet/Vehicles.png", "FaceSet/Faces.png", "Panorama/Sky.png",
          "Sound/Cursor.wav", "Sound/Decision.wav",
          "Sound/Cancel.wav", "Sound/Buzzer.wav", "Sound/BattleStart.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder_->Path() / name)) << name;
}

TEST_F(SampleMedia, PicturesAreScreenSizedPaletteImages) {
    for (const char* name : {"Title/Title.png", "GameOver/GameOver.png"}) {
        TBitmap picture;
        LoadPngFile(picture, (folder_->Path() / name).string());
        // Eight bits a pixel is what marks the loaded picture as a palette image.
        EXPECT_EQ(picture.BitsPerPixel, 8) << name;
        EXPECT_EQ(picture.Width, 320) << name;
        EXPECT_EQ(picture.Height, 240) << name;
    }
}

TEST_F(SampleMedia, WorldImagesHaveTheSizesThePlayerCuts) {
    // The sizes are written out as literals, so a writer that changes the size of an image makes
    // the test fail.
    const struct {
        const char* name;
        int width, height;
    } images[] = {{"ChipSet/World.png", 480, 256},  {"CharSet/Heroes.png", 288, 256},
                  {"CharSet/People.png", 288, 256}, {"CharSet/Objects.png", 288, 256},
                  {"CharSet/Vehicles.png", 288, 256}, {"FaceSet/Faces.png", 192, 192}};
    for (const auto& image : images) {
        TBitmap picture;
        LoadPngFile(picture, (folder_->Path() / image.name).string());
        EXPECT_EQ(picture.BitsPerPixel, 8) << image.name;
        EXPECT_EQ(picture.Width, image.width) << image.name;
        EXPECT_EQ(picture.Height, image.height) << image.name;
    }
}

TEST_F(SampleMedia, TunesLastBetweenTwoSecondsAndAMinute) {
    for (const char* name :
         {"Music/Title.mid", "Music/GameOver.mid", "Music/Battle.mid", "Music/Victory.mid",
          "Music/Village.mid", "Music/Field.mid", "Music/Inn.mid", "Music/Sailing.mid"}) {
        // The bytes are read first and then parsed, so a missing file and a malformed tune fail at
        // different steps.
        const soundfiles::MidiFile tune = soundfiles::MidiFile::Read(Read(name));
        // Units divided by units per microsecond give microseconds, and a million of those make a
        // second: 3,000,000 microseconds come out as 3. The casts keep the division from dropping
        // the fraction.
        const double seconds = static_cast<double>(tune.EndUnits()) /
                               static_cast<double>(tune.UnitsPerMicrosecond()) / 1e6;
        EXPECT_GT(seconds, 2) << name;
        EXPECT_LT(seconds, 60) << name;
        // Every note that starts also ends within the pass, so none hangs over a repeat.
        int sounding = 0, started = 0;
        for (const soundfiles::MidiEvent& e : tune.Events()) {
            // The high half of the status byte is the kind of message and the low half the
            // channel, so 0x93 is still a note-on. MIDI lets a note-on with velocity 0 end a note,
            // hence the test of data2 in both conditions; on and off are never true together.
            const bool on = (e.status & 0xF0) == 0x90 && e.data2 > 0;
            const bool off =
                (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0);
            // The two flags count as 0 or 1: a start adds one, an end takes one away, and other
            // events change nothing. The sum runs over all channels and keys.
            sounding += on - off;
            started += on;
        }
        // A tune without notes would also end with a balance of 0, so at least one start is
        // required.
        EXPECT_GT(started, 0) << name;
        EXPECT_EQ(sounding, 0) << name;
    }
}

TEST_F(SampleMedia, SoundsAreShortMono16BitWaves) {
    for (const char* name : {"Sound/Cursor.wav", "Sound/Decision.wav", "Sound/Cancel.wav",
                             "Sound/Buzzer.wav", "Sound/BattleStart.wav"}) {
        const soundfiles::WaveFile sound = soundfiles::WaveFile::ReadHeader(Read(name));
        // Format tag 1 is plain PCM. The frame count is compared with the sample rate further
        // down: 11025 frames would last half a second.
        EXPECT_EQ(sound.formatTag, 1) << name;
        EXPECT_EQ(sound.channels, 1) << name;
        EXPECT_EQ(sound.sampleRate, 22050u) << name;
        EXPECT_EQ(sound.bitsPerSample, 16) << name;
        EXPECT_GT(sound.frames, 0u) << name;
        EXPECT_LT(sound.frames, 22050u) << name; // under a second
    }
}

} // namespace
