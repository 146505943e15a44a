#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Catalog.h"
#include "GR_CharSet.h"
#include "GR_ChipSet.h"
#include "ZD_Event.h"
#include "Singleton.h"

// One layer of a map: Width by Height tile ids, row by row, x running fastest.
class TZavMapLayer {
public:
    // A new layer is 0 by 0 with no cells.
    explicit TZavMapLayer(uint16_t fillValue) : FillValue(fillValue) {}

    // 20 by 15 cells of FillValue.
    void Reset();
    // Every cell FillValue.
    void Fill();
    // New cells of FillValue; the part both sizes share keeps its values at
    // the same (x, y). A negative size counts as 0.
    void Resize(int32_t width, int32_t height);
    // The cell (0..65535) at (x, y), brought into range on a wrapping axis;
    // -1 outside the layer, and on a wrapping axis of size 0.
    int32_t TileAt(int32_t x, int32_t y) const;
    // Ignored outside the layer. A layer read from a chunk that did not fit
    // its size makes its cells here.
    void SetTile(int32_t x, int32_t y, uint16_t tileId);

    // The stored form: the cells as 16-bit little-endian values.
    std::span<std::byte> CellBytes() { return std::as_writable_bytes(std::span(cells_)); }
    // The stored form while a map is read, sized from the map's width and
    // height read before it. A chunk of exactly that many cells gives the
    // layer that size and the chunk's cells. Any other chunk is passed over
    // and the layer takes that size with every cell FillValue, unless it has
    // that size already and stays as it is. The size comes from the file, so
    // only a chunk that holds the cells makes room for them.
    std::span<std::byte> CellBytesToRead(int32_t width, int32_t height, uint64_t chunkBytes);

    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t WrapX = 0;
    uint8_t WrapY = 0;
    uint16_t FillValue;

private:
    // Holds fewer than Width x Height cells only when a stored layer did not
    // fit its map's size: the cells past them are FillValue.
    std::vector<uint16_t> cells_;
};

// A game file holding one map: "Map%.4d.qor" with the map's id.
class TZavBaseMapUnit : public TCatalogItem {
public:
    static constexpr const char* kHeader = "ZavMapUnit";

    using TCatalogItem::TCatalogItem;

    // Reset, then the file: the header and the record. A file that cannot be
    // opened raises Exception, a wrong header EReadError.
    virtual void LoadFromFile(const std::string& path);
    virtual void SaveToFile(const std::string& path);
    // The header, then the record; whatever follows is not read.
    void LoadFromImage(TByteReader& stream);
    void SaveToImage(TByteWriter& stream);
    // The map's file in the game folder, found whatever its letter case; the
    // id becomes the map's.
    void LoadById(int32_t mapId);
    // Deletes the map's copy in the temporary folder's "QOR_TEMP" folder, if
    // there is one; the id becomes the map's.
    void DeleteTempFile(int32_t mapId);

    // "Map0007.qor" for map 7; at least four digits.
    static std::string FileNameOf(int32_t mapId);
};

// A map: its chipset and size, how it wraps, its parallax background, two
// layers of tile ids and its events. Loading it from its file also binds its
// chipset graphic and fills its charset cache. The player only reads map
// files; the sample-game builder writes them.
class TZavMap : public TZavBaseMapUnit {
public:
    // Every field 0 and both layers 0 by 0 until the first Reset or load.
    explicit TZavMap(int32_t id) : TZavBaseMapUnit(id) {}

    void Describe(TCatalogFields& fields) override;
    // The described fields, then both layers 20 by 15 of their fill values.
    void Reset() override;
    // The file, then the wrapping, the chipset of ChipSetId ("Invalid
    // ChipSet" when the database has none) and the charsets of the pages.
    void LoadFromFile(const std::string& path) override;
    // Counts the save first.
    void SaveToFile(const std::string& path) override;

    // Stores the type and sets both layers' wrapping from it.
    void SetScrollType(uint8_t type);
    bool WrapsHorizontally() const { return ScrollType == 2 || ScrollType == 3; }
    bool WrapsVertically() const { return ScrollType == 1 || ScrollType == 3; }
    // Loads and marks in use the charset of every page, then sweeps the
    // cache, also when a load fails.
    void PreloadCharSets();

    int32_t ChipSetId = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t ScrollType = 0; // 0 none, 1 vertical, 2 horizontal, 3 both
    uint8_t PanoramaEnabled = 0;
    std::string PanoramaName;
    uint8_t PanoramaHScroll = 0;
    uint8_t PanoramaVScroll = 0;
    uint8_t PanoramaHAuto = 0;
    int32_t PanoramaHSpeed = 0;
    uint8_t PanoramaVAuto = 0;
    int32_t PanoramaVSpeed = 0;
    TZavMapLayer LowerLayer{0};
    TZavMapLayer UpperLayer{10000};
    TZavEvent Events;
    TZavChipSetGraphic ChipSetGraphic;
    TZavCharSetGraphic CharSetGraphic;
    int32_t SaveCount = 0; // saves copy it as their map stamp
};

// The map the party is on; the main form creates it with id 0 and frees it.
extern TSingleton<TZavMap> CurrentMap;
