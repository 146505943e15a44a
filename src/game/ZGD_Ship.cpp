/*
 * Runs the boat, the ship and the airship as map characters of one class, with VehicleKind
 * choosing start position, speed, graphic, passage rule and animation. Reset and LoadFromStream
 * settle the stored state first and end in ApplyGraphic, which turns the override or the
 * database's graphic into the charset to draw. SetVehicleGraphic only stores an override, so
 * ApplyGraphic must follow for it to show. ParkAt keeps a ridden vehicle on the party, and two
 * counters give the height of a flying one.
 */
#include "ZGD_Ship.h"

#include "GR_CharSet.h"
#include "GR_System.h"
#include "OrvaneDraw.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_System.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Screen.h"

TSingleton<TZavgShip> ZavgBoat;
TSingleton<TZavgShip> ZavgShip;
TSingleton<TZavgShip> ZavgAirship;

namespace {

constexpr int32_t kAltitude = 256;

// The database's system record; before a database is loaded, one at its defaults.
const TZavSystem& SystemRecord() {
    static const TZavSystem defaults;
    return DbSystem ? *DbSystem : defaults;
}

} // namespace

// The kind is set before the body runs because Reset reads it to choose everything else.
TZavgShip::TZavgShip(int32_t kind) : TZavgCharacter(0), VehicleKind(kind) {
    Reset();
}

void TZavgShip::Describe(TCatalogFields& fields) {
    TZavgCharacter::Describe(fields);
    fields.Int(101, "VehicleKind", VehicleKind, 0);
    fields.Int(106, "AscentCounter", AscentCounter, 0);
    fields.Int(107, "DescentCounter", DescentCounter, 0);
    fields.String(111, "GraphicOverrideName", GraphicOverrideName, SkippedWhenEmpty);
    fields.Int(112, "GraphicOverrideIndex", GraphicOverrideIndex, 0);
}

void TZavgShip::Reset() {
    // The kind is carried across the base reset, since the start position, the speed and
    // ApplyGraphic below all depend on it.
    const int32_t kind = VehicleKind;
    TZavgCharacter::Reset();
    VehicleKind = kind;
    if (MapTree) {
        const TZavMapStartPosition& start = MapTree->StartPosition;
        switch (kind) {
        case Boat: SetPosition(start.BoatMapId, start.BoatX, start.BoatY); break;
        case Ship: SetPosition(start.ShipMapId, start.ShipX, start.ShipY); break;
        case Airship: SetPosition(start.AirshipMapId, start.AirshipX, start.AirshipY); break;
        default: break;
        }
    }
    MoveSpeed = kind == Airship ? 5 : 4;
    FaceLeft();
    AscentCounter = 0;
    DescentCounter = 0;
    GraphicOverrideName.clear();
    GraphicOverrideIndex = 0;
    ApplyGraphic();
}

void TZavgShip::LoadFromStream(TByteReader& stream) {
    TZavgCharacter::LoadFromStream(stream);
    // Must follow the chunks: the kind and the override read there decide which charset name and
    // index are taken.
    ApplyGraphic();
}

// ---------------------------------------------------------------- the graphic

std::string TZavgShip::EffectiveCharSetName() const {
    if (!GraphicOverrideName.empty()) return GraphicOverrideName;
    const TZavSystem& db = SystemRecord();
    switch (VehicleKind) {
    case Boat: return db.BoatGraphicName;
    case Ship: return db.ShipGraphicName;
    case Airship: return db.AirshipGraphicName;
    default: return {};
    }
}

int32_t TZavgShip::EffectiveCharSetIndex() const {
    // The name alone decides whether an override is in force, so an index stored with an empty
    // name is ignored.
    if (!GraphicOverrideName.empty()) return GraphicOverrideIndex;
    const TZavSystem& db = SystemRecord();
    switch (VehicleKind) {
    case Boat: return db.BoatGraphicIndex;
    case Ship: return db.ShipGraphicIndex;
    case Airship: return db.AirshipGraphicIndex;
    default: return 0;
    }
}

void TZavgShip::SetVehicleGraphic(const std::string& name, int32_t index) {
    // Emptied first so that the two getters below answer with the database's graphic and not with
    // the old override.
    GraphicOverrideName.clear();
    GraphicOverrideIndex = 0;
    // The database's own graphic is no override.
    if (name == EffectiveCharSetName() && index == EffectiveCharSetIndex()) return;
    GraphicOverrideName = name;
    GraphicOverrideIndex = index;
}

void TZavgShip::ApplyGraphic() {
    const std::string name = EffectiveCharSetName();
    if (CurrentMap) CurrentMap->CharSetGraphic.Acquire(name);
    CharSetName = name;
    CharSetIndex = EffectiveCharSetIndex();
}

void TZavgShip::FaceLeft() {
    MoveDirection = 3;
    Facing = 3;
}

void TZavgShip::ParkAt(const TZavgParty& party) {
    Updated = 1;
    MapId = party.MapId;
    X = party.X;
    Y = party.Y;
    MoveDirection = party.MoveDirection;
    Facing = party.Facing;
    StepProgress = party.StepProgress;
    UpdateAnimation();
    // A route left running would pull the vehicle off the party.
    CancelMoveRoute();
}

