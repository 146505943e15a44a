/*
 * Holds the changeable state of the current map over the loaded map file: the view, the tile
 * substitutions, the event states and the overrides of chipset, panorama and encounter steps.
 * Getters answer from an override when one is set and otherwise from CurrentMap, so a map file
 * must be loaded before they are used. SetUpMap loads the file of the party's map, places the view
 * and panorama and builds the event states anew. Passable joins substituted tiles, event tiles and
 * the flags of ChipSetRecord into one answer. TZavgMapWorld shows all this to the interpreters,
 * the panorama and the map animations through links that the constructor sets and the destructor
 * takes back.
 */
#include "ZGD_Map.h"

#include <algorithm>

#include "Exception.h"
#include "ZD_ChipSet.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZGD_Panorama.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_Ship.h"

TSingleton<TZavgMap> ZavgMap;

namespace {

constexpr const char* kInvalidMapText = "Invalid Map";

// The party stands 9 tiles from the left and 7 from the top.
constexpr int32_t kCameraOffsetX = 2304;
// A tile is 256 units here: 9 * 256 = 2304 and 7 * 256 = 1792.
constexpr int32_t kCameraOffsetY = 1792;

// Each entry maps to itself, so a table without substitutions leaves tiles as they are. It is also
// the default in the stored form.
constexpr std::array<uint8_t, TZavgMap::kSubstitutions> kIdentity = [] {
    std::array<uint8_t, TZavgMap::kSubstitutions> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i);
    return table;
}();

// By an autotile's neighbour pattern (a lower tile id mod 50): its top row is a
// border, where the bordered-top rule lets characters pass.
constexpr std::array<bool, 50> kStarTopTable = [] {
    std::array<bool, 50> table{};
    // Lower tile 71, for example, has the pattern 71 % 50 = 21 and is in this list.
    for (int pattern : {20, 21, 22, 23, 33, 34, 35, 36, 37, 42, 43, 45, 46})
        table[static_cast<size_t>(pattern)] = true;
    return table;
}();

const TZavChipSetItem& ChipSetById(int32_t id) {
    return DbChipSet->ById(id);
}

// The vehicles in the order the map lists them.
std::array<TZavgShip*, 3> Vehicles() {
    return {ZavgBoat, ZavgShip, ZavgAirship};
}

// Vehicles keep a map id of their own; those elsewhere are not characters of this map.
bool OnPartyMap(const TZavgShip* vehicle) {
    return vehicle->MapId == ZavgParty->MapId;
}

// A substituted tile: ids from `base` on read the table, those past it stay.
int32_t Substituted(int32_t tile, int32_t base, const std::array<uint8_t, 144>& table) {
    // With base 5000 and 7 in entry 3, tile 5003 becomes 5007, while 4999 and 5144 stay as they
    // are.
    if (tile < base || tile - base >= static_cast<int32_t>(table.size())) return tile;
    return base + table[static_cast<size_t>(tile - base)];
}

} // namespace

