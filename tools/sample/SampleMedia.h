/*
 * Turns generated art and audio into files on disk. A picture comes from its generator as a bitmap
 * and passes through PngBytes to become PNG data, while tunes and sounds arrive as finished byte
 * strings. Both then go to WriteMediaFile, which makes the subfolder on demand, so the target
 * folder may start out empty or missing. An exception at one file ends the run and leaves the
 * files before it in place.
 */
#pragma once

// Writes the sample game's pictures, tunes and sounds into its folder, each in
// the folder the player looks in for its kind.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "OrvanePng.h"
#include "SampleAudio.h"
#include "SamplePictures.h"
#include "SampleWorldArt.h"

namespace sample {

// Replaces a file already at the path. Binary mode matters on Windows, where text mode would turn
// each 10 byte into 13, 10 and spoil the data.
inline void WriteMediaFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open sets the stream's fail state and makes the write do nothing, so this one test
    // covers both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string PngBytes(const TBitmap& picture) {
    std::string bytes;
    WritePng(picture, bytes);
    return bytes;
}

inline void WriteSampleMedia(const std::filesystem::path& folder) {
    WriteMediaFile(folder / "Title" / "Title.png", PngBytes(SampleTitlePicture()));
    WriteMediaFile(folder / "GameOver" / "GameOver.png", PngBytes(SampleGameOverPicture()));
    WriteMediaFile(folder / "Music" / "Title.mid", SampleTitleMusic());
    WriteMediaFile(folder / "Music" / "GameOver.mid", SampleGameOverMusic());
    WriteMediaFile(folder / "Music" / "Battle.mid", SampleBattleMusic());
    WriteMediaFile(folder / "Music" / "Victory.mid", SampleVictoryMusic());
    WriteMediaFile(folder / "Music" / "Village.mid", SampleVillageMusic());
    WriteMediaFile(folder / "Music" / "Field.mid", SampleFieldMusic());
    WriteMediaFile(folder / "Music" / "Inn.mid", SampleInnMusic());
    WriteMediaFile(folder / "Music" / "Sailing.mid", SampleSailingMusic());
    WriteMediaFile(folder / "ChipSet" / "World.png", PngBytes(SampleChipSet()));
    WriteMediaFile(folder / "CharSet" / "Heroes.png", PngBytes(SampleHeroCharSet()));
    WriteMediaFile(folder / "CharSet" / "People.png", PngBytes(SamplePeopleCharSet()));
    WriteMediaFile(folder / "CharSet" / "Objects.png", PngBytes(SampleObjectCharSet()));
    WriteMediaFile(folder / "CharSet" / "Vehicles.png", PngBytes(SampleVehicleCharSet()));
    WriteMediaFile(folder / "FaceSet" / "Faces.png", PngBytes(SampleFaces()));
    WriteMediaFile(folder / "Panorama" / "Sky.png", PngBytes(SampleSkyPanorama()));
    WriteMediaFile(folder / "Sound" / "Cursor.wav", SampleCursorSound());
    WriteMediaFile(folder / "Sound" / "Decision.wav", SampleDecisionSound());
    WriteMediaFile(folder / "Sound" / "Cancel.wav", SampleCancelSound());
    WriteMediaFile(folder / "Sound" / "Buzzer.wav", SampleBuzzerSound());
    WriteMediaFile(folder / "Sound" / "BattleStart.wav", SampleBattleStartSound());
}

} // namespace sample
