#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "Catalog.h"
#include "ZD_Event.h"
#include "Singleton.h"

// The command codes of event scripts.
enum EventCommand : int32_t {
    ecEndOfScript = 0,
    // messages, choices and flow
    ecShowMessage = 10110,
    ecMessageOptions = 10120,
    ecSetFace = 10130,
    ecShowChoices = 10140,
    ecInputNumber = 10150,
    ecMessageLine = 20110,
    ecChoiceCase = 20140,
    ecConditionalBranch = 12010,
    ecElse = 22010,
    ecLabel = 12110,
    ecJumpToLabel = 12120,
    ecLoop = 12210,
    ecLoopEnd = 22210,
    ecBreakLoop = 12220,
    ecEndEvent = 12310,
    ecEraseEvent = 12320,
    ecCallEvent = 12330,
    ecComment = 12410,
    ecCommentLine = 22410,
    ecReturnToTitle = 12510,
    // switches, variables, timer, gold, items and party
    ecSetSwitch = 10210,
    ecSetVariable = 10220,
    ecTimer = 10230,
    ecChangeGold = 10310,
    ecChangeItems = 10320,
    ecChangeParty = 10330,
    // heroes
    ecChangeExp = 10410,
    ecChangeLevel = 10420,
    ecChangeParameter = 10430,
    ecChangeSkills = 10440,
    ecChangeEquipment = 10450,
    ecChangeHP = 10460,
    ecChangeSP = 10470,
    ecChangeCondition = 10480,
    ecFullHeal = 10490,
    ecFormulaDamage = 10500,
    ecChangeHeroName = 10610,
    ecChangeHeroTitle = 10620,
    ecChangeHeroCharSet = 10630,
    ecChangeHeroFace = 10640,
    ecChangeVehicleGraphic = 10650,
    // system, music, sound, movie and keys
    ecSetSystemMusic = 10660,
    ecSetSystemSound = 10670,
    ecSetSystemGraphic = 10680,
    ecSetTransition = 10690,
    ecPlayMusic = 11510,
    ecFadeOutMusic = 11520,
    ecMemorizeMusic = 11530,
    ecPlayMemorizedMusic = 11540,
    ecPlaySound = 11550,
    ecPlayMovie = 11560,
    ecKeyInput = 11610,
    // battle, shop, inn, name entry, save, menu and game over
    ecBattle = 10710,
    ecVictoryCase = 20710,
    ecEscapeCase = 20711,
    ecDefeatCase = 20712,
    ecShop = 10720,
    ecBoughtCase = 20720,
    ecNotBoughtCase = 20721,
    ecInn = 10730,
    ecStayedCase = 20730,
    ecNotStayedCase = 20731,
    ecNameInput = 10740,
    ecOpenSaveScreen = 11910,
    ecAllowSave = 11930,
    ecOpenMenu = 11950,
    ecAllowMenu = 11960,
    ecGameOver = 12420,
    // map, screen, pictures and movement
    ecTeleport = 10810,
    ecStorePosition = 10820,
    ecTeleportByVariables = 10830,
    ecRideVehicle = 10840,
    ecSetVehiclePosition = 10850,
    ecSetEventPosition = 10860,
    ecSwapEvents = 10870,
    ecGetTerrainId = 10910,
    ecGetEventId = 10920,
    ecEraseScreen = 11010,
    ecShowScreen = 11020,
    ecTintScreen = 11030,
    ecFlashScreen = 11040,
    ecShakeScreen = 11050,
    ecPanScreen = 11060,
    ecWeather = 11070,
    ecShowPicture = 11110,
    ecMovePicture = 11120,
    ecErasePicture = 11130,
    ecShowAnimation = 11210,
    ecPartyVisibility = 11310,
    ecFlashCharacter = 11320,
    ecSetMoveRoute = 11330,
    ecWaitForMoves = 11340,
    ecCancelMoves = 11350,
    ecWait = 11410,
    ecChangeChipSet = 11710,
    ecChangePanorama = 11720,
    ecChangeEncounterSteps = 11740,
    ecSubstituteTile = 11750,
    ecChangeTeleportList = 11810,
    ecAllowTeleport = 11820,
    ecSetEscapeTarget = 11830,
    ecAllowEscape = 11840,
    // battle events
    ecChangeMonsterHP = 13110,
    ecChangeMonsterSP = 13120,
    ecChangeMonsterCondition = 13130,
    ecShowHiddenMonster = 13150,
    ecChangeBattleBackdrop = 13210,
    ecShowBattleAnimation = 13260,
    ecBattleBranch = 13310,
    ecBattleElse = 23310,
    ecEndBattle = 13410,
};

