/*
 * Loads and saves battle animations while keeping each record's serialized bytes, so that a record
 * is parsed once and afterwards skipped or copied whole. The list loader reads an id and hands the
 * stream to the record of that id, which either parses and remembers the bytes it took or steps
 * over the length it remembers. ParseMark decides between the two, in loading and saving alike.
 * Code that changes a field has to set it, or the next save writes the old bytes.
 */
#include "ZD_Animation.h"

TSingleton<TZavAnimation> DbAnimation;

namespace {
constexpr const char* kInvalidAnimationText = "Invalid Name Of Battle Animation";
}

void TZavAnimationTimingItem::Describe(TCatalogFields& fields) {
    fields.Int(1, "Frame", Frame, 0);
    fields.Record(2, "Sound", Sound);
    fields.Fixed(3, "FlashScope", FlashScope);
    fields.Int(4, "FlashRed", FlashRed, 31);
    fields.Int(5, "FlashGreen", FlashGreen, 31);
    fields.Int(6, "FlashBlue", FlashBlue, 31);
    fields.Int(7, "FlashIntensity", FlashIntensity, 31);
    fields.Int(8, "ReservedInt8", ReservedInt8, 0);
}

void TZavAnimationCellItem::Describe(TCatalogFields& fields) {
    fields.Bool(1, "Visible", Visible, 1);
    fields.Int(2, "CellIndex", CellIndex, 0);
    fields.Int(3, "X", X, 0);
    fields.Int(4, "Y", Y, 0);
    fields.Int(5, "Zoom", Zoom, 100);
    fields.Int(6, "Red", Red, 100);
    fields.Int(7, "Green", Green, 100);
    fields.Int(8, "Blue", Blue, 100);
    fields.Int(9, "Saturation", Saturation, 100);
    fields.Int(10, "Transparency", Transparency, 0);
}

void TZavAnimationPatternItem::Describe(TCatalogFields& fields) {
    fields.List(1, "Cells", Cells);
}

void TZavAnimationItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "ImageName", ImageName, SkippedWhenEmpty);
    fields.List(6, "Timings", Timings);
    fields.Fixed(9, "Scope", Scope);
    fields.Fixed(10, "Position", Position, uint8_t{2});
    fields.List(12, "Frames", Frames);
}

void TZavAnimationItem::Reset() {
    TCatalogItem::Reset();
    for (int32_t id = 1; id <= kResetFrames; ++id)
        Frames.GetOrCreate(id);
    RawBytes.clear();
    ParseMark = true;
}

void TZavAnimationItem::LoadFromStream(TByteReader& stream) {
    if (!ParseMark) {
        // Read before: the same bytes follow, as in an unchanged database.
        stream.ReadSection(RawBytes.size());
        return;
    }
    // This copy of the reader stays at the start of the record while the original moves on through
    // it.
    TByteReader start = stream;
    TCatalogItem::LoadFromStream(stream);
    // The difference is what the parse consumed: with 500 bytes left before and 380 after, the 120
    // bytes between are kept.
    RawBytes = start.ReadBytes(start.Remaining() - stream.Remaining());
    // Cleared last, so a parse that raises leaves the mark set and the record is not taken for a
    // loaded one.
    ParseMark = false;
}

void TZavAnimationItem::SaveToStream(TByteWriter& stream) {
    if (ParseMark) {
        // A writer of its own makes RawBytes hold this record alone, without what the target
        // stream already contains.
        TByteWriter serialized;
        TCatalogItem::SaveToStream(serialized);
        RawBytes = serialized.Bytes();
        ParseMark = false;
    }
    stream.WriteBytes(RawBytes);
}

TZavAnimationItem& TZavAnimation::ById(int32_t id) const {
    if (auto* item = FindById(id)) return *item;
    throw Exception(kInvalidAnimationText);
}

TZavAnimationItem& TZavAnimation::ByIndex(int32_t index) const {
    if (auto* item = ItemAt(index)) return *item;
    throw Exception(kInvalidAnimationText);
}

void TZavAnimation::LoadFromStream(TByteReader& stream) {
    try {
        const uint32_t count = ReadCompactCount(stream);
        // The last record goes first, whatever the ids: a list whose ids are
        // not dense is cut to the count all the same.
        while (static_cast<uint32_t>(Count()) > count)
            DeleteById(ItemAt(Count() - 1)->Id);
        for (uint32_t i = 0; i < count; ++i) {
            // The id belongs to the list and is read here, so it is not part of a record's
            // RawBytes.
            const int32_t id = ReadCompactInt(stream);
            if (TZavAnimationItem* item = FindById(id))
                item->LoadFromStream(stream);
            else
                GetOrCreate(id).LoadFromStreamAfterReset(stream);
        }
    } catch (...) {
        // A failure midway leaves a mix of old and newly read records, so none are kept, and the
        // next load starts with fresh ones that parse.
        Clear();
        throw;
    }
}
