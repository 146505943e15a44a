/*
 * Handlers for the script commands that act on the map, its characters, the screen and the
 * pictures. RegisterMapCommands enters them in a command table by code, and each one receives the
 * interpreter, the running frame and the script line. A handler reads the line's numbered
 * parameters, turns them into plain values and hands them to shared objects such as ZavgMap,
 * ZavgScreen and ZavgParty, keeping no state of its own. No handler blocks: one that has to wait
 * starts its effect first, then sets a wait on the interpreter and returns. Teleport also changes
 * the call stack, because its frames may belong to events of the map being left.
 */
#include "ZGD_MapCommands.h"

#include <vector>

#include "OrvaneDraw.h"
#include "ZD_Animation.h"
#include "ZD_ChipSet.h"
#include "ZGD_Character.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace {

using Line = TZavEventScriptLine;
using Scripter = TZavgBaseScripter;
using Frame = TZavgScriptData;

// ---------------------------------------------------------------- parameters

// A flag parameter counts by its low byte only.
bool ByteSet(const Line& line, int32_t index) {
    // The cast drops the higher bits, so 256 reads as off while 257 and -1 read as on.
    return static_cast<uint8_t>(line.Param(index)) != 0;
}

// Script times in tenths of a second as frames; wraps like the 32-bit product it is.
int32_t Frames(int32_t tenths) {
    // Six frames to a tenth means 60 a second: 15 tenths give 90 frames. The product is taken
    // unsigned because signed overflow would be undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(tenths) * 6u);
}

// Parameters that follow a position-mode parameter: values, or variable ids.
class Position {
public:
    // One mode parameter governs every position read through the object; any value but 0 means
    // variables.
    Position(const Line& line, int32_t modeIndex)
        : line_(line), byVariables_(line.Param(modeIndex) != 0) {}
    // The index is the parameter's number in the whole line, not its distance from the mode. With
    // a parameter 2 holding 7, at[2] is 7 in value mode and the content of variable 7 in variable
    // mode.
    int32_t operator[](int32_t index) const {
        const int32_t value = line_.Param(index);
        return byVariables_ ? ZavgSystem->GetVariable(value) : value;
    }

private:
    // Held by reference, so a Position must not outlive its line; the handlers keep it as a local.
    const Line& line_;
    bool byVariables_;
};

// A map event by its id, 10005 being the frame's own: "Invalid Event!" when missing.
TZavgCharacter& EventCharacter(const Frame& frame, int32_t id) {
    // Only the "this event" id is translated. Ids for the party or a vehicle are not handled here
    // and would be looked up as event ids; FindCharacter is the way to those.
    if (id == Scripter::TargetThisEvent) id = frame.EventId;
    return WorldLink().EventById(id).Character();
}

TZavgCharacter& PartyCharacter(const Scripter& scripter, const Frame& frame) {
    return scripter.FindCharacter(frame, Scripter::TargetParty);
}

// The screen board is lit: no erase has hidden it since it was last shown.
bool ScreenLit() {
    return OrvaneDraw->Board->Brightness > 0;
}

// ---------------------------------------------------------------- party and positions

void Teleport(Scripter& scripter, const Frame& frame, int32_t mapId, int32_t x, int32_t y) {
    // The destination is recorded before anything moves, since DoTeleport takes no arguments and a
    // parallel script leaves the move to the field.
    TZavgSceneLink& field = SceneLink();
    field.SetTeleport(mapId, x, y);
    // A parallel script only asks: the field moves the party at the end of its update.
    if (dynamic_cast<TZavgRegularScripter*>(&scripter)) return;
    // Compared before DoTeleport, while the party still carries the map it is leaving. Going from
    // map 3 to map 3 keeps the frames' event ids; going from 3 to 7 clears them in the whole call
    // stack, callers included.
    const bool mapChanged = mapId != PartyCharacter(scripter, frame).MapId;
    field.DoTeleport();
    // The frames go on, but no longer belong to an event of the map left.
    if (mapChanged)
        for (int32_t i = 0; i < scripter.CallStack.Count(); ++i)
            scripter.CallStack.ByIndex(i).EventId = 0;
}

void CmdTeleport(Scripter& scripter, Frame& frame, const Line& line) {
    Teleport(scripter, frame, line.Param(0), line.Param(1), line.Param(2));
}