// The map world as the interpreters, the panorama and the map animations see
// it, over the map state, the party, the vehicles and the map file.
class TZavgMapWorld : public TZavgWorldLink,
                      public TZavgPanoramaMapLink,
                      public TZavgAnimationTargetLink {
public:
    explicit TZavgMapWorld(TZavgMap& map) : map_(map) {}

    // --- the panorama's view of the map ---
    int32_t ViewX() const override { return map_.ViewX; }
    int32_t ViewY() const override { return map_.ViewY; }
    int32_t Width() const override { return map_.Width(); }
    int32_t Height() const override { return map_.Height(); }
    bool LoopsX() const override { return map_.LoopsX(); }
    bool LoopsY() const override { return map_.LoopsY(); }
    bool HasPanorama() const override { return map_.HasPanorama(); }
    std::string PanoramaName() const override { return map_.PanoramaName(); }
    bool PanoramaScrollX() const override { return map_.PanoramaScrollX(); }
    bool PanoramaScrollY() const override { return map_.PanoramaScrollY(); }
    bool PanoramaAutoScrollX() const override { return map_.PanoramaAutoScrollX(); }
    int32_t PanoramaSpeedX() const override { return map_.PanoramaSpeedX(); }
    bool PanoramaAutoScrollY() const override { return map_.PanoramaAutoScrollY(); }
    int32_t PanoramaSpeedY() const override { return map_.PanoramaSpeedY(); }

    // --- the characters map animations play on, by target code ---
    bool ScreenPosition(int32_t target, TPoint& anchor) const override {
        // Without a character for the target the anchor is left untouched, so the caller must look
        // at the result first.
        const TZavgCharacter* c = Target(target);
        if (!c) return false;
        anchor = {c->ScreenX(), c->ScreenY()};
        return true;
    }
    void SetFlash(int32_t target, int32_t red, int32_t green, int32_t blue, int32_t level,
                  int32_t frames) override {
        if (TZavgCharacter* c = Target(target)) c->SetFlash(red, green, blue, level, frames);
    }

    int32_t CharacterCount() const override { return map_.CharacterCount(); }
    // True from the start of a forced route until it is done. An index with no character counts as
    // not running.
    bool ForcedRouteRunning(int32_t index) const override {
        const TZavgCharacter* character = map_.CharacterAt(index);
        return character && character->RouteActive && !character->RouteDone;
    }
    void CancelPartyMoveRoute() override { ZavgParty->CancelMoveRoute(); }
    TZavgCharacter& Party() override { return *ZavgParty; }
    // Kinds run from 1 to 3 here, one more than the array index. Other kinds, and a vehicle that
    // does not exist, get the base class's answer.
    TZavgCharacter& Vehicle(int32_t kind) override {
        if (kind < 1 || kind > 3 || !Vehicles()[static_cast<size_t>(kind - 1)])
            return TZavgWorldLink::Vehicle(kind);
        return *Vehicles()[static_cast<size_t>(kind - 1)];
    }

    int32_t EventCount() const override { return map_.Events.Count(); }
    TZavgScriptEvent& EventAt(int32_t index) override {
        return map_.Events.ByIndex(index).ScriptEvent();
    }
    TZavgScriptEvent& EventById(int32_t id) override { return map_.Events.ById(id).ScriptEvent(); }
    void RefreshPages() override { map_.Events.RefreshPages(); }
    const TZavEvent& MapFileEvents() const override { return CurrentMap->Events; }

    // The counter of the loaded map file and the stamp the party carries are given separately, so
    // that a caller can compare them.
    int32_t MapSaveCount() const override { return CurrentMap->SaveCount; }
    int32_t MapStamp() const override { return ZavgParty->MapStamp; }

    bool PartyBoarding() const override { return ZavgParty->Boarding != 0; }
    bool PartyLeaving() const override { return ZavgParty->Leaving != 0; }
    int32_t AirshipAscentCounter() const override { return ZavgAirship->AscentCounter; }
    int32_t AirshipDescentCounter() const override { return ZavgAirship->DescentCounter; }
    void RemoveGold(int32_t amount) override { ZavgPartyInfo->RemoveGold(amount); }

private:
    // The codes of the party and vehicles are tested first and any other value is taken as an
    // event id. The result can be null, which both users above check.
    TZavgCharacter* Target(int32_t target) const {
        switch (target) {
        case TZavgBaseScripter::TargetParty: return ZavgParty;
        case TZavgBaseScripter::TargetVehicle1: return ZavgBoat;
        case TZavgBaseScripter::TargetVehicle2: return ZavgShip;
        case TZavgBaseScripter::TargetVehicle3: return ZavgAirship;
        default: {
            TZavgEventItem* event = map_.Events.FindById(target);
            return event;
        }
        }
    }

    TZavgMap& map_;
};

// The link object keeps a reference to this map and serves all three interfaces, so one object is
// registered three times.
TZavgMap::TZavgMap() : world_(std::make_unique<TZavgMapWorld>(*this)) {
    Reset();
    SetWorldLink(world_.get());
    SetPanoramaMapLink(world_.get());
    SetAnimationTargetLink(world_.get());
}

// Each link is taken back only while it still points to this map's object. If another map has
// registered its own since, that one stays in place.
TZavgMap::~TZavgMap() {
    if (&WorldLink() == world_.get()) SetWorldLink(nullptr);
    if (&PanoramaMapLink() == world_.get()) SetPanoramaMapLink(nullptr);
    if (&AnimationTargetLink() == world_.get()) SetAnimationTargetLink(nullptr);
}

// ---------------------------------------------------------------- stored form

