// Map files: the stored form, the layers sized from the map, wrapping, and
// loading with the chipset binding, the charset cache and the temporary copies.

#include "DataBaseObj.h"
#include "ZD_Map.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Bytes.h"
#include "GraphicImages.h"
#include "HelperUtils.h"
#include "Records.h"
#include "ZD_ChipSet.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// What a map image has to begin with; the chunks follow directly after it.
const Bytes kHeader = CompactString("ZavMapUnit");

// Cells as a layer chunk stores them: 16-bit little-endian values.
Bytes Cells(const std::vector<uint16_t>& cells) {
    Bytes bytes;
    for (uint16_t cell : cells) {
        // The cast keeps the low eight bits, which go first: 0x1234 becomes 34 12.
        bytes.push_back(static_cast<uint8_t>(cell));
        bytes.push_back(static_cast<uint8_t>(cell >> 8));
    }
    return bytes;
}
// The same bytes for a layer of one repeated value, such as the 300 cells of a reset map.
Bytes Cells(size_t count, uint16_t cell) {
    return Cells(std::vector<uint16_t>(count, cell));
}

// Cell i of a layer's chunk holds 100 + i, so each cell can be told apart.
Bytes NumberedCells(size_t count) {
    // Starting at 100 keeps the first cell apart from 0, which a lower layer shows where it has no
    // stored cell. The values fit 16 bits up to 65436 cells.
    std::vector<uint16_t> cells(count);
    for (size_t i = 0; i < count; ++i)
        cells[i] = static_cast<uint16_t>(100 + i);
    return Cells(cells);
}

// The map is made without a Reset, so the 20 by 15 layers that some tests find afterwards come
// from LoadFromImage itself. If reading raises an error, the map is lost with it; a test that
// wants to see what was read keeps a map of its own.
std::unique_ptr<TZavMap> LoadedImage(const Bytes& image) {
    auto map = std::make_unique<TZavMap>(0);
    TByteReader reader(image);
    map->LoadFromImage(reader);
    return map;
}

// Every cell of the layer's Width by Height, row by row.
std::vector<int32_t> Tiles(const TZavMapLayer& layer) {
    // The coordinates stay inside the layer, so its wrapping flags have no effect on the result.
    std::vector<int32_t> tiles;
    for (int32_t y = 0; y < layer.Height; ++y)
        for (int32_t x = 0; x < layer.Width; ++x)
            tiles.push_back(layer.TileAt(x, y));
    return tiles;
}

} // namespace

TEST(MapLayer, ANewLayerIsEmptyAndAResetOneIs20By15OfItsFillValue) {
    TZavMap map(4);
    EXPECT_EQ(map.LowerLayer.Width, 0);
    EXPECT_EQ(map.UpperLayer.Height, 0);
    // A layer without cells answers -1 even at its origin, as for a place outside the map.
    EXPECT_EQ(map.LowerLayer.TileAt(0, 0), -1);
    EXPECT_EQ(map.Width, 0); // made without a Reset
    map.Reset();
    // 300 is 20 times 15. The two layers differ in their fill value, 0 below and 10000 above.
    EXPECT_EQ(Tiles(map.LowerLayer), std::vector<int32_t>(300, 0));
    EXPECT_EQ(Tiles(map.UpperLayer), std::vector<int32_t>(300, 10000));
    EXPECT_EQ(map.Width, 20);
    EXPECT_EQ(map.Height, 15);
    EXPECT_EQ(map.ChipSetId, 1);
}