// There is no mode parameter here: all three parameters are variable ids, in the order map, x, y.
void CmdTeleportByVariables(Scripter& scripter, Frame& frame, const Line& line) {
    const TZavgSystem& system = *ZavgSystem;
    Teleport(scripter, frame, system.GetVariable(line.Param(0)), system.GetVariable(line.Param(1)),
             system.GetVariable(line.Param(2)));
}

// Writes map, x and y in the order CmdTeleportByVariables reads them, so the same three variable
// ids bring the party back to the stored place.
void CmdStorePosition(Scripter& scripter, Frame& frame, const Line& line) {
    const TZavgCharacter& party = PartyCharacter(scripter, frame);
    ZavgSystem->SetVariable(line.Param(0), party.MapId);
    ZavgSystem->SetVariable(line.Param(1), party.X);
    ZavgSystem->SetVariable(line.Param(2), party.Y);
}

void CmdRideVehicle(Scripter&, Frame&, const Line&) {
    ZavgParty->BoardOrLeave();
}

// The parameter counts vehicles from 0, RiddenVehicle from 1: an airship (2) is the one ridden
// when RiddenVehicle is 3. Other numbers are ignored.
void CmdSetVehiclePosition(Scripter& scripter, Frame& frame, const Line& line) {
    const int32_t vehicle = line.Param(0); // 0 boat, 1 ship, 2 airship
    if (vehicle < 0 || vehicle > 2) return;
    // The vehicle being ridden goes where the party goes.
    const int32_t target =
        ZavgParty->RiddenVehicle == vehicle + 1 ? Scripter::TargetParty : Scripter::TargetVehicle1 + vehicle;
    // The mode covers the map id as well as x and y, so in variable mode all three come from
    // variables.
    const Position at(line, 1);
    scripter.FindCharacter(frame, target).SetPosition(at[2], at[3], at[4]);
}

void CmdSetEventPosition(Scripter&, Frame& frame, const Line& line) {
    TZavgCharacter& event = EventCharacter(frame, line.Param(0));
    const Position at(line, 1);
    // Map 0: the event stays on the current map.
    event.SetPosition(0, at[2], at[3]);
}

void CmdSwapEvents(Scripter&, Frame& frame, const Line& line) {
    TZavgCharacter& first = EventCharacter(frame, line.Param(0));
    TZavgCharacter& second = EventCharacter(frame, line.Param(1));
    // Both places are copied before either event moves, because first and second are references.
    // With events at (2,3) and (8,5), reading first.X after the first SetPosition would give 8 and
    // leave both on one cell.
    const int32_t firstX = first.X, firstY = first.Y;
    const int32_t secondX = second.X, secondY = second.Y;
    first.SetPosition(0, secondX, secondY);
    second.SetPosition(0, firstX, firstY);
}

// The mode applies to x and y only; parameter 3 is the id of the variable that takes the result in
// either mode.
void CmdGetTerrainId(Scripter&, Frame&, const Line& line) {
    const Position at(line, 0);
    const TZavgMap& map = *ZavgMap;
    const int32_t tile = map.LowerTileAt(at[1], at[2]);
    // A cell off the map has no tile (-1), and so no terrain.
    const int32_t terrain =
        tile >= 0 && map.ChipSetRecord ? map.ChipSetRecord->TerrainOfTile(tile) : 0;
    ZavgSystem->SetVariable(line.Param(3), terrain);
}

// The variable is written in every case, so an empty cell replaces its old content with 0.
void CmdGetEventId(Scripter&, Frame&, const Line& line) {
    const Position at(line, 0);
    ZavgSystem->SetVariable(line.Param(3), ZavgMap->EventIdAt(at[1], at[2]));
}

// ---------------------------------------------------------------- screen

void CmdEraseScreen(Scripter&, Frame&, const Line& line) {
    TZavgSceneLink& field = SceneLink();
    // Done before the test below, so it takes effect even when the screen is already erased.
    field.Hide();
    if (!ScreenLit()) return; // already erased
    // A negative type selects the transition the system holds for teleports; any other is cut to
    // its low byte.
    const int32_t type = line.Param(0);
    field.EraseScreen(type < 0 ? ZavgSystem->TeleportEraseTransition()
                               : static_cast<uint8_t>(type));
}