void TZavgMap::Describe(TCatalogFields& fields) {
    // The numbers identify the fields in stored data, so they must stay with their fields; the
    // gaps are part of the numbering.
    fields.Int(1, "ViewX", ViewX, 0);
    fields.Int(2, "ViewY", ViewY, 0);
    fields.Int(3, "EncounterSteps", EncounterSteps, -1);
    fields.Int(5, "ChipSetOverride", ChipSetOverride, 0);
    fields.List(11, "Events", Events);
    fields.Fixed(21, "LowerSubstitution", LowerSubstitution, kIdentity);
    fields.Fixed(22, "UpperSubstitution", UpperSubstitution, kIdentity);
    fields.String(32, "PanoramaOverrideName", PanoramaOverrideName, SkippedWhenEmpty);
    fields.Bool(33, "PanoramaOverrideScrollX", PanoramaOverrideScrollX, 0);
    fields.Bool(34, "PanoramaOverrideScrollY", PanoramaOverrideScrollY, 0);
    fields.Bool(35, "PanoramaOverrideAutoX", PanoramaOverrideAutoX, 0);
    fields.Int(36, "PanoramaOverrideSpeedX", PanoramaOverrideSpeedX, 0);
    fields.Bool(37, "PanoramaOverrideAutoY", PanoramaOverrideAutoY, 0);
    fields.Int(38, "PanoramaOverrideSpeedY", PanoramaOverrideSpeedY, 0);
}

// A field added to Describe must be reset here as well. ChipSetRecord is left alone and keeps
// pointing to the last chipset taken.
void TZavgMap::Reset() {
    // By hand: the described reset would clear the events, which only the
    // map set-up replaces.
    ViewX = 0;
    ViewY = 0;
    EncounterSteps = -1;
    ChipSetOverride = 0;
    LowerSubstitution = kIdentity;
    UpperSubstitution = kIdentity;
    PanoramaOverrideName.clear();
    PanoramaOverrideScrollX = 0;
    PanoramaOverrideScrollY = 0;
    PanoramaOverrideAutoX = 0;
    PanoramaOverrideSpeedX = 0;
    PanoramaOverrideAutoY = 0;
    PanoramaOverrideSpeedY = 0;
}

// The map file must be loaded already: with no stored override, the chipset id comes from it. The
// fields are read first because they may bring an override.
void TZavgMap::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    // A chipset changed before saving is drawn and passed by again.
    TakeChipSet();
}

// Passage flags and graphic are taken from the same record, so what is drawn matches where
// characters can walk.
void TZavgMap::TakeChipSet() {
    ChipSetRecord = &ChipSetById(ChipSetId());
    CurrentMap->ChipSetGraphic.SetChipSet(ChipSetRecord);
}

// ---------------------------------------------------------------- the view

namespace {

// On a looping axis the remainder keeps the sign of the dividend, so a view
// more than a map's size before the start stays negative.
int32_t ViewOnAxis(int64_t v, int32_t tiles, bool loops, int32_t screen) {
    // On a looping axis of 20 tiles the size is 5120: v = -256 gives 4864 and v = 5200 gives 80.
    const int64_t size = int64_t{tiles} * TZavgCharacter::kTile;
    if (loops && size > 0) return static_cast<int32_t>((v + size) % size);
    // Both bounds look at v, so a map smaller than the screen gets the
    // negative one.
    int64_t view = v;
    // With 30 tiles the size is 7680; on a screen of 5120 the last view is 2560, so v = 3000 gives
    // 2560.
    if (v > size - screen) view = size - screen;
    if (v < 0) view = 0;
    return static_cast<int32_t>(view);
}

} // namespace

// Setting the view needs the map's size and looping, so it must follow the loading of the map
// file.
void TZavgMap::SetViewX(int32_t v) {
    ViewX = ViewOnAxis(v, Width(), LoopsX(), kScreenWidth);
}

void TZavgMap::SetViewY(int32_t v) {
    ViewY = ViewOnAxis(v, Height(), LoopsY(), kScreenHeight);
}

// The comparison comes after limiting or wrapping. At the edge of a map that does not loop the
// view stays where it is, the result is false and nothing else is scrolled along.
bool TZavgMap::MoveViewX(int64_t v) {
    const int32_t old = ViewX;
    SetViewX(static_cast<int32_t>(v));
    return ViewX != old;
}

bool TZavgMap::MoveViewY(int64_t v) {
    const int32_t old = ViewY;
    SetViewY(static_cast<int32_t>(v));
    return ViewY != old;
}