TEST(MapLayer, ResizeKeepsTheSharedPartAtItsPlace) {
    // The constructor's argument is the fill value, which the rows added by the resize must show.
    TZavMapLayer layer(7);
    layer.Reset();
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            layer.SetTile(x, y, static_cast<uint16_t>(100 * y + x));
    // Narrower and taller at once, so cells have to move if they lie row by row. Cell (9, 14) is
    // then at place 14 * 10 + 9 = 149, where the 20-wide layer had cell (9, 7) with 709; the value
    // must be 1409.
    layer.Resize(10, 20);
    ASSERT_EQ(layer.Width, 10);
    ASSERT_EQ(layer.Height, 20);
    EXPECT_EQ(layer.TileAt(9, 14), 1409);
    EXPECT_EQ(layer.TileAt(3, 2), 203);
    for (int32_t y = 15; y < 20; ++y)
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(layer.TileAt(x, y), 7) << x << "," << y;
    // A negative width is taken as 0, which leaves no cell to ask for.
    layer.Resize(-4, 3);
    EXPECT_EQ(layer.Width, 0);
    EXPECT_EQ(layer.TileAt(0, 0), -1);
}

namespace {

struct TileCase {
    const char* what;
    uint8_t scrollType;
    int32_t x, y;
    int32_t expected; // a cell as 100 * y + x, or -1
};

class TileAtTest : public ::testing::TestWithParam<TileCase> {};

} // namespace

// A 50 by 40 map whose cell (x, y) holds 100 * y + x.
TEST_P(TileAtTest, WrapsOnlyTheAxesOfTheScrollType) {
    // The value names its own cell, so a wrong wrap tells where it landed. Widths below 100 keep x
    // and y apart, and the largest value, 3949, fits a 16-bit cell.
    const TileCase& c = GetParam();
    TZavMap map(1);
    map.Reset();
    // The map's size and the layer's are set separately; the layer takes its own from Resize.
    map.Width = 50;
    map.Height = 40;
    map.LowerLayer.Resize(50, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x)
            map.LowerLayer.SetTile(x, y, static_cast<uint16_t>(100 * y + x));
    // SetScrollType also passes the wrapping on to the layers, and TileAt goes by their flags.
    map.SetScrollType(c.scrollType);
    EXPECT_EQ(map.LowerLayer.TileAt(c.x, c.y), c.expected) << c.what;
}

// A wrapped axis takes the remainder by its size: y 41 of 40 becomes 1, so (3, 41) gives 103, and
// -1 becomes the last column or row. In C++ a negative value leaves a negative remainder, so the
// size must be added: -2147483648 % 50 is -48, which becomes column 2. At the other end 2147483647
// % 50 is 47, giving 147. The smallest int is spelled as a subtraction because 2147483648 doesn't
// fit an int.
INSTANTIATE_TEST_SUITE_P(
    Map, TileAtTest,
    ::testing::Values(TileCase{"the last cell", 0, 49, 39, 3949},
                      TileCase{"right of the map, no wrap", 0, 50, 0, -1},
                      TileCase{"right of the map, vertical wrap", 1, 50, 0, -1},
                      TileCase{"right of the map, horizontal wrap", 2, 50, 0, 0},
                      TileCase{"right of the map, both wraps", 3, 50, 0, 0},
                      TileCase{"below the map, vertical wrap", 1, 3, 41, 103},
                      TileCase{"below the map, horizontal wrap", 2, 3, 41, -1},
                      TileCase{"above and left, both wraps", 3, -1, -1, 3949},
                      TileCase{"three widths to the left", 3, -150, 0, 0},
                      TileCase{"far to the right", 2, 2147483647, 1, 100 + 2147483647 % 50},
                      TileCase{"far to the left", 2, -2147483647 - 1, 0, 2}));

TEST(MapLayer, AWrappingAxisOfSizeZeroHasNoCells) {
    TZavMapLayer layer(0);
    layer.Resize(0, 5);
    // Wrapping by remainder would divide by zero on a width of 0, so the empty axis must be dealt
    // with before the wrap.
    layer.WrapX = 1;
    layer.WrapY = 1;
    EXPECT_EQ(layer.TileAt(0, 0), -1);
    EXPECT_EQ(layer.TileAt(-1, 2), -1);
}

