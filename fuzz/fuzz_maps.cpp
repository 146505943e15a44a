// Reads the input as a map file and as a map tree file. Bad input may only
// end in EReadError, or "Invalid Map" for a tree's display order. What loads
// must keep its layers' cells within their bounds, end every inherited walk,
// and settle in its stored form: the third save equals the second.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ZD_Map.h"
#include "ZD_MapTree.h"

namespace {

template <class TFile> TBytes Image(TFile& file) {
    TByteWriter writer;
    file.SaveToImage(writer);
    return writer.Bytes();
}

template <class TFile> TBytes Resaved(TFile& file, const TBytes& image) {
    TByteReader reader(image);
    file.LoadFromImage(reader);
    return Image(file);
}

template <class TFile> void ExpectSettles(TFile& file) {
    const TBytes second = Resaved(file, Image(file));
    if (Resaved(file, second) != second) std::abort();
}

void ProbeLayer(const TZavMapLayer& layer) {
    const int32_t xs[] = {0, layer.Width - 1, layer.Width, -1, INT_MIN, INT_MAX};
    const int32_t ys[] = {0, layer.Height - 1, layer.Height, -1, INT_MIN, INT_MAX};
    for (int32_t x : xs)
        for (int32_t y : ys) {
            const int32_t tile = layer.TileAt(x, y);
            if (tile < -1 || tile > 65535) std::abort();
        }
}

void FuzzMap(std::span<const uint8_t> input) {
    // Loading resets everything the file holds; the graphics are not used.
    static TZavMap map(0);
    try {
        TByteReader reader(input);
        map.LoadFromImage(reader);
    } catch (const EReadError&) {
        return;
    }
    ExpectSettles(map);
    for (uint8_t type = 0; type < 4; ++type) {
        map.SetScrollType(type);
        ProbeLayer(map.LowerLayer);
        ProbeLayer(map.UpperLayer);
    }
}

void FuzzTree(std::span<const uint8_t> input) {
    TZavMapTree tree;
    try {
        TByteReader reader(input);
        tree.LoadFromImage(reader);
    } catch (const EReadError&) {
        return;
    } catch (const Exception& error) {
        if (error.Message != "Invalid Map") std::abort();
        return;
    }
    ExpectSettles(tree);
    uint8_t TZavMapTreeItem::*const modes[] = {
        &TZavMapTreeItem::MusicMode, &TZavMapTreeItem::BackdropMode, &TZavMapTreeItem::TeleportMode,
        &TZavMapTreeItem::EscapeMode, &TZavMapTreeItem::SaveMode};
    // Walks from the first nodes: each may cross the whole tree.
    for (int32_t i = 0; i < tree.Count() && i < 64; ++i)
        for (auto mode : modes)
            for (TRootNode root : {TRootNode::Excluded, TRootNode::Included}) {
                const TZavMapTreeItem* decider = tree.InheritedFrom(tree.ItemAt(i)->Id, mode, root);
                if (decider && decider->*mode == 0) std::abort();
            }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    FuzzMap(input);
    FuzzTree(input);
    return 0;
}