// Each scroll that moved the view also scrolls the panorama, the pictures tied
// to the map and the screen effects' weather by the same n in the same direction.
namespace {
// The view already has its new position when the others are called, since the argument is worked
// out first. The three objects have different types, so the scroll is a generic lambda. They get n
// itself, not the distance the view covered.
template <typename Scroll> bool Scrolled(bool moved, Scroll scroll) {
    if (!moved) return false;
    scroll(*ZavgPanorama);
    scroll(*ZavgPicture);
    scroll(*ZavgScreen);
    return true;
}
} // namespace

bool TZavgMap::ScrollDown(int32_t n) {
    return Scrolled(MoveViewY(int64_t{ViewY} + n), [n](auto& s) { s.ScrollDown(n); });
}

bool TZavgMap::ScrollUp(int32_t n) {
    return Scrolled(MoveViewY(int64_t{ViewY} - n), [n](auto& s) { s.ScrollUp(n); });
}

bool TZavgMap::ScrollRight(int32_t n) {
    return Scrolled(MoveViewX(int64_t{ViewX} + n), [n](auto& s) { s.ScrollRight(n); });
}

bool TZavgMap::ScrollLeft(int32_t n) {
    return Scrolled(MoveViewX(int64_t{ViewX} - n), [n](auto& s) { s.ScrollLeft(n); });
}

// ---------------------------------------------------------------- overrides

int32_t TZavgMap::EffectiveEncounterSteps() const {
    // The mark for no override is -1, so 0 is a real setting. The fallback is the map tree's entry
    // for the party's map, not the map file.
    if (EncounterSteps != -1) return EncounterSteps;
    return MapTree->ById(ZavgParty->MapId).EncounterSteps;
}

int32_t TZavgMap::ChipSetId() const {
    return ChipSetOverride != 0 ? ChipSetOverride : CurrentMap->ChipSetId;
}

// Id 0 removes the override and brings back the map file's own chipset.
void TZavgMap::SetChipSet(int32_t id) {
    ChipSetOverride = id;
    TakeChipSet();
}

bool TZavgMap::HasPanorama() const {
    return !PanoramaOverrideName.empty() || CurrentMap->PanoramaEnabled;
}

const std::string& TZavgMap::PanoramaName() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaName : PanoramaOverrideName;
}

void TZavgMap::SetPanoramaName(const std::string& name) {
    // Compared with the name in effect, and before the override changes it. Naming the map file's
    // own panorama still stores an override, which switches the scroll settings over, but the
    // image is not loaded again.
    const bool changed = name != PanoramaName();
    PanoramaOverrideName = name;
    if (!changed) return;
    // Setting the offsets again wraps them into the new image.
    ZavgPanorama->Reload();
    ZavgPanorama->SetOffsetX(ZavgPanorama->OffsetX);
    ZavgPanorama->SetOffsetY(ZavgPanorama->OffsetY);
}

// The override's name decides for the whole group: while it is empty, the scroll, auto scroll and
// speed overrides have no effect, whatever they hold. With a name they replace the map file's
// settings together.
bool TZavgMap::PanoramaScrollX() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaHScroll : PanoramaOverrideScrollX;
}

bool TZavgMap::PanoramaScrollY() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaVScroll : PanoramaOverrideScrollY;
}

bool TZavgMap::PanoramaAutoScrollX() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaHAuto : PanoramaOverrideAutoX;
}

int32_t TZavgMap::PanoramaSpeedX() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaHSpeed : PanoramaOverrideSpeedX;
}

bool TZavgMap::PanoramaAutoScrollY() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaVAuto : PanoramaOverrideAutoY;
}

int32_t TZavgMap::PanoramaSpeedY() const {
    return PanoramaOverrideName.empty() ? CurrentMap->PanoramaVSpeed : PanoramaOverrideSpeedY;
}

// ---------------------------------------------------------------- the map file

TZavChipSetGraphic& TZavgMap::ChipSetGraphic() const {
    return CurrentMap->ChipSetGraphic;
}

TZavCharSetGraphic& TZavgMap::CharSetGraphic() const {
    return CurrentMap->CharSetGraphic;
}

bool TZavgMap::LoopsX() const {
    return CurrentMap->WrapsHorizontally();
}

bool TZavgMap::LoopsY() const {
    return CurrentMap->WrapsVertically();
}

int32_t TZavgMap::Width() const {
    return CurrentMap->Width;
}