TEST(Map, ScrollTypesSetTheWrappingOfBothLayers) {
    // Type 1 wraps vertically, 2 horizontally and 3 both ways. Type 4 wraps neither way but is
    // still kept as the map's ScrollType.
    const uint8_t types[] = {0, 1, 2, 3, 4};
    const bool horizontal[] = {false, false, true, true, false};
    const bool vertical[] = {false, true, false, true, false};
    TZavMap map(1);
    for (int i = 0; i < 5; ++i) {
        map.SetScrollType(types[i]);
        EXPECT_EQ(map.ScrollType, types[i]);
        EXPECT_EQ(map.WrapsHorizontally(), horizontal[i]) << i;
        EXPECT_EQ(map.WrapsVertically(), vertical[i]) << i;
        for (const TZavMapLayer* layer : {&map.LowerLayer, &map.UpperLayer}) {
            // Comparing the flag with a bool means it must be exactly 0 or 1.
            EXPECT_EQ(layer->WrapX, horizontal[i]) << i;
            EXPECT_EQ(layer->WrapY, vertical[i]) << i;
        }
    }
}

TEST(Map, AResetMapWritesItsScrollTypeLayersAndEvents) {
    TZavMap map(1);
    map.Reset();
    // The chipset and the size are at their reset values and are left out; a reader gets them back
    // from its own Reset. The layers and the event list are written even when nothing was changed,
    // the list as an empty one.
    EXPECT_BYTES(Saved(map), ChunkList()
                                 .Byte(11, 0)
                                 .Raw(71, Cells(300, 0))
                                 .Raw(72, Cells(300, 10000))
                                 .List(81, CatalogList()));
}

TEST(Map, ChangedFieldsAreWrittenInChunkOrder) {
    TZavMap map(1);
    map.Reset();
    map.ChipSetId = 3;
    map.Width = 2;
    map.Height = 1;
    map.LowerLayer.Resize(2, 1);
    map.LowerLayer.SetTile(0, 0, 5002);
    // Two different bytes make the order visible: 34 12 in chunk 71, after 8A 13 for 5002.
    map.LowerLayer.SetTile(1, 0, 0x1234);
    map.UpperLayer.Resize(2, 1);
    // Cell (0, 0) isn't set and keeps its fill value through the resize, hence 10 27 (10000)
    // before 11 27 (10001) in chunk 72.
    map.UpperLayer.SetTile(1, 0, 10001);
    map.ScrollType = 2;
    map.PanoramaEnabled = 1;
    map.PanoramaName = "Sky";
    map.PanoramaHScroll = 1;
    map.PanoramaVScroll = 1;
    map.PanoramaHAuto = 1;
    map.PanoramaHSpeed = -2;
    map.PanoramaVAuto = 1;
    map.PanoramaVSpeed = 3;
    TZavEventItem& guide = map.Events.Append();
    guide.Name = "Guide";
    guide.X = 1;
    // A new event comes with a page 1, which WriteMap further down relies on. Without it the
    // event's chunk 5 is an empty list.
    guide.Pages.Clear();
    // Saved and SaveToImage write this count as it stands; it is SaveToFile that adds one, as the
    // load test below sees.
    map.SaveCount = 4;
    const Bytes chunks =
        ChunkList()
            .Int(1, 3)
            .Int(2, 2)
            .Int(3, 1)
            .Byte(11, 2)
            .Byte(31, 1)
            .String(32, "Sky")
            .Byte(33, 1)
            .Byte(34, 1)
            .Byte(35, 1)
            .Int(36, -2)
            .Byte(37, 1)
            .Int(38, 3)
            .Raw(71, Hex("8A 13 34 12"))
            .Raw(72, Hex("10 27 11 27"))
            .List(81, CatalogList().Item(
                          1, ChunkList().String(1, "Guide").Int(2, 1).List(5, CatalogList())))
            .Int(91, 4);
    EXPECT_BYTES(Saved(map), chunks);
    TByteWriter image;
    map.SaveToImage(image);
    EXPECT_BYTES(image.Bytes(), kHeader + chunks);

    const auto loaded = LoadedImage(kHeader + chunks);
    EXPECT_BYTES(Saved(*loaded), chunks);
    EXPECT_EQ(loaded->LowerLayer.TileAt(1, 0), 0x1234);
    EXPECT_EQ(loaded->Events.ById(1).Name, "Guide");
}