// The value of the key-input command and of the key wait.
enum KeyCode : int32_t {
    kcNone = 0,
    kcDown = 1,
    kcLeft = 2,
    kcRight = 3,
    kcUp = 4,
    kcDecision = 5,
    kcCancel = 6,
};

class TZavgBaseScripter;
class TZavgCharacter;
class TZavgScriptData;

// A checked handle to one branch byte of a frame, for whoever writes a result
// later (the message window's choice, the battle's outcome): the frame may end
// first. Once the frame is freed or its branch bytes are reset, reads give
// nothing and writes are dropped.
class TZavgBranchByte {
public:
    TZavgBranchByte() = default;
    std::optional<uint8_t> Read() const;
    void Write(uint8_t value) const;

private:
    friend class TZavgScriptData;
    TZavgBranchByte(std::weak_ptr<TBytes> bytes, size_t index)
        : bytes_(std::move(bytes)), index_(index) {}

    std::weak_ptr<TBytes> bytes_;
    size_t index_ = 0;
};

// One frame of an interpreter's call stack; its id is its stack position from 1.
class TZavgScriptData : public TCatalogItem {
public:
    explicit TZavgScriptData(int32_t id) : TCatalogItem(id) {}

    void Describe(TCatalogFields& fields) override;
    // The described fields and an empty script.
    void Reset() override;
    // The chunks, then the script unpacked from them.
    void LoadFromStream(TByteReader& stream) override;
    // The script packed first, then the chunks.
    void SaveToStream(TByteWriter& stream) override;

    // Blocks nest no deeper than this: a line of a damaged script may name an
    // indent of two billion, whose byte would cost two gigabytes. Deeper
    // blocks have no byte: their outcome is dropped and their cases read 0.
    static constexpr int32_t kMaxBranchResults = 10000;
    // Grows the branch bytes to `count` (at most kMaxBranchResults) when there
    // are fewer; new ones are 0.
    void EnsureBranchResults(int64_t count);
    const TBytes& BranchResults() const { return *branchResults_; }
    // The byte of a block opened at this indent; 0 where there is none.
    uint8_t BranchResult(int32_t indent) const;
    // Grows the bytes to the indent first; a negative indent, or one past the
    // deepest block, has no byte.
    void SetBranchResult(int32_t indent, uint8_t value);
    TZavgBranchByte BranchByte(int32_t indent);

    // The packed script, only meaningful around saving and loading.
    int32_t ScriptSize = 0;
    TBytes EncodedScript;
    // The frame's own copy: the database's script is never touched.
    TZavEventScriptList Script;
    int32_t InstructionPointer = 0; // the next line to run, from 0
    int32_t EventId = 0;            // the map event the frame belongs to; 0 none
    uint8_t StartedByActionKey = 0;
    int32_t BranchCount = 0; // the stored length of the branch bytes

private:
    void EncodeScript();
    void DecodeScript();

    // Shared with the handles given out, which see it go.
    std::shared_ptr<TBytes> branchResults_ = std::make_shared<TBytes>();
};

class TZavgScriptDataList : public TCatalogOf<TZavgScriptData> {
public:
    // "Invalid Event!" outside 0..Count - 1.
    TZavgScriptData& ByIndex(int32_t index) const;
};

// One command: the interpreter, the frame that runs it and its line. The
// instruction pointer is already past the line. A handler that ends the frame
// must not touch `frame` or `line` afterwards.
using TZavgCommandHandler = void (*)(TZavgBaseScripter& scripter, TZavgScriptData& frame,
                                     const TZavEventScriptLine& line);

// Which handler runs for a command code. Each family of commands fills its
// codes from its own unit through one registration function.
class TZavgCommandTable {
public:
    // Each code once: two families claiming one code is a mistake.
    void Set(int32_t code, TZavgCommandHandler handler);
    // Null for a code without a handler: it does nothing.
    TZavgCommandHandler Find(int32_t code) const;

private:
    std::unordered_map<int32_t, TZavgCommandHandler> handlers_;
};

// The two-parameter operand of many commands: mode 0 the value itself, mode 1
// the variable of that id, any other mode 0.
int32_t ValueOperand(int32_t mode, int32_t value);

// The table of every family, built once.
const TZavgCommandTable& EventCommandTable();
// The interpreter's own commands: the end line, the case lines of blocks,
// labels, loops and comments.
void RegisterScripterCommands(TZavgCommandTable& table);