// ---------------------------------------------------------------- on the map

bool TZavgShip::IsOnScreen() const {
    // A vehicle keeps its own map id, so its coordinates mean nothing here while it is on another
    // map.
    return MapId == ZavgParty->MapId && TZavgCharacter::IsOnScreen();
}

bool TZavgShip::CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const {
    // A ridden vehicle shares the party's cell, so the party must not block it.
    if (&other == static_cast<const TZavgCharacter*>(ZavgParty)) return false;
    return TZavgCharacter::CollidesWith(other, partyLayerToo);
}

bool TZavgShip::Passable(int32_t, int32_t, int32_t toX, int32_t toY) {
    TZavgMap& map = *ZavgMap;
    if (!map.InBounds(toX, toY)) return false;
    if (Through) return true;
    toX = map.WrapX(toX);
    toY = map.WrapY(toY);
    if (VehicleKind != Airship) {
        // The count is asked again each time: an update may run an event's script.
        for (int32_t i = 0; i < map.CharacterCount(); ++i) {
            TZavgCharacter* other = map.CharacterAt(i);
            if (!other || other->X != toX || other->Y != toY) continue;
            // The other character takes its step first, and its cell is compared again afterwards,
            // so one that is just leaving does not block the way.
            other->Update();
            if (other->X == toX && other->Y == toY && CollidesWith(*other, false)) return false;
        }
    }
    if (!map.ChipSetRecord) return false;
    const TZavChipSetItem& chipSet = *map.ChipSetRecord;
    const TZavGroundItem& terrain = DbGround->ById(chipSet.TerrainOfTile(map.LowerTileAt(toX, toY)));
    switch (VehicleKind) {
    case Boat:
        if (!terrain.BoatPassable) return false;
        break;
    case Ship:
        if (!terrain.ShipPassable) return false;
        break;
    case Airship: return terrain.AirshipPassable != 0;
    default: return false;
    }
    // The boat and the ship pass only under what is drawn above them; a tile
    // event there that is not counts instead of the tile.
    int32_t upper = map.UpperTileAt(toX, toY);
    const int32_t eventTile = map.EventTileAt(toX, toY, 0);
    // Both layers must have pfAbove. If the map's tile has it and the event's tile lacks it, the
    // event's tile is tested and the cell is closed; if only the event's tile has it, the map's
    // tile closes the cell.
    if (eventTile > 0 && !(chipSet.UpperPassageOfTile(eventTile) & pfAbove)) upper = eventTile;
    return (chipSet.UpperPassageOfTile(upper) & pfAbove) != 0;
}

void TZavgShip::UpdateAnimation() {
    if (VehicleKind == Airship && !Flying) {
        AnimationPattern = 1;
        AnimationCounter = 0;
        return;
    }
    ++AnimationCounter;
    // The pattern changes on every 12th call while MoveCounter is 0 and on every 16th otherwise,
    // so a full cycle of four takes 48 or 64 calls.
    if (AnimationCounter > (MoveCounter == 0 ? 11 : 15)) {
        AnimationPattern = (AnimationPattern + 1) % 4;
        AnimationCounter = 0;
    }
    if (Jumping) {
        AnimationPattern = 1;
        AnimationCounter = 0;
    }
}

void TZavgShip::UpdateMovement() {
    RunMoveRoute(MoveRoute, RoutePosition, true);
}

void TZavgShip::Draw() {
    if (!Flying) {
        TZavgCharacter::Draw();
        return;
    }
    const int32_t x = ScreenX(), y = ScreenY() - JumpHeight();
    int32_t lift;
    // AscentCounter runs down while rising, so height is its distance from 256: at 64 the shadow
    // gets 192 and the lift is 12 pixels. DescentCounter is the remaining height itself: at 64
    // they are 64 and 4. A descent takes precedence.
    if (DescentCounter <= 0) {
        SystemGraphic->DrawShadow(x - 8, y - 16, kAltitude - AscentCounter);
        lift = (kAltitude - AscentCounter) / 16;
    } else {
        SystemGraphic->DrawShadow(x - 8, y - 16, DescentCounter);
        lift = DescentCounter / 16;
    }
    TZavCharSetGraphic& cache = CurrentMap->CharSetGraphic;
    int position = cache.IndexOf(CharSetName);
    // The map's cache may lack the sheet, as ApplyGraphic acquires nothing while there is no map.
    if (position < 0) position = cache.Acquire(CharSetName);
    TOrvaneSheet& sheet = cache.SheetAt(position);
    // A flying airship shows no character flash.
    sheet.Tone1.SetFlash(0, 0, 0, 0, true);
    ZavgScreen->ApplyToneAndFlash(sheet.Tone2, ZavgScreen->TintRed(), ZavgScreen->TintGreen(),
                                  ZavgScreen->TintBlue(), ZavgScreen->TintGray());
    cache.Translucency = Transparency;
    cache.Draw(*OrvaneDraw->Board, x, y - lift, position, CharSetIndex, Facing, AnimationPattern,
               TerrainDisplayMode());
}