namespace {

// One image body and what must come of it. The upper layer is checked by its size alone, the lower
// one by two cells too.
struct ReadCase {
    const char* what;
    Bytes chunks;
    int32_t lowerWidth, lowerHeight;
    std::vector<int32_t> lowerCorners; // (0, 0) and (Width - 1, Height - 1)
    int32_t upperWidth, upperHeight;
    uint8_t scrollType;
};

class MapReadTest : public ::testing::TestWithParam<ReadCase> {};

// Begins a chunk list with the size, so that the layers a case appends come after it. Order
// matters, because a layer chunk is measured against the size known when it is read.
ChunkList Size(int32_t width, int32_t height) {
    return ChunkList().Int(2, width).Int(3, height);
}

} // namespace

TEST_P(MapReadTest, LayersTakeTheMapsSizeOnlyFromAChunkThatHoldsIt) {
    const ReadCase& c = GetParam();
    const auto map = LoadedImage(kHeader + c.chunks);
    EXPECT_EQ(map->LowerLayer.Width, c.lowerWidth) << c.what;
    EXPECT_EQ(map->LowerLayer.Height, c.lowerHeight) << c.what;
    EXPECT_EQ(map->LowerLayer.TileAt(0, 0), c.lowerCorners[0]) << c.what;
    // For a layer of size 0 this asks for (-1, -1). That case wraps both ways, so the wrap too
    // must find no cell there and answer -1.
    EXPECT_EQ(map->LowerLayer.TileAt(c.lowerWidth - 1, c.lowerHeight - 1), c.lowerCorners[1])
        << c.what;
    EXPECT_EQ(map->UpperLayer.Width, c.upperWidth) << c.what;
    EXPECT_EQ(map->UpperLayer.Height, c.upperHeight) << c.what;
    EXPECT_EQ(map->ScrollType, c.scrollType) << c.what;
}

// A 50 by 40 layer takes 50 * 40 * 2 = 4000 bytes, so 3999 are too few and its cells read 0. In 32
// bits, 65536 * 65536 * 2 comes out as 0, which an empty chunk would match, and 2147483647 *
// 2147483647 * 2 comes out as 2, which four bytes would cover. Such sizes are kept while the cells
// read 0. Numbered cells show the last place read: 100 + 1999 = 2099 for the full layer, 399 for
// one of 300 cells.
INSTANTIATE_TEST_SUITE_P(
    Map, MapReadTest,
    ::testing::Values(
        ReadCase{"both layers of a 50 by 40 map",
                 Size(50, 40).Raw(71, NumberedCells(2000)).Raw(72, Cells(2000, 10001)),
                 50,
                 40,
                 {100, 2099},
                 50,
                 40,
                 0},
        ReadCase{"a lower layer one byte short is all 0 at the map's size",
                 Size(50, 40).Raw(71, Bytes(3999, 7)).Raw(72, Cells(2000, 10001)),
                 50,
                 40,
                 {0, 0},
                 50,
                 40,
                 0},
        ReadCase{"without chunk 72 the upper layer stays 20 by 15",
                 Size(50, 40).Raw(71, NumberedCells(2000)),
                 50,
                 40,
                 {100, 2099},
                 20,
                 15,
                 0},
        ReadCase{"a layer before the size is read at the size of Reset",
                 ChunkList().Raw(71, NumberedCells(300)).Int(2, 50).Int(3, 40),
                 20,
                 15,
                 {100, 399},
                 20,
                 15,
                 0},
        ReadCase{"unknown chunks and a scroll type of two bytes are passed over",
                 Size(2, 2).Raw(11, Hex("03 00")).Raw(50, Hex("FF FF")).Raw(71, NumberedCells(4)),
                 2,
                 2,
                 {100, 103},
                 20,
                 15,
                 0},
        // The byte counts below overflow 32 bits: an empty chunk must not fit.
        ReadCase{"65536 by 65536 over an empty chunk",
                 Size(65536, 65536).Raw(71, {}).Raw(72, {}),
                 65536,
                 65536,
                 {0, 0},
                 65536,
                 65536,
                 0},
        ReadCase{"the largest size over four bytes",
                 Size(2147483647, 2147483647).Raw(71, Cells(2, 9)),
                 2147483647,
                 2147483647,
                 {0, 0},
                 20,
                 15,
                 0},
        // -2 by -3 would count 6 cells; a negative size has none.
        ReadCase{"a negative size",
                 Size(-2, -3).Byte(11, 3).Raw(71, Cells(6, 9)),
                 0,
                 0,
                 {-1, -1},
                 20,
                 15,
                 3}));

