#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZD_Event.h"
#include "ZGD_Scripter.h"

// What the interpreters reach outside their own state. Two links: the scenes
// layer (message window, message pool, field and battle scenes, test play),
// which the game context sets for as long as those exist, and the map world
// (characters, events, party, common events), which the map state sets. The
// scenes link has no empty stand-in: every entry is the scene's own.

// The map characters; the unit that builds them defines this class.
class TZavgCharacter;

// The scenes layer as the interpreters see it.
class TZavgSceneLink {
public:
    virtual ~TZavgSceneLink() = default;

    // The command line asked for test play: the test keys work.
    virtual bool TestPlay() const = 0;
    // The game folder cannot be written: saves go to a folder of the game's
    // own name in the documents folder.
    virtual bool ExeReadOnly() const = 0;
    virtual std::string GameFolderName() const = 0;

    // --- the message window ---

    // The window has pixels: shown, also while it opens or closes.
    virtual bool IsShown() const = 0;
    // The close animation's counter: 0 when not closing, 1 in the frame the
    // close began, up to 7.
    virtual int32_t Closing() const = 0;
    // The next message reuses the window without the opening animation.
    virtual bool WindowWasOpen() const = 0;
    virtual void BeginMessage() = 0;
    virtual int32_t LineCount() const = 0;
    virtual void AddLine(const std::string& text) = 0;
    // A choice line; the choices are the last lines of the message.
    virtual void AddChoice(const std::string& text) = 0;
    // Animated; at once in the battle.
    virtual void Close() = 0;
    // At once, in every scene.
    virtual void Hide() = 0;
    // The inn's dialogue is on screen or has just been answered.
    virtual bool InnPending() const = 0;
    virtual void SetInnPending(bool pending) = 0;
    virtual int32_t InnPrice() const = 0;
    virtual void SetInnPrice(int32_t price) = 0;
    // Where the window writes the chosen index; a handle that reads nothing
    // while none is set.
    virtual TZavgBranchByte ChoiceResultTarget() const = 0;
    virtual void SetChoiceResultTarget(const TZavgBranchByte& target) = 0;
    // 0: cancel does nothing; else cancel writes this value - 1.
    virtual void SetChoiceCancelValue(int32_t value) = 0;
    // A number input of this many digits (0 none) into this variable.
    virtual void SetNumberDigits(int32_t digits) = 0;
    virtual void SetNumberVariable(int32_t variableId) = 0;

    // --- the battle scene ---

    // Where the last battle wrote its result (0 victory, 1 escape, 2 defeat,
    // 3 ended); a handle that reads nothing when no battle set one.
    virtual TZavgBranchByte BattleBranchPointer() const = 0;
    // What the next battle fights and allows, and where its result goes (a
    // handle that writes nothing for random encounters); read at its start.
    virtual void SetBattleParameters(int32_t troopId, const std::string& backdrop,
                                     bool escapeAllowed, bool defeatContinues, bool firstStrike,
                                     const TZavgBranchByte& result) = 0;
    // The backdrop: the image of this name in "Backdrop", taken by the next
    // LoadBackdrop, which loads it at once (a load error is raised).
    virtual void SetBackdropName(const std::string& name) = 0;
    virtual void LoadBackdrop() = 0;
    // Ends the battle with result 3 by raising its end; does not return.
    virtual void EndByEvent() = 0;

    // --- the message pool ---

    virtual int32_t PoolCount() const = 0;
    // Removes and returns the first line; an empty line is a page break.
    virtual std::string PoolTake() = 0;
    // The level-up and learnt-skill lines of a won battle.
    virtual void PoolAdd(const std::string& line) = 0;

    // --- the field scene ---

    // The rest sequence of a paid or free stay.
    virtual void Inn() = 0;
    // Notes a teleport of the party to this map and cell; nothing moves yet.
    virtual void SetTeleport(int32_t mapId, int32_t x, int32_t y) = 0;
    // Performs a noted teleport with the teleport transitions, and sets the
    // new map's events up; nothing without one.
    virtual void DoTeleport() = 0;
    // The field's screen transitions (TransitionType).
    virtual void EraseScreen(uint8_t type) = 0;
    virtual void ShowScreen(uint8_t type) = 0;
    // Hands the field over to the battle whose parameters were set.
    virtual void BattleStart() = 0;
    // The game is over when the party has members and none of them lives.
    virtual void AllDeadCheck() = 0;