// Unlike erasing, this has no test of the present state: the transition is started even if the
// screen is lit.
void CmdShowScreen(Scripter&, Frame&, const Line& line) {
    TZavgSceneLink& field = SceneLink();
    field.Hide();
    const int32_t type = line.Param(0);
    field.ShowScreen(type < 0 ? ZavgSystem->TeleportShowTransition() : static_cast<uint8_t>(type));
}

// The effect takes its length in frames, the wait in tenths, both from parameter 4: a value of 20
// gives a tint of 120 frames and WaitTenths(20). The flash and the shake follow the same pattern.
void CmdTintScreen(Scripter& scripter, Frame&, const Line& line) {
    ZavgScreen->SetTint(line.Param(0), line.Param(1), line.Param(2), line.Param(3),
                        Frames(line.Param(4)));
    if (ByteSet(line, 5)) scripter.WaitTenths(line.Param(4));
}

void CmdFlashScreen(Scripter& scripter, Frame&, const Line& line) {
    ZavgScreen->SetFlash(line.Param(0), line.Param(1), line.Param(2), line.Param(3),
                         Frames(line.Param(4)));
    if (ByteSet(line, 5)) scripter.WaitTenths(line.Param(4));
}

void CmdShakeScreen(Scripter& scripter, Frame&, const Line& line) {
    ZavgScreen->SetShake(line.Param(0), line.Param(1), Frames(line.Param(2)));
    if (ByteSet(line, 3)) scripter.WaitTenths(line.Param(2));
}

// The wait is set after the switch because PanFrames has to measure the pan just started. It is
// already a count of frames, so it goes straight into WaitCounter and not through WaitTenths.
void CmdPanScreen(Scripter& scripter, Frame&, const Line& line) {
    TZavgParty& party = *ZavgParty;
    const int32_t operation = line.Param(0);
    switch (operation) {
    case 0:
        party.CameraFollows = 0;
        break; // the view stays where it is
    case 1:
        party.CameraFollows = 1;
        break;
    case 2:
        party.StartPan(line.Param(1), line.Param(2), line.Param(3));
        break;
    case 3:
        party.ReturnPan(line.Param(3));
        break;
    default:
        break;
    }
    // Only a pan waits, as long as it still needs (possibly not at all).
    if (operation >= 2 && ByteSet(line, 4)) scripter.WaitCounter = party.PanFrames();
}

void CmdWeather(Scripter&, Frame&, const Line& line) {
    ZavgScreen->SetWeather(line.Param(0), line.Param(1));
}

// ---------------------------------------------------------------- pictures

void CmdShowPicture(Scripter&, Frame&, const Line& line) {
    // Only parameters 2 and 3 follow the mode; the picture id and all the rest are plain values.
    const Position at(line, 1);
    ZavgPicture->ById(line.Param(0))
        .Show(line.Text, at[2], at[3], ByteSet(line, 4), line.Param(5), line.Param(6),
              ByteSet(line, 7), line.Param(8), line.Param(9), line.Param(10), line.Param(11),
              line.Param(12), line.Param(13));
}

// Parameters up to 13 have the same numbers as in CmdShowPicture, so a change to one layout
// concerns both. The move adds its duration in 14 and the wait flag in 15.
void CmdMovePicture(Scripter& scripter, Frame&, const Line& line) {
    const Position at(line, 1);
    // The scroll flag (p4) and the colour key (p7) stay as the show set them.
    ZavgPicture->ById(line.Param(0))
        .Move(at[2], at[3], line.Param(5), line.Param(6), line.Param(8), line.Param(9),
              line.Param(10), line.Param(11), line.Param(12), line.Param(13),
              Frames(line.Param(14)));
    if (ByteSet(line, 15)) scripter.WaitTenths(line.Param(14));
}

void CmdErasePicture(Scripter&, Frame&, const Line& line) {
    ZavgPicture->ById(line.Param(0)).Erase();
}

// ---------------------------------------------------------------- characters

void CmdShowAnimation(Scripter& scripter, Frame& frame, const Line& line) {
    const int32_t animationId = line.Param(0);
    int32_t target = line.Param(1);
    // StartAnimation is given no frame, so "this event" has to become a real event id here. Other
    // targets pass unchanged.
    if (target == Scripter::TargetThisEvent) target = WorldLink().EventById(frame.EventId).Id();
    // Started whether or not the script waits. For an animation of 12 frames the wait below is 24
    // game frames, and for one without frames it is 0.
    ZavgScreen->StartAnimation(animationId, target, ByteSet(line, 3));
    // Two game frames to each animation frame; no minimum.
    if (ByteSet(line, 2)) scripter.WaitCounter = 2 * DbAnimation->ById(animationId).FrameCount();
}