TEST(Map, ALayerThatDidNotFitIsWrittenAsItStandsAndReadsBackTheSame) {
    // Three bytes and none where 4000 are needed, so both layers have a size but no cells of their
    // own from the file.
    const auto map = LoadedImage(kHeader + Size(50, 40).Raw(71, Bytes(3, 1)).Raw(72, {}).ToBytes());
    map->LowerLayer.WrapX = 1;
    // Column -1 wraps to 49. That cell lies inside the layer but was never stored, so it reads 0
    // and not the -1 of a place outside.
    EXPECT_EQ(map->LowerLayer.TileAt(-1, 39), 0);
    const Bytes saved = Saved(*map);
    const auto reread = LoadedImage(kHeader + saved);
    EXPECT_EQ(reread->LowerLayer.Width, 50);
    EXPECT_EQ(Tiles(reread->LowerLayer), std::vector<int32_t>(2000, 0));
    // The unfitting layer must not grow or change with each save, or an unedited map would differ
    // from its file.
    EXPECT_BYTES(Saved(*reread), saved);
    // A cell set by code makes room for the whole layer.
    reread->LowerLayer.SetTile(49, 39, 5);
    EXPECT_EQ(reread->LowerLayer.TileAt(49, 39), 5);
    EXPECT_EQ(reread->LowerLayer.TileAt(48, 39), 0);
}

TEST(Map, BadImagesRaiseTheReadErrorAndKeepWhatWasRead) {
    // The other header has the same length, so its text alone causes the error, with well-formed
    // chunks behind it.
    EXPECT_EQ(Raised([] { LoadedImage(CompactString("ZavMapTree") + Size(30, 20).ToBytes()); }),
              "Stream read error");
    TZavMap map(0);
    const Bytes truncated = kHeader + Size(30, 20).Raw(71, Cells(600, 5)).ToBytes();
    // The reader sees all but the last ten bytes, so chunk 71 promises more than is left. The span
    // points into truncated, which has to outlive the reader.
    TByteReader reader{std::span(truncated).first(truncated.size() - 10)};
    EXPECT_EQ(Raised([&] { map.LoadFromImage(reader); }), "Stream read error");
    // The size chunks came before the damage, and their values stay in the map after the error.
    EXPECT_EQ(map.Width, 30);
    EXPECT_EQ(map.Height, 20);
}

// Shorter numbers are filled up with zeros; longer ones are not cut.
TEST(Map, FileNamesHaveAtLeastFourDigits) {
    EXPECT_EQ(TZavBaseMapUnit::FileNameOf(7), "Map0007.qor");
    EXPECT_EQ(TZavBaseMapUnit::FileNameOf(123), "Map0123.qor");
    EXPECT_EQ(TZavBaseMapUnit::FileNameOf(10000), "Map10000.qor");
}

