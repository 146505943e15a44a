#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Catalog.h"
#include "ZGD_Event.h"
#include "Singleton.h"

class TZavChipSetGraphic;
class TZavChipSetItem;
class TZavCharSetGraphic;
class TZavgCharacter;
class TZavgMapWorld;

// The run-time state of the map the party is on, over the loaded map file
// CurrentMap: where the view stands, the overrides that event commands make
// of the chipset, the encounter rate and the parallax background, the tile
// substitutions, and the map events' states. It answers what lies on a cell
// and whether it can be passed, and sets a map up when the party enters it.
// Stored as chunk 111 of a save file. While it exists the interpreters reach
// the map world through it.
class TZavgMap : public TCatalogBaseItem {
public:
    // The view in 1/16 pixel: a tile is 256, the 320 by 240 screen 5120 by 3840.
    static constexpr int32_t kScreenWidth = 5120;
    static constexpr int32_t kScreenHeight = 3840;
    static constexpr int32_t kSubstitutions = 144;

    TZavgMap();
    ~TZavgMap() override;

    void Describe(TCatalogFields& fields) override;
    // Every stored field but the events at its default; the events and the
    // chipset record stay.
    void Reset() override;
    // Reset, the chunks, then the chipset in force again.
    void LoadFromStream(TByteReader& stream) override;

    // --- the view ---

    // Clamped to the map, or wrapped on a looping axis.
    void SetViewX(int32_t v);
    void SetViewY(int32_t v);
    // True when the view moved; the panorama and what scrolls with the map
    // move with it.
    bool ScrollDown(int32_t n);
    bool ScrollUp(int32_t n);
    bool ScrollRight(int32_t n);
    bool ScrollLeft(int32_t n);

    // --- overrides ---

    // The map tree's steps for the party's map unless overridden.
    int32_t EffectiveEncounterSteps() const;
    void SetEncounterSteps(int32_t steps) { EncounterSteps = steps; }
    int32_t ChipSetId() const;
    // "Invalid ChipSet" when the database has no such chipset.
    void SetChipSet(int32_t id);
    bool HasPanorama() const;
    const std::string& PanoramaName() const;
    void SetPanoramaName(const std::string& name);
    // The override while an override name is set, else the map file's.
    bool PanoramaScrollX() const;
    bool PanoramaScrollY() const;
    bool PanoramaAutoScrollX() const;
    int32_t PanoramaSpeedX() const;
    bool PanoramaAutoScrollY() const;
    int32_t PanoramaSpeedY() const;
    void SetPanoramaScrollX(bool on) { PanoramaOverrideScrollX = on ? 1 : 0; }
    void SetPanoramaScrollY(bool on) { PanoramaOverrideScrollY = on ? 1 : 0; }
    void SetPanoramaAutoScrollX(bool on) { PanoramaOverrideAutoX = on ? 1 : 0; }
    void SetPanoramaSpeedX(int32_t speed) { PanoramaOverrideSpeedX = speed; }
    void SetPanoramaAutoScrollY(bool on) { PanoramaOverrideAutoY = on ? 1 : 0; }
    void SetPanoramaSpeedY(int32_t speed) { PanoramaOverrideSpeedY = speed; }

    // --- the map file ---

    TZavChipSetGraphic& ChipSetGraphic() const;
    TZavCharSetGraphic& CharSetGraphic() const;
    bool LoopsX() const;
    bool LoopsY() const;
    int32_t Width() const;
    int32_t Height() const;

    // --- cells ---

    // After substitution; -1 outside the map.
    int32_t LowerTileAt(int32_t x, int32_t y) const;
    int32_t UpperTileAt(int32_t x, int32_t y) const;
    // Layer 0 lower, 1 upper: every entry whose value is `from` becomes `to`.
    void SubstituteTile(int32_t layer, int32_t from, int32_t to);
    bool InBounds(int32_t x, int32_t y) const;
    int32_t WrapX(int32_t x) const;
    int32_t WrapY(int32_t y) const;
    // The last event standing there; 0 when none.
    int32_t EventIdAt(int32_t x, int32_t y) const;
    // The upper tile of the last tile-graphic event below the party standing
    // there, other than the excluded one; 0 when none.
    int32_t EventTileAt(int32_t x, int32_t y, int32_t excludeId) const;
    // Whether the cell (inside the map) lets a character through in a
    // direction: 0 down, 1 left, 2 right, 3 up, 4 any.
    bool Passable(int32_t x, int32_t y, int32_t direction, int32_t excludeId) const;

    // --- characters: the events, the party, then the vehicles on the party's map ---

    int32_t CharacterCount() const;
    // Null past the end.
    TZavgCharacter* CharacterAt(int32_t index) const;

    // Loads the party's map and makes fresh event states for it; with reset,
    // every override goes first. "Invalid Map" when the party is on map 0.
    void SetUpMap(bool reset);

    // --- the stored fields, in chunk order ---

    int32_t ViewX = 0;
    int32_t ViewY = 0;
    int32_t EncounterSteps = -1; // -1: the map tree's
    int32_t ChipSetOverride = 0; // 0: the map file's
    TZavgEvent Events;
    std::array<uint8_t, kSubstitutions> LowerSubstitution{};
    std::array<uint8_t, kSubstitutions> UpperSubstitution{};
    std::string PanoramaOverrideName; // empty: no panorama override at all
    uint8_t PanoramaOverrideScrollX = 0;
    uint8_t PanoramaOverrideScrollY = 0;
    uint8_t PanoramaOverrideAutoX = 0;
    int32_t PanoramaOverrideSpeedX = 0;
    uint8_t PanoramaOverrideAutoY = 0;
    int32_t PanoramaOverrideSpeedY = 0;

    // Not stored: the chipset in force.
    const TZavChipSetItem* ChipSetRecord = nullptr;

private:
    // Sets the view through its setter: whether it moved.
    bool MoveViewX(int64_t v);
    bool MoveViewY(int64_t v);
    // The record of ChipSetId, drawn and used for passage.
    void TakeChipSet();

    std::unique_ptr<TZavgMapWorld> world_;
};

// The map state; the save data creates and frees it.
extern TSingleton<TZavgMap> ZavgMap;
