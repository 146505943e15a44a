// Reads the input as a ChunkList and as a CatalogList of a record with every
// field kind (and a list of its own kind, so the data decides how deep it
// nests). Bad input may only end in EReadError. What loads must save and load
// again, and its stored form must settle: a field saved equal to a write
// default that differs from its reset value comes back as the reset value, so
// the second save may differ from the first, but the third equals the second.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Catalog.h"

namespace {

class TFuzzSound : public TCatalogBaseItem {
public:
    TFuzzSound() { Reset(); }
    void Describe(TCatalogFields& fields) override {
        fields.String(1, "FileName", FileName, WrittenWhenEmpty, "(OFF)");
        fields.Int(3, "Volume", Volume, 100);
    }

    std::string FileName;
    int32_t Volume;
};

class TFuzzRecord : public TCatalogItem {
public:
    explicit TFuzzRecord(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override {
        fields.String(1, "Name", Name, SkippedWhenEmpty);
        fields.Int(2, "Width", Width, 2);
        fields.Fixed(3, "Kind", Kind, uint8_t{5});
        fields.Int(4, "HeroId", HeroId, 1, LeftOutWhen{0});
        fields.Int(5, "Level", Level, 0, AlwaysWritten);
        fields.String(6, "Note", Note, SkippedWhenEmpty, "none");
        fields.Bool(21, "Flag", Flag, 1);
        fields.Double(22, "Time", Time, 0.0);
        fields.Fixed(31, "Slots", Slots);
        fields.Int(61, "TableCount", TableCount, 0);
        fields.Block(62, "Table", Table, TableCount);
        fields.FixedSpan(71, "Cells", [this](bool reading) {
            // Sized from the width read before, within reason for a fuzz run.
            if (reading) Cells.assign(static_cast<size_t>(std::clamp(Width, 0, 4096)), 0);
            return std::as_writable_bytes(std::span(Cells));
        });
        fields.Record(80, "Sound", Sound);
        fields.List(81, "Children", Children);
        fields.Int(1000, "Beyond", Beyond, 0);
    }
    void Reset() override {
        TCatalogItem::Reset();
        Cells.assign(2, 0);
    }

    int32_t Width;
    uint8_t Kind;
    int32_t HeroId;
    int32_t Level;
    std::string Note;
    uint8_t Flag;
    double Time;
    std::array<uint16_t, 3> Slots;
    int32_t TableCount;
    TBytes Table;
    std::vector<uint16_t> Cells;
    TFuzzSound Sound;
    TCatalogOf<TFuzzRecord> Children;
    int32_t Beyond;
};

// TRecord is a record or a list; both load from a reader and save to a writer.
template <class TRecord> TBytes Saved(TRecord& record) {
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

template <class TRecord> void Reload(TRecord& record, const TBytes& bytes) {
    TByteReader reader(bytes);
    record.LoadFromStream(reader);
}

template <class TRecord> void Check(std::span<const uint8_t> input, TRecord& record) {
    TByteReader reader(input);
    try {
        record.LoadFromStream(reader);
    } catch (const EReadError&) {
        return;
    }
    const TBytes first = Saved(record);
    Reload(record, first);
    const TBytes second = Saved(record);
    Reload(record, second);
    if (Saved(record) != second) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    TFuzzRecord record(1);
    Check(input, record);
    TCatalogOf<TFuzzRecord> list;
    Check(input, list);
    return 0;
}