namespace {

// A game folder with a database of two chipsets without images (so that
// binding one loads nothing) and a charset image.
class MapFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Asking for record 2 brings record 1 into being as well, which the maps with chipset 1
        // need. The members are built before SetUp runs, so the database is there by now.
        DbChipSet->GetOrCreate(2);
        game_.WriteImage("CharSet/People.png", graphic_images::IndexedImage(288, 256));
        game_.WriteImage("CharSet/Objects.png", graphic_images::IndexedImage(288, 256));
    }

    // A map file of three events: pages naming People twice (once in other
    // letters), one with no charset and one naming Objects.
    void WriteMap(const std::string& name, int32_t chipSetId, uint8_t scrollType,
                  const std::vector<std::string>& charSets) {
        TZavMap map(0);
        map.Reset();
        map.ChipSetId = chipSetId;
        // Just the field is set here, so any wrapping found after a load was worked out from the
        // stored scroll type.
        map.ScrollType = scrollType;
        // One event for each name, with the charset on its first page.
        for (const std::string& charSet : charSets)
            map.Events.Append().Pages.ById(1).CharSetName = charSet;
        // Write creates an empty file under the exact spelling given and returns its path;
        // SaveToFile then fills it.
        map.SaveToFile(game_.dir.Write(name, "").string());
    }

    graphic_images::TGameFolder game_;
    TZavDataBase database_;
};

} // namespace

TEST_F(MapFiles, LoadByIdFindsTheFileWhateverItsCaseAndBindsItsGraphics) {
    WriteMap("map0007.QOR", 2, 3, {"People", "", "PEOPLE", "Objects"});
    TZavMap map(0);
    map.LoadById(7);
    EXPECT_EQ(map.Id, 7);
    EXPECT_EQ(map.Events.Count(), 4);
    EXPECT_EQ(map.SaveCount, 1); // the save counts itself
    // Binding points at the database's own record instead of making a second chipset.
    EXPECT_EQ(map.ChipSetGraphic.ChipSet, DbChipSet->FindById(2));
    EXPECT_EQ(map.LowerLayer.WrapX, 1);
    EXPECT_EQ(map.UpperLayer.WrapY, 1);
    // People once, whatever its letters; both marked in use.
    EXPECT_EQ(map.CharSetGraphic.Names, (std::vector<std::string>{"People", "Objects"}));
    EXPECT_EQ(map.CharSetGraphic.InUse, (std::vector<uint8_t>{1, 1}));

    // The next map keeps the cache but marks only what its pages need.
    WriteMap("Map0008.qor", 1, 0, {"Objects"});
    map.LoadById(8);
    EXPECT_EQ(map.Id, 8);
    EXPECT_EQ(map.CharSetGraphic.Names, (std::vector<std::string>{"People", "Objects"}));
    // Names and InUse run in step by index. People stays at index 0 with its mark cleared, so a
    // charset keeps its place from one map to the next.
    EXPECT_EQ(map.CharSetGraphic.InUse, (std::vector<uint8_t>{0, 1}));
    // Map 7 wrapped, so a flag left over from it would show here.
    EXPECT_EQ(map.LowerLayer.WrapX, 0);
}