int32_t TZavgMap::Height() const {
    return CurrentMap->Height;
}

// ---------------------------------------------------------------- cells

int32_t TZavgMap::LowerTileAt(int32_t x, int32_t y) const {
    // Passable reads tiles through this function too, so a substitution changes the passage as
    // well as the look. Ids below 5000 are not substituted.
    return Substituted(CurrentMap->LowerLayer.TileAt(x, y), 5000, LowerSubstitution);
}

int32_t TZavgMap::UpperTileAt(int32_t x, int32_t y) const {
    return Substituted(CurrentMap->UpperLayer.TileAt(x, y), 10000, UpperSubstitution);
}

// After 3 to 7 and then 7 to 9, entries 3 and 7 both hold 9. Undoing with 9 to 7 would turn both
// into 7, so the first state is not recovered that way. Layers other than 0 and 1 are ignored.
void TZavgMap::SubstituteTile(int32_t layer, int32_t from, int32_t to) {
    if (layer != 0 && layer != 1) return;
    // Values are compared, not positions: substitutions chain.
    for (uint8_t& entry : layer == 0 ? LowerSubstitution : UpperSubstitution)
        if (entry == from) entry = static_cast<uint8_t>(to);
}

// A looping axis has no outside, so x = -1 is in bounds there. True does not mean that the cell
// can be read without wrapping first.
bool TZavgMap::InBounds(int32_t x, int32_t y) const {
    return (LoopsX() || (x >= 0 && x < Width())) && (LoopsY() || (y >= 0 && y < Height()));
}

namespace {

// The remainder keeps the sign of the value, so it is lifted when negative: with size 20, -1
// becomes 19 and 25 becomes 5. The size test also keeps a size of 0 out of the division.
int32_t WrapOnAxis(int32_t value, int32_t size, bool loops) {
    if (!loops || size <= 0) return value;
    const int32_t rest = value % size;
    return rest < 0 ? rest + size : rest;
}

} // namespace

int32_t TZavgMap::WrapX(int32_t x) const {
    return WrapOnAxis(x, Width(), LoopsX());
}

int32_t TZavgMap::WrapY(int32_t y) const {
    return WrapOnAxis(y, Height(), LoopsY());
}

// The search runs backward, so of several events on one cell the last in the list is found.
// Coordinates are compared as they are and must be wrapped before the call; 0 means no event.
int32_t TZavgMap::EventIdAt(int32_t x, int32_t y) const {
    for (int32_t i = Events.Count() - 1; i >= 0; --i) {
        const TZavgEventItem& event = *Events.ItemAt(i);
        if (event.X == x && event.Y == y) return event.Id;
    }
    return 0;
}

// Only an event that is not walk-through, has priority 0 and no character set name counts, since
// its graphic is then an upper tile. Index 5 gives tile 10005, and the clamp keeps an odd index
// within the upper tiles. A moving event passes its own id as excludeId so that it does not block
// itself.
int32_t TZavgMap::EventTileAt(int32_t x, int32_t y, int32_t excludeId) const {
    for (int32_t i = Events.Count() - 1; i >= 0; --i) {
        const TZavgEventItem& event = *Events.ItemAt(i);
        if (event.X == x && event.Y == y && !event.Through && event.Priority == 0 &&
            event.CharSetName.empty() && event.Id != excludeId)
            return 10000 + std::clamp(event.CharSetIndex, 0, TZavChipSetItem::kUpperTiles - 1);
    }
    return 0;
}

