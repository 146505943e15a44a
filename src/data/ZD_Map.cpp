/*
 * Loads, saves and addresses a map and its two tile layers. A load by id finds the file and passes
 * it to the virtual file load, which resets the map, reads the whole file into memory, checks the
 * header and lets the record reader fill the described fields. Only then can the map derive what
 * is not stored: the layers' wrapping, the chipset graphic and the charset cache. Each layer keeps
 * its own size beside its cells, and may hold fewer cells than that size calls for.
 */
#include "ZD_Map.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Bitmap.h"
#include "HelperUtils.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"

TSingleton<TZavMap> CurrentMap;

namespace {

constexpr int32_t kResetWidth = 20;
constexpr int32_t kResetHeight = 15;

// On a wrapping axis: the coordinate brought into 0..size - 1, as adding or
// subtracting the size until it lies there would, without the steps.
int64_t Wrapped(int64_t value, int32_t size) {
    // The remainder takes the sign of the value: with size 20, both -1 and -41 leave -1, which
    // becomes 19. The size must not be 0, so TileAt tests it first.
    const int64_t rest = value % size;
    return rest < 0 ? rest + size : rest;
}

} // namespace

void TZavMapLayer::Reset() {
    Resize(kResetWidth, kResetHeight);
    Fill();
}

void TZavMapLayer::Fill() {
    std::fill(cells_.begin(), cells_.end(), FillValue);
}

void TZavMapLayer::Resize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The new cells are built aside, so a failed allocation leaves the layer as it was.
    std::vector<uint16_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height),
                                FillValue);
    const int32_t sharedWidth = std::min(width, Width);
    // A layer of no columns shares no cells, however many rows it names.
    const int32_t sharedHeight = sharedWidth > 0 ? std::min(height, Height) : 0;
    for (int32_t y = 0; y < sharedHeight; ++y)
        for (int32_t x = 0; x < sharedWidth; ++x) {
            // The index is worked out separately for the old and new widths because row starts
            // move: going from 20 to 30 columns, cell (0, 1) moves from index 20 to 30. Cells the
            // old layer never made stay FillValue.
            const size_t old = static_cast<size_t>(y) * static_cast<size_t>(Width) + x;
            if (old < cells_.size()) cells[static_cast<size_t>(y) * width + x] = cells_[old];
        }
    cells_ = std::move(cells);
    Width = width;
    Height = height;
}

int32_t TZavMapLayer::TileAt(int32_t x, int32_t y) const {
    int64_t column = x, row = y;
    if (WrapX && Width > 0) column = Wrapped(column, Width);
    if (WrapY && Height > 0) row = Wrapped(row, Height);
    if (column < 0 || column >= Width || row < 0 || row >= Height) return -1;
    // The width and height can come from a file, and their product may not fit in 32 bits.
    const auto index =
        static_cast<uint64_t>(row) * static_cast<uint64_t>(Width) + static_cast<uint64_t>(column);
    return index < cells_.size() ? cells_[index] : FillValue;
}

void TZavMapLayer::SetTile(int32_t x, int32_t y, uint16_t tileId) {
    // Unlike TileAt, this does not wrap: x = -1 is ignored even on a wrapping axis.
    if (x < 0 || x >= Width || y < 0 || y >= Height) return;
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Width) + x;
    // Resizing to the present size keeps the existing cells and makes the missing ones, so the
    // index below is valid.
    if (index >= cells_.size()) Resize(Width, Height);
    cells_[index] = tileId;
}

std::span<std::byte> TZavMapLayer::CellBytesToRead(int32_t width, int32_t height,
                                                   uint64_t chunkBytes) {
    // Negative sizes are ruled out before the casts, which would turn them into huge numbers. The
    // product of two int32_t sizes, doubled for bytes, still fits in 64 bits. A 20 by 15 layer
    // needs exactly 600 bytes.
    if (width >= 0 && height >= 0 &&
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * sizeof(uint16_t) ==
            chunkBytes) {
        Resize(width, height);
        // The span points into the layer's cells and is valid only until they are next resized.
        return CellBytes();
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != Width || height != Height) {
        // Only the size is kept: TileAt then answers FillValue for every cell, and the first
        // SetTile inside the layer makes them.
        cells_.clear();
        Width = width;
        Height = height;
    }
    return {};
}

void TZavBaseMapUnit::LoadFromFile(const std::string& path) {
    // Resetting first means that a missing file or a wrong header leaves a default map, not the
    // previous one.
    Reset();
    const std::string image = ReadGameFile(path).Bytes;
    TByteReader reader{std::span(reinterpret_cast<const uint8_t*>(image.data()), image.size())};
    LoadFromImage(reader);
}