TEST_F(MapFiles, AFailedLoadLeavesTheMapResetOrLoadedAsFarAsItGot) {
    TZavMap map(0);
    map.Reset();
    // 99 is a marker: finding 20 afterwards proves that the map was reset before the file was
    // opened.
    map.Width = 99;
    EXPECT_EQ(Raised([&] { map.LoadById(3); }),
              "Cannot open file \"" + GameFolder + "Map0003.qor\"");
    EXPECT_EQ(map.Width, 20);

    // The header is wrong by its last letter but has the right length. The width ends at 20, not
    // 30, so the chunks behind a bad header are not read.
    game_.dir.Write("Map0004.qor", ToString(CompactString("ZavMapUnix") + Size(30, 20).ToBytes()));
    map.Width = 99;
    EXPECT_EQ(Raised([&] { map.LoadById(4); }), "Stream read error");
    EXPECT_EQ(map.Width, 20);

    // A chipset the database lacks fails after the file's data is in.
    WriteMap("Map0005.qor", 9, 1, {});
    EXPECT_EQ(Raised([&] { map.LoadById(5); }), "Invalid ChipSet");
    EXPECT_EQ(map.ChipSetId, 9);
    // The layers have their wrapping although the chipset failed, so wrapping is set before the
    // chipset is looked up.
    EXPECT_EQ(map.LowerLayer.WrapY, 1);

    // A charset that does not load raises its loader's error.
    WriteMap("Map0006.qor", 1, 0, {"Missing"});
    // Raised answers "no exception" when nothing was thrown, so this accepts whatever message the
    // loader gives.
    EXPECT_NE(Raised([&] { map.LoadById(6); }), "no exception");
    // The name entered the cache before its image failed to load, and it stays there.
    EXPECT_EQ(map.CharSetGraphic.IndexOf("Missing"), 0);
}

namespace {

// The temporary folder of the test: TMPDIR points into a folder of its own.
class TempCopies : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        // The value is copied because a later setenv may invalidate the pointer. hadTmp_ tells an
        // unset variable from an empty one, which TearDown must restore differently.
        if (old) oldTmp_ = old, hadTmp_ = true;
        ::setenv("TMPDIR", temp_.Path().c_str(), 1);
        // Checks that the redirection works before any deletion, which would otherwise reach the
        // real temporary folder. Joining with "" gives the path a trailing separator.
        ASSERT_EQ(fs::path(TempFolder()), temp_.Path() / "");
    }
    // The environment belongs to the whole process, so later tests would otherwise look in a
    // deleted folder.
    void TearDown() override {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Only builds the path; whether a file is there is up to the caller to ask.
    fs::path Copy(const std::string& name) const { return temp_ / ("QOR_TEMP/" + name); }

    TempDir temp_, elsewhere_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

} // namespace

TEST_F(TempCopies, OnlyThePlainFileOfTheMapGoes) {
    temp_.Write("QOR_TEMP/Map0001.qor", "copy");
    temp_.Write("QOR_TEMP/Map0011.qor", "another map's copy");
    // Differs from the copy of map 1 by its first letter alone. Copies are matched by exact
    // spelling, while LoadById accepts other letter cases.
    temp_.Write("QOR_TEMP/map0001.qor", "not the name");
    const fs::path target = elsewhere_.Write("Map0002.qor", "someone's file");
    // A link and a folder under names that DeleteTempFile looks for; neither is a plain file, so
    // both must remain.
    fs::create_symlink(target, Copy("Map0002.qor"));
    fs::create_directories(Copy("Map0003.qor"));
    TZavMap map(0);
    map.DeleteTempFile(1);
    EXPECT_EQ(map.Id, 1);
    map.DeleteTempFile(2);
    map.DeleteTempFile(3);
    map.DeleteTempFile(4); // not there: no error
    // The id is taken over even when there was nothing to delete.
    EXPECT_EQ(map.Id, 4);
    EXPECT_FALSE(fs::exists(Copy("Map0001.qor")));
    EXPECT_TRUE(fs::exists(Copy("Map0011.qor")));
    EXPECT_TRUE(fs::exists(Copy("map0001.qor")));
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(Copy("Map0002.qor")));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::is_directory(Copy("Map0003.qor")));
}

TEST_F(TempCopies, AFolderLinkedInUnderTheNameIsLeftAlone) {
    const fs::path target = elsewhere_.Write("Map0001.qor", "someone's file");
    // Here the folder is the link, and the file reached through it is a plain one. A check of the
    // file alone would delete it, so the folder has to be checked too.
    fs::create_directory_symlink(elsewhere_.Path(), temp_ / "QOR_TEMP");
    TZavMap map(0);
    map.DeleteTempFile(1);
    EXPECT_TRUE(fs::exists(target));
}