// The parameter says whether to show the party, the reverse of SetHidden: 0 hides, anything else
// shows.
void CmdPartyVisibility(Scripter& scripter, Frame& frame, const Line& line) {
    PartyCharacter(scripter, frame).SetHidden(line.Param(0) == 0);
}

// The target goes through FindCharacter, so it can be the party or a vehicle as well as an event.
void CmdFlashCharacter(Scripter& scripter, Frame& frame, const Line& line) {
    scripter.FindCharacter(frame, line.Param(0))
        .SetFlash(line.Param(1), line.Param(2), line.Param(3), line.Param(4),
                  Frames(line.Param(5)));
    if (ByteSet(line, 6)) scripter.WaitTenths(line.Param(5));
}

void CmdSetMoveRoute(Scripter& scripter, Frame& frame, const Line& line) {
    int32_t target = line.Param(0);
    // A vehicle being ridden moves with the party, so the party takes its route.
    const int32_t vehicle = target - Scripter::TargetParty;
    // Relies on the three vehicle ids following directly after the party's, which makes the
    // difference the same 1 to 3 that RiddenVehicle uses.
    if (vehicle >= 1 && vehicle <= 3 && ZavgParty->RiddenVehicle == vehicle) target = Scripter::TargetParty;
    TZavgCharacter& character = scripter.FindCharacter(frame, target);
    // The route's packed bytes, one in the low 8 bits of each parameter from 4 on.
    std::vector<uint8_t> route;
    // A line of 7 parameters gives a route of 3 bytes; one of 4 or fewer gives an empty route,
    // which is still passed on.
    for (int32_t i = 4; i < line.ParamCount(); ++i)
        route.push_back(static_cast<uint8_t>(line.Param(i)));
    // Starting a route does not hold the script; a script that needs the route finished has to use
    // CmdWaitForMoves.
    character.StartMoveRoute(route, line.Param(1), ByteSet(line, 2), ByteSet(line, 3));
}

// A flag and not a count of frames: the interpreter is left to find out when the moves are over.
void CmdWaitForMoves(Scripter& scripter, Frame&, const Line&) {
    scripter.WaitingForMoves = 1;
}

// Covers the events, the party and the vehicles on the party's map; a vehicle on another map keeps
// its route. CharacterAt gives null past the end, so the index must stay below CharacterCount.
void CmdCancelMoves(Scripter&, Frame&, const Line&) {
    const TZavgMap& map = *ZavgMap;
    for (int32_t i = 0; i < map.CharacterCount(); ++i)
        map.CharacterAt(i)->CancelMoveRoute();
}

void CmdWait(Scripter& scripter, Frame&, const Line& line) {
    scripter.WaitTenths(line.Param(0));
}

// ---------------------------------------------------------------- map settings

void CmdChangeChipSet(Scripter&, Frame&, const Line& line) {
    ZavgMap->SetChipSet(line.Param(0));
}

// These settings count only while an override name is set, which the last call sees to. The flags
// are tested on the full value here, so 256 is on, unlike with ByteSet.
void CmdChangePanorama(Scripter&, Frame&, const Line& line) {
    TZavgMap& map = *ZavgMap;
    map.SetPanoramaScrollX(line.Param(0) != 0);
    map.SetPanoramaScrollY(line.Param(1) != 0);
    map.SetPanoramaAutoScrollX(line.Param(2) != 0);
    map.SetPanoramaSpeedX(line.Param(3));
    map.SetPanoramaAutoScrollY(line.Param(4) != 0);
    map.SetPanoramaSpeedY(line.Param(5));
    // Last, so that a new image is loaded with the new settings.
    map.SetPanoramaName(line.Text);
}

// A parameter of -1 puts the map tree's own steps back in force.
void CmdChangeEncounterSteps(Scripter&, Frame&, const Line& line) {
    ZavgMap->SetEncounterSteps(line.Param(0));
}

