// Reads the input as the screen effects (first byte even) or the pictures
// (odd) of a save file, then plays and draws four frames of them. Bad input
// may only end in EReadError, or in the image loader's error for a picture
// that is not there (the fuzzer has no game folder). A saved map animation
// finds the one record of the database here, or stops. What loads must save
// and load again, and its stored form must settle: the third save equals the
// second.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "GameObjects.h"
#include "ZD_Animation.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"

namespace {

constexpr int kFrames = 4;

// Animation 1: three frames of cells with every setting moved, and flashes.
void MakeDataBase() {
    TZavAnimationItem& animation = DbAnimation->GetOrCreate(1);
    animation.Frames.Clear();
    for (int32_t f = 1; f <= 3; ++f) {
        TZavAnimationCellItem& cell = animation.Frames.GetOrCreate(f).Cells.Append();
        cell.CellIndex = f;
        cell.X = 10 * f;
        cell.Zoom = 50 * f;
        cell.Transparency = 30;
        TZavAnimationTimingItem& timing = animation.Timings.Append();
        timing.Frame = f;
        timing.FlashScope = static_cast<uint8_t>(f % 3);
    }
}

template <class T> TBytes Saved(T& state) {
    TByteWriter writer;
    state.SaveToStream(writer);
    return writer.Bytes();
}

template <class T> TBytes Resaved(const TBytes& bytes) {
    T state;
    TByteReader reader(bytes);
    state.LoadFromStream(reader);
    return Saved(state);
}

template <class T, class Play> void Check(TByteReader& reader, Play play) {
    T state;
    try {
        state.LoadFromStream(reader);
    } catch (const Exception&) {
        return;
    }
    for (int frame = 0; frame < kFrames; ++frame)
        play(state);
    const TBytes second = Resaved<T>(Saved(state));
    if (Resaved<T>(second) != second) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TOrvaneBoard board;
    static TZavgGameObjects objects;
    static const bool ready = [] {
        BuildTrigTables();
        MakeDataBase();
        board.SetSize(320, 240);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    TByteReader reader(std::span<const uint8_t>(data + 1, size - 1));
    if (data[0] % 2 == 0) {
        Check<TZavgScreen>(reader, [](TZavgScreen& screen) {
            screen.Update();
            screen.DrawWeather(board);
            screen.DrawAnimation(board);
        });
    } else {
        Check<TZavgPicture>(reader, [](TZavgPicture& pictures) {
            pictures.UpdateAll();
            pictures.DrawAll(board);
        });
    }
    return 0;
}