// The event-script interpreter: a call stack of frames whose top one runs
// command by command, with its wait states.
class TZavgBaseScripter : public TCatalogBaseItem {
public:
    static constexpr int32_t MaxStepsPerFrame = 10000;
    static constexpr int32_t MaxCallDepth = 1000;
    // Character targets; any other value is a map event id.
    static constexpr int32_t TargetParty = 10001;
    static constexpr int32_t TargetVehicle1 = 10002;
    static constexpr int32_t TargetVehicle2 = 10003;
    static constexpr int32_t TargetVehicle3 = 10004;
    static constexpr int32_t TargetThisEvent = 10005;

    // Tests give a table of their own.
    explicit TZavgBaseScripter(const TZavgCommandTable& commands = EventCommandTable())
        : commands_(commands) {}

    void Describe(TCatalogFields& fields) override;
    // An empty stack and no waits.
    void Reset() override;
    // Reset; the stored chunks only while the party's map stamp equals the
    // loaded map file's save counter, else nothing is read.
    void LoadFromStream(TByteReader& stream) override;
    // Ends the top frame: the end line, the end-event command, the test
    // stop and the escape rule.
    virtual void EndFrame();

    bool IsRunning() const { return CallStack.Count() > 0; }
    TZavgScriptData& TopFrame() const { return CallStack.ByIndex(CallStack.Count() - 1); }
    TZavgCharacter& FindCharacter(const TZavgScriptData& frame, int32_t target) const;
    // This frame's KeyCode, limited to the accepted kinds: from the newly
    // pressed buttons, or else from the held ones.
    int32_t ReadKeyCode(bool pressedNow) const;
    // The next line to run becomes the first from the instruction pointer on
    // whose indent is the line's.
    static void SkipToSameIndent(TZavgScriptData& frame, const TZavEventScriptLine& line);
    // Reset, then one frame with a copy of the script.
    void StartScript(int32_t eventId, const TZavEventScriptList& script);
    // A new empty top frame.
    TZavgScriptData& PushFrame();
    // The same for the call command: "Event Call Limit Crossover" when more
    // than MaxCallDepth frames are stacked already.
    TZavgScriptData& PushCalledFrame();
    // Script times in tenths of a second wait that many times 6 frames, at least 1.
    void WaitTenths(int32_t tenths);
    // One step: true to go on, false to wait (the instruction pointer stays).
    bool ExecuteCommand();

    TZavgScriptDataList CallStack;
    uint8_t WaitingForMessage = 0;
    uint8_t EndOnEscape = 0;
    uint8_t WaitingForMoves = 0;
    uint8_t WaitingForKey = 0;
    int32_t KeyVariable = 0; // stored as its low byte alone
    uint8_t AcceptDirections = 0;
    uint8_t AcceptDecision = 0;
    uint8_t AcceptCancel = 0;
    int32_t WaitCounter = 0; // frames still to wait

private:
    bool CommandGateOpen(int32_t code) const;

    const TZavgCommandTable& commands_;
};

// The main map interpreter, run once a frame by the field scene; saved.
class TZavgScripter : public TZavgBaseScripter {
public:
    using TZavgBaseScripter::TZavgBaseScripter;
    void UpdateMapInterpreter();

private:
    // With an empty stack: a ready auto-start common event, then a map event
    // whose start was requested.
    void StartPendingEvents();
    void ShowPooledMessages();
};

// The interpreter of a parallel common event or map event page: its script
// repeats from the top.
class TZavgRegularScripter : public TZavgBaseScripter {
public:
    using TZavgBaseScripter::TZavgBaseScripter;
    // The last frame starts over at line 0 instead of ending.
    void EndFrame() override;
    void RunParallel();
};

// The interpreter of troop event pages, run by the battle scene; not saved.
class TZavgBattleScripter : public TZavgBaseScripter {
public:
    using TZavgBaseScripter::TZavgBaseScripter;
    void Reset() override;
    // Also flushes the input, so presses made while a page ran do not reach the battle.
    void EndFrame() override;
    void RunBattle();
    void ClearPageFlags() { PageRanThisTurn.fill(0); }
    // Starts the troop's first page whose conditions hold and that has not
    // run in this turn; true when one started. A page without conditions
    // never starts, nor one with an id past the flags. "Invalid Monsters
    // Group" for a troop the table lacks.
    bool StartTroopPages(int32_t troopId);

    static constexpr int32_t kPageFlags = 100;
    // Troop page ids 1 to 100 at 0 to 99: started in this battle turn.
    std::array<uint8_t, kPageFlags> PageRanThisTurn{};
};

// The main and the battle interpreter; the save data creates and frees them.
extern TSingleton<TZavgScripter> ZavgScripter;
extern TSingleton<TZavgBattleScripter> ZavgBattleScripter;