void TZavBaseMapUnit::SaveToFile(const std::string& path) {
    TByteWriter image;
    // The record is complete in memory before the file is opened, so an exception while building
    // it leaves an existing file untouched.
    SaveToImage(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw Exception("Cannot create file \"" + path + "\"");
    file.write(reinterpret_cast<const char*>(image.Bytes().data()),
               static_cast<std::streamsize>(image.Bytes().size()));
    // Closing flushes the last buffered bytes, so a write error may show only after it.
    file.close();
    if (!file) throw Exception("Cannot write file \"" + path + "\"");
}

void TZavBaseMapUnit::LoadFromImage(TByteReader& stream) {
    if (ReadCompactString(stream) != kHeader) throw EReadError();
    LoadFromStream(stream);
}

void TZavBaseMapUnit::SaveToImage(TByteWriter& stream) {
    WriteCompactString(stream, kHeader);
    SaveToStream(stream);
}

void TZavBaseMapUnit::LoadById(int32_t mapId) {
    const std::string name = FileNameOf(mapId);
    const std::string found = ResolveGamePath(name);
    LoadFromFile(found.empty() ? GameFolder + name : found);
    // Reached only when the load has not thrown.
    SetId(mapId);
}

void TZavBaseMapUnit::DeleteTempFile(int32_t mapId) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(TempFolder()) / "QOR_TEMP";
    const fs::path file = folder / FileNameOf(mapId);
    // The temporary folder is shared with every user of the machine: only a
    // plain file right inside a real folder of that name goes, never what a
    // link leads to. A file that is not there is no error.
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec)) &&
        fs::is_regular_file(fs::symlink_status(file, ec)))
        fs::remove(file, ec);
    SetId(mapId);
}

std::string TZavBaseMapUnit::FileNameOf(int32_t mapId) {
    char name[32];
    std::snprintf(name, sizeof name, "Map%.4d.qor", mapId);
    return name;
}

void TZavMap::Describe(TCatalogFields& fields) {
    fields.Int(1, "ChipSetId", ChipSetId, 1);
    fields.Int(2, "Width", Width, kResetWidth);
    fields.Int(3, "Height", Height, kResetHeight);
    fields.Fixed(11, "ScrollType", ScrollType);
    fields.Bool(31, "PanoramaEnabled", PanoramaEnabled, 0);
    fields.String(32, "PanoramaName", PanoramaName, SkippedWhenEmpty);
    fields.Bool(33, "PanoramaHScroll", PanoramaHScroll, 0);
    fields.Bool(34, "PanoramaVScroll", PanoramaVScroll, 0);
    fields.Bool(35, "PanoramaHAuto", PanoramaHAuto, 0);
    fields.Int(36, "PanoramaHSpeed", PanoramaHSpeed, 0);
    fields.Bool(37, "PanoramaVAuto", PanoramaVAuto, 0);
    fields.Int(38, "PanoramaVSpeed", PanoramaVSpeed, 0);
    // Read after the width and height in a well-formed file, which size them.
    const auto layer = [this](TZavMapLayer& cells) {
        return [this, &cells](bool reading, uint64_t chunkBytes) {
            // Width and Height are looked up when the span is asked for, not when this function is
            // made, so the values read by then apply.
            return reading ? cells.CellBytesToRead(Width, Height, chunkBytes) : cells.CellBytes();
        };
    };
    fields.FixedSpan(71, "LowerLayer", layer(LowerLayer));
    fields.FixedSpan(72, "UpperLayer", layer(UpperLayer));
    fields.List(81, "Events", Events);
    fields.Int(91, "SaveCount", SaveCount, 0);
}

void TZavMap::Reset() {
    TZavBaseMapUnit::Reset();
    // The layers and the defaults of Width and Height use the same constants, so they agree after
    // a reset.
    LowerLayer.Reset();
    UpperLayer.Reset();
}

void TZavMap::LoadFromFile(const std::string& path) {
    TZavBaseMapUnit::LoadFromFile(path);
    // The record holds only ScrollType; the layers' own wrap flags have to be set from it after
    // each load.
    SetScrollType(ScrollType);
    ChipSetGraphic.SetChipSet(&DbChipSet->ById(ChipSetId));
    PreloadCharSets();
}

void TZavMap::SaveToFile(const std::string& path) {
    // Adding as unsigned makes 2147483647 wrap round instead of overflowing a signed value. The
    // count rises before the write so that the file contains the new one.
    SaveCount = static_cast<int32_t>(static_cast<uint32_t>(SaveCount) + 1);
    TZavBaseMapUnit::SaveToFile(path);
}

void TZavMap::SetScrollType(uint8_t type) {
    ScrollType = type;
    for (TZavMapLayer* layer : {&LowerLayer, &UpperLayer}) {
        layer->WrapX = WrapsHorizontally();
        layer->WrapY = WrapsVertically();
    }
}

void TZavMap::PreloadCharSets() {
    // Old marks go first, so that only charsets used by the present events are marked when the
    // cache is swept.
    CharSetGraphic.ClearInUseMarks();
    try {
        for (int32_t e = 0; e < Events.Count(); ++e) {
            const TZavEventPage& pages = Events.ItemAt(e)->Pages;
            // A page without a charset name shows a tile and has nothing to load.
            for (int32_t p = 0; p < pages.Count(); ++p)
                if (!pages.ItemAt(p)->CharSetName.empty())
                    CharSetGraphic.Acquire(pages.ItemAt(p)->CharSetName);
        }
    } catch (...) {
        CharSetGraphic.Sweep();
        throw;
    }
    CharSetGraphic.Sweep();
}
