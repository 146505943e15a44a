#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "ZD_System.h"
#include "Singleton.h"

// A sound and a flash that fire at one frame of a battle animation.
class TZavAnimationTimingItem : public TCatalogItem {
public:
    explicit TZavAnimationTimingItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    int32_t Frame; // 1-based
    TZavSound Sound;
    uint8_t FlashScope; // 0 none, 1 the target, 2 the screen
    int32_t FlashRed;   // 0..31, as the three below
    int32_t FlashGreen;
    int32_t FlashBlue;
    int32_t FlashIntensity;
    int32_t ReservedInt8; // kept and written back, no meaning
};

class TZavAnimationTiming : public TCatalogOf<TZavAnimationTimingItem> {};

// One 96 by 96 cell of the animation's image placed in a frame.
class TZavAnimationCellItem : public TCatalogItem {
public:
    explicit TZavAnimationCellItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    uint8_t Visible;
    int32_t CellIndex; // column CellIndex mod 5, row CellIndex div 5
    int32_t X;         // the cell's centre from the animation's origin
    int32_t Y;
    int32_t Zoom; // percent
    int32_t Red;  // tone percentages, as the three below
    int32_t Green;
    int32_t Blue;
    int32_t Saturation;
    int32_t Transparency; // percent, 0 opaque
};

class TZavAnimationCell : public TCatalogOf<TZavAnimationCellItem> {};

// One frame: the cells it draws.
class TZavAnimationPatternItem : public TCatalogItem {
public:
    explicit TZavAnimationPatternItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    TZavAnimationCell Cells;
};

class TZavAnimationPattern : public TCatalogOf<TZavAnimationPatternItem> {};

// One battle animation. It keeps the bytes it was read from or last
// serialized to: while ParseMark is clear, loading passes over as many bytes
// as it keeps and saving writes them back, so an unchanged database reloads
// without parsing it again.
class TZavAnimationItem : public TCatalogItem {
public:
    static constexpr int32_t kResetFrames = 20;

    explicit TZavAnimationItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // Also sets ParseMark and empties RawBytes.
    void Reset() override;
    void LoadFromStream(TByteReader& stream) override;
    void SaveToStream(TByteWriter& stream) override;

    int32_t FrameCount() const { return Frames.Count(); }

    std::string ImageName;
    TZavAnimationTiming Timings;
    uint8_t Scope;    // 0 on each target, 1 the whole screen
    uint8_t Position; // on a target: 0 its top, 1 its middle, 2 its bottom
    TZavAnimationPattern Frames;

    TBytes RawBytes;
    // Set: the next load parses and the next save serializes.
    bool ParseMark;
};

class TZavAnimation : public TCatalogOf<TZavAnimationItem> {
public:
    // Raise "Invalid Name Of Battle Animation" when there is no such record.
    TZavAnimationItem& ById(int32_t id) const;
    TZavAnimationItem& ByIndex(int32_t index) const;

    // Keeps the records it holds: the list is cut to the stored count and
    // every stored record is loaded into the record of its id, which passes
    // over its bytes when it has been parsed before. On a failure the list is
    // left empty.
    void LoadFromStream(TByteReader& stream) override;
};

extern TSingleton<TZavAnimation> DbAnimation;