// Entries are matched by their present value, so substitutions chain: after 5 to 9 and then 9 to
// 2, cells drawn with tile 5 show tile 2.
void CmdSubstituteTile(Scripter&, Frame&, const Line& line) {
    ZavgMap->SubstituteTile(line.Param(0), line.Param(1), line.Param(2));
}

void CmdChangeTeleportList(Scripter&, Frame&, const Line& line) {
    TZavgTeleport& places = *ZavgTeleport;
    const int32_t mapId = line.Param(1);
    // 0 sets the place for the map, with its position, switch flag and switch id; any other
    // operation removes it and uses the map id alone.
    if (line.Param(0) == 0) {
        places.SetTarget(mapId, line.Param(2), line.Param(3), line.Param(4) != 0, line.Param(5));
        return;
    }
    // Item 0 is the escape destination, which always exists: map 0 is no teleport place.
    if (mapId != 0) places.DeleteTarget(mapId);
}

// Stores the low byte as it is, so 256 would store 0.
void CmdAllowTeleport(Scripter&, Frame&, const Line& line) {
    ZavgSystem->AllowTeleport = static_cast<uint8_t>(line.Param(0));
}

void CmdAllowEscape(Scripter&, Frame&, const Line& line) {
    ZavgSystem->AllowEscape = static_cast<uint8_t>(line.Param(0));
}

// EscapeTarget returns a reference, so the one escape item is overwritten in place and no entry is
// added. The parameters are plain values; there is no variable mode.
void CmdSetEscapeTarget(Scripter&, Frame&, const Line& line) {
    TZavgTeleportItem& escape = ZavgTeleport->EscapeTarget();
    escape.MapId = line.Param(0);
    escape.X = line.Param(1);
    escape.Y = line.Param(2);
    escape.SwitchOnArrival = static_cast<uint8_t>(line.Param(3));
    escape.SwitchId = line.Param(4);
}

} // namespace

// The handlers are local to this source, so a new one can be reached only once it has a row here.
// All share one signature, and those that do not need the interpreter or the frame leave that
// argument unnamed.
void RegisterMapCommands(TZavgCommandTable& table) {
    table.Set(ecTeleport, CmdTeleport);
    table.Set(ecStorePosition, CmdStorePosition);
    table.Set(ecTeleportByVariables, CmdTeleportByVariables);
    table.Set(ecRideVehicle, CmdRideVehicle);
    table.Set(ecSetVehiclePosition, CmdSetVehiclePosition);
    table.Set(ecSetEventPosition, CmdSetEventPosition);
    table.Set(ecSwapEvents, CmdSwapEvents);
    table.Set(ecGetTerrainId, CmdGetTerrainId);
    table.Set(ecGetEventId, CmdGetEventId);
    table.Set(ecEraseScreen, CmdEraseScreen);
    table.Set(ecShowScreen, CmdShowScreen);
    table.Set(ecTintScreen, CmdTintScreen);
    table.Set(ecFlashScreen, CmdFlashScreen);
    table.Set(ecShakeScreen, CmdShakeScreen);
    table.Set(ecPanScreen, CmdPanScreen);
    table.Set(ecWeather, CmdWeather);
    table.Set(ecShowPicture, CmdShowPicture);
    table.Set(ecMovePicture, CmdMovePicture);
    table.Set(ecErasePicture, CmdErasePicture);
    table.Set(ecShowAnimation, CmdShowAnimation);
    table.Set(ecPartyVisibility, CmdPartyVisibility);
    table.Set(ecFlashCharacter, CmdFlashCharacter);
    table.Set(ecSetMoveRoute, CmdSetMoveRoute);
    table.Set(ecWaitForMoves, CmdWaitForMoves);
    table.Set(ecCancelMoves, CmdCancelMoves);
    table.Set(ecWait, CmdWait);
    table.Set(ecChangeChipSet, CmdChangeChipSet);
    table.Set(ecChangePanorama, CmdChangePanorama);
    table.Set(ecChangeEncounterSteps, CmdChangeEncounterSteps);
    table.Set(ecSubstituteTile, CmdSubstituteTile);
    table.Set(ecChangeTeleportList, CmdChangeTeleportList);
    table.Set(ecAllowTeleport, CmdAllowTeleport);
    table.Set(ecSetEscapeTarget, CmdSetEscapeTarget);
    table.Set(ecAllowEscape, CmdAllowEscape);
}