// Directions are bit numbers in the passage flags, except 4, which asks whether the cell can be
// passed in at least one direction. The upper layer is asked first and can refuse; the lower one
// is reached only under a tile drawn above the characters.
bool TZavgMap::Passable(int32_t x, int32_t y, int32_t direction, int32_t excludeId) const {
    if (!ChipSetRecord) return false;
    const TZavChipSetItem& chipSet = *ChipSetRecord;
    const int32_t lower = LowerTileAt(x, y);
    int32_t upper = UpperTileAt(x, y);
    // A tile-graphic event below the party blocks or opens the cell like an
    // upper tile; one drawn above the characters does not count.
    const int32_t eventTile = EventTileAt(x, y, excludeId);
    // The event's tile takes the place of the map's upper tile completely. It can therefore open a
    // cell that the upper tile would close.
    if (eventTile > 0 && !(chipSet.UpperPassageOfTile(eventTile) & pfAbove)) upper = eventTile;
    const uint8_t lowerFlags = chipSet.LowerPassageOfTile(lower);
    const uint8_t upperFlags = chipSet.UpperPassageOfTile(upper);
    // A cell outside the map (a character placed there) has no pattern.
    const bool borderedTop = (lowerFlags & pfBorderedTop) && lower >= 0 &&
                             kStarTopTable[static_cast<size_t>(lower % 50)];
    constexpr uint8_t kDirections = pfDown | pfLeft | pfRight | pfUp;
    // A plain upper tile decides alone; one drawn above the characters, and
    // the empty one, must let the direction through and leave the rest to the
    // lower tile.
    if (direction == 4) {
        // An upper tile closed on all four sides blocks the cell even if the lower tile is open.
        if (!(upperFlags & kDirections)) return false;
        if (!(upperFlags & pfAbove)) return true;
        if (lowerFlags & kDirections) return true;
        return borderedTop;
    }
    // The limit keeps the shifted bit within the eight flag bits.
    if (direction < 0 || direction > 7) return false;
    // Direction 2, for example, tests bit value 4, first in the upper flags and then, if needed,
    // in the lower ones.
    const uint8_t bit = static_cast<uint8_t>(1u << direction);
    if (!(upperFlags & bit)) return false;
    if (!(upperFlags & pfAbove)) return true;
    if (lowerFlags & bit) return true;
    return borderedTop;
}

// ---------------------------------------------------------------- characters

int32_t TZavgMap::CharacterCount() const {
    int32_t count = Events.Count() + 1;
    for (const TZavgShip* vehicle : Vehicles())
        if (OnPartyMap(vehicle)) ++count;
    return count;
}

// With 10 events, indexes 0 to 9 are events and 10 is the party. If only the airship is on this
// map, it is 11, because absent vehicles take up no index.
TZavgCharacter* TZavgMap::CharacterAt(int32_t index) const {
    if (index < 0) return nullptr;
    if (index < Events.Count()) return Events.ItemAt(index);
    index -= Events.Count();
    // The decrement happens even when the party is not meant, so afterwards index counts the
    // present vehicles from 0.
    if (index-- == 0) return ZavgParty;
    for (TZavgShip* vehicle : Vehicles())
        if (OnPartyMap(vehicle) && index-- == 0) return vehicle;
    return nullptr;
}

// ---------------------------------------------------------------- set-up

void TZavgMap::SetUpMap(bool reset) {
    // Without a reset the substitutions and overrides stay; the view and the events are set anew
    // below in either case.
    if (reset) Reset();
    TZavgParty& party = *ZavgParty;
    if (party.MapId == 0) throw Exception(kInvalidMapText);
    // Must come before the rest: the view, panorama, chipset and events below all read the loaded
    // map file.
    CurrentMap->LoadById(party.MapId);
    CurrentMap->CharSetGraphic.Transparent = 1;
    CurrentMap->ChipSetGraphic.SetTransparent(true);
    party.RefreshGraphic();
    party.SetCameraOffsetX(kCameraOffsetX);
    party.SetCameraOffsetY(kCameraOffsetY);
    // Needs the camera offsets set just above. A party at x = 20 gives 20 * 256 - 2304 = 2816,
    // which SetViewX then limits or wraps.
    SetViewX(static_cast<int32_t>(int64_t{party.X} * TZavgCharacter::kTile - party.CameraOffsetX));
    SetViewY(static_cast<int32_t>(int64_t{party.Y} * TZavgCharacter::kTile - party.CameraOffsetY));
    ZavgPanorama->Reload();
    // The offsets are set after the reload because they are wrapped into the image that is loaded
    // at that moment.
    ZavgPanorama->SetOffsetX(ViewX);
    ZavgPanorama->SetOffsetY(ViewY);
    ZavgPanorama->PlaceParallax();
    ChipSetRecord = &ChipSetById(ChipSetId());
    // The states of the former map must go first, since its events can have the same ids as those
    // of the new one.
    Events.Clear();
    // States are created in the map file's order, which the backward searches above rely on when
    // events share a cell. Each state needs its event in the loaded file, so the ids are taken
    // from there.
    for (int32_t i = 0; i < CurrentMap->Events.Count(); ++i)
        Events.GetOrCreate(CurrentMap->Events.ItemAt(i)->Id);
}