    // --- the scene that runs ---

    // Fades it to black by this step a frame, in a frame loop of its own: the
    // battle while it runs, else the field.
    virtual void FadeOutScene(double step) = 0;

    // --- the scenes the commands open: read at their next start ---

    // The shop: 0 buy and sell, 1 buy only, 2 sell only; the vocabulary's shop
    // message set; the byte that tells the script whether a deal was made;
    // the goods' item ids in order.
    virtual void SetShop(int32_t type, int32_t messageSet, const TZavgBranchByte& branch,
                         const std::vector<int32_t>& goods) = 0;
    // The name entry: the hero, the table's first page, and whether the
    // hero's name is shown to start from.
    virtual void SetNameEntry(int32_t heroId, int32_t page, uint8_t showCurrentName) = 0;
    // The save screen: 1 save or 0 load, and whether it returns to the menu.
    virtual void SetSaveScreen(uint8_t saveMode, uint8_t fromMenu) = 0;
};

// A map event of the current map as the interpreters see it.
class TZavgScriptEvent {
public:
    virtual ~TZavgScriptEvent() = default;

    virtual int32_t Id() const = 0;
    // False once the event was erased for this map visit.
    virtual bool Active() const = 0;
    virtual bool StartRequested() const = 0;
    virtual void SetStartRequested(bool requested) = 0;
    // The pending start came from the decision key.
    virtual bool ActionKeyStart() const = 0;
    virtual void SetScriptRunning(bool running) = 0;
    // The page whose conditions hold; 0 without one.
    virtual int32_t PageId() const = 0;
    // The facing follows the direction of motion again.
    virtual void UpdateFacing() = 0;
    virtual TZavgCharacter& Character() = 0;
};

// The map world as the interpreters see it.
class TZavgWorldLink {
public:
    virtual ~TZavgWorldLink() = default;

    // --- characters: the map events, then the party, then the vehicles on this map ---

    virtual int32_t CharacterCount() const { return 0; }
    // The character's forced move route is running and has not completed a pass.
    virtual bool ForcedRouteRunning(int32_t index) const { return false; }
    virtual void CancelPartyMoveRoute() {}
    // The party character; the boat, ship or airship by kind 1 to 3. The empty
    // world has no characters: "Invalid Event!".
    virtual TZavgCharacter& Party();
    virtual TZavgCharacter& Vehicle(int32_t kind);

    // --- map events, in list order ---

    virtual int32_t EventCount() const { return 0; }
    // "Invalid Event!" for a missing one.
    virtual TZavgScriptEvent& EventAt(int32_t index);
    virtual TZavgScriptEvent& EventById(int32_t id);
    // Every event chooses its page again.
    virtual void RefreshPages() {}
    // The events of the map file now loaded, with their pages and scripts.
    virtual const TZavEvent& MapFileEvents() const;

    // --- save stamps: an interpreter is loaded only when they agree ---

    // The save counter of the map file now loaded.
    virtual int32_t MapSaveCount() const { return 0; }
    // The map file's save counter that the party kept when the game was saved.
    virtual int32_t MapStamp() const { return 0; }

    // --- the party and the airship ---

    virtual bool PartyBoarding() const { return false; }
    virtual bool PartyLeaving() const { return false; }
    virtual int32_t AirshipAscentCounter() const { return 0; }
    virtual int32_t AirshipDescentCounter() const { return 0; }
    virtual void RemoveGold(int32_t amount) {}

    // --- common events, in id order, at the positions of the database's ---

    // The common-event states of the game in progress, when there are any.
    virtual int32_t CommonEventCount() const;
    virtual bool AutoStartReady(int32_t index) const;
};

// The scenes link; reaching it while none is set is a slip of the code.
TZavgSceneLink& SceneLink();
// Null while the scenes are gone.
void SetSceneLink(TZavgSceneLink* link);
TZavgWorldLink& WorldLink();
void SetWorldLink(TZavgWorldLink* link);
