/*
 * Drives the event interpreters with small hand-built scripts and checks which lines run, in which
 * frame and with what state left behind. Commands added to a copy of the real table, and the faked
 * scene and world links, append short texts to one shared log, so most tests compare that log with
 * an expected list. A fixture resets the shared state, installs the fakes and owns a main, a
 * parallel and a battle interpreter. Tests then put a script on a call stack, set the fakes'
 * public fields, and either step single commands or call the per-frame run loops. Saved state is
 * checked byte by byte against chunk lists built by hand.
 */
#include "ZGD_Scripter.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "Bytes.h"
#include "GameObjects.h"
#include "Headless.h"
#include "Keys.h"
#include "MultiInput.h"
#include "Records.h"
#include "SceneLinkDouble.h"
#include "ZD_CmnEvent.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// What the fakes and the test commands saw, in order.
std::vector<std::string> Log;

// ---------------------------------------------------------------- scripts

struct L {
    int32_t Code;
    // The defaults let a script line be written as short as {ecEndOfScript}, which means indent 0
    // and no parameters.
    int32_t Indent = 0;
    std::vector<int32_t> Params = {};
};

// Turns the brace lists of the tests into a real script list. It adds no end line by itself, so a
// script that should end must list ecEndOfScript as its last line.
TZavEventScriptList Script(std::initializer_list<L> lines) {
    TZavEventScriptList script;
    for (const L& l : lines) {
        TZavEventScriptLine line;
        line.Code = l.Code;
        line.Indent = l.Indent;
        // The count comes from the list itself, so the loop below fills exactly the slots asked
        // for: {kMark, 0, {1}} gives one parameter with index 0.
        line.SetParamCount(static_cast<int32_t>(l.Params.size()));
        for (size_t i = 0; i < l.Params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), l.Params[i]);
        script.Add(line);
    }
    return script;
}

// Commands the tests add to the real table, at codes no family uses.
constexpr int32_t kMark = 90001;  // logs "mark p0"
constexpr int32_t kWait = 90002;  // waits p0 tenths
constexpr int32_t kCall = 90003;  // calls CalledScript
constexpr int32_t kOpen = 90004;  // opens a block: its byte := p0, skips its first part unless 0
constexpr int32_t kScene = 90005; // SceneRequest := p0
constexpr int32_t kNothing = 99;  // a code without a handler

// kCall reads this global when the command runs, not when the calling script is built. A test may
// therefore replace it after StartScript, as long as it does so before the frame that makes the
// call.
TZavEventScriptList CalledScript = Script({{ecEndOfScript}});

// Starts from a copy of the real table, so the built-in flow commands behave as in the game and
// just the test codes are added. The static is built on first use and lives until the program
// ends, which outlasts the interpreters constructed from it.
const TZavgCommandTable& TestCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands = EventCommandTable();
        commands.Set(kMark, [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine& l) {
            Log.push_back("mark " + std::to_string(l.Param(0)));
        });
        commands.Set(kWait, [](TZavgBaseScripter& s, TZavgScriptData&,
                               const TZavEventScriptLine& l) { s.WaitTenths(l.Param(0)); });
        commands.Set(kCall, [](TZavgBaseScripter& s, TZavgScriptData&, const TZavEventScriptLine&) {
            // The new frame gets its script at once, because a frame without lines has nothing to
            // read at its first step.
            s.PushCalledFrame().Script.Assign(CalledScript);
        });
        // Stands in for any command that opens a block and stores a result. With p0 = 0 the byte
        // is 0 and the next line runs. With p0 = 1 the byte is 1 and the skip moves to the next
        // line of the same indent, which in Branch(1) is the ecElse line.
        commands.Set(kOpen,
                     [](TZavgBaseScripter&, TZavgScriptData& f, const TZavEventScriptLine& l) {
                         f.SetBranchResult(l.Indent, static_cast<uint8_t>(l.Param(0)));
                         if (l.Param(0) != 0) TZavgBaseScripter::SkipToSameIndent(f, l);
                     });
        commands.Set(kScene,
                     [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine& l) {
                         // A nonzero request is what makes the run loops stop after the current
                         // command.
                         ZavgSystem->SceneRequest = static_cast<uint8_t>(l.Param(0));
                     });
        return commands;
    }();
    return table;
}

// ---------------------------------------------------------------- fakes

// Asking a fake for a character: the link was asked, there is nothing to give.
struct CharacterAsked {};

// A message window and scene reduced to fields. Tests set the fields to put the window in a given
// state, and the calls that would change what the player sees are written to the log instead.
class FakeScene : public testing_support::SceneLinkDouble {
public:
    bool TestPlay() const override { return testPlay; }
    bool IsShown() const override { return shown; }
    int32_t Closing() const override { return closing; }
    bool WindowWasOpen() const override { return wasOpen; }
    void BeginMessage() override {
        Log.push_back("begin");
        // A new page starts empty. LineCount reports this counter back to the interpreter, so
        // without the reset the second page would seem to begin with the lines of the first.
        lines = 0;
    }
    int32_t LineCount() const override { return lines; }
    void AddLine(const std::string& text) override {
        Log.push_back("line " + text);
        ++lines;
    }
    void Close() override { Log.push_back("close"); }
    bool InnPending() const override { return innPending; }
    void SetInnPending(bool pending) override { innPending = pending; }
    int32_t InnPrice() const override { return innPrice; }
    TZavgBranchByte ChoiceResultTarget() const override { return choice; }
    TZavgBranchByte BattleBranchPointer() const override { return battle; }
    int32_t PoolCount() const override { return static_cast<int32_t>(pool.size()); }
    // Taking from an empty deque is undefined, so the caller must have seen a PoolCount above zero
    // first.
    std::string PoolTake() override {
        std::string line = pool.front();
        pool.pop_front();
        return line;
    }
    void Inn() override { Log.push_back("inn"); }

    bool testPlay = false;
    bool shown = false;
    int32_t closing = 0;
    bool wasOpen = false;
    int32_t lines = 0;
    bool innPending = false;
    int32_t innPrice = 0;
    // Both handles start out attached to no frame and then read as nullopt. A test that needs a
    // result must assign a handle taken from a live frame.
    TZavgBranchByte choice;
    TZavgBranchByte battle;
    std::deque<std::string> pool;
};

// The run-time side of a map event: its start request, its running flag and whether it is still
// active. The script itself lives in FakeWorld's map file under the same id.
class FakeEvent : public TZavgScriptEvent {
public:
    explicit FakeEvent(int32_t id) : id_(id) {}
    int32_t Id() const override { return id_; }
    bool Active() const override { return active; }
    bool StartRequested() const override { return startRequested; }
    void SetStartRequested(bool requested) override { startRequested = requested; }
    bool ActionKeyStart() const override { return actionKey; }
    void SetScriptRunning(bool running) override { scriptRunning = running; }
    int32_t PageId() const override { return pageId; }
    void UpdateFacing() override { Log.push_back("facing " + std::to_string(id_)); }
    // The method must return a reference and there is no character to refer to, so it logs who was
    // asked and leaves by an exception. Tests of the lookup expect that exception and then read
    // the log.
    TZavgCharacter& Character() override {
        Log.push_back("event " + std::to_string(id_));
        throw CharacterAsked{};
    }

    bool active = true;
    bool startRequested = false;
    bool actionKey = false;
    bool scriptRunning = false;
    // Matches the page that AddEvent fills, so the interpreter finds the event's script in the map
    // file. A different number here would point at a page without that script.
    int32_t pageId = 1;

private:
    int32_t id_;
};

// The map as the interpreters see it, held in plain fields. The sizes of routes, events and
// readyTimes serve as the counts of characters, events and common events, so a test sets up a
// count just by filling a list.
class FakeWorld : public TZavgWorldLink {
public:
    int32_t CharacterCount() const override { return static_cast<int32_t>(routes.size()); }
    bool ForcedRouteRunning(int32_t index) const override { return routes[index]; }
    void CancelPartyMoveRoute() override { Log.push_back("cancel route"); }
    TZavgCharacter& Party() override {
        Log.push_back("party");
        throw CharacterAsked{};
    }
    TZavgCharacter& Vehicle(int32_t kind) override {
        Log.push_back("vehicle " + std::to_string(kind));
        throw CharacterAsked{};
    }
    int32_t EventCount() const override { return static_cast<int32_t>(events.size()); }
    TZavgScriptEvent& EventAt(int32_t index) override { return events.at(index); }
    // Known ids are answered from the list. An unknown id goes on to the base class's lookup, so
    // the handling of a missing event is the real one and not invented by the fake.
    TZavgScriptEvent& EventById(int32_t id) override {
        for (FakeEvent& event : events)
            if (event.Id() == id) return event;
        return TZavgWorldLink::EventById(id);
    }
    void RefreshPages() override { Log.push_back("refresh"); }
    const TZavEvent& MapFileEvents() const override { return mapFile; }
    int32_t MapSaveCount() const override { return saveCount; }
    int32_t MapStamp() const override { return mapStamp; }
    bool PartyBoarding() const override { return boarding; }
    bool PartyLeaving() const override { return leaving; }
    int32_t AirshipAscentCounter() const override { return ascent; }
    int32_t AirshipDescentCounter() const override { return descent; }
    void RemoveGold(int32_t amount) override { Log.push_back("gold " + std::to_string(amount)); }
    int32_t CommonEventCount() const override { return static_cast<int32_t>(readyTimes.size()); }
    // Ready as many times as asked for.
    bool AutoStartReady(int32_t index) const override {
        if (readyTimes[index] == 0) return false;
        --readyTimes[index];
        return true;
    }

    // A map event of the map file, with one page, and its run-time state.
    FakeEvent& AddEvent(int32_t id, const TZavEventScriptList& script) {
        // The script goes into page 1 of the map file and the state into the event list, both
        // under the same id. Ids should differ within a test, since EventById returns the first
        // match.
        mapFile.GetOrCreate(id).Pages.ById(1).SetScript(script);
        return events.emplace_back(id);
    }

    std::vector<bool> routes;
    // A deque, because tests keep the references AddEvent returns while adding more events. Adding
    // at the end of a deque leaves references to older elements valid, which a vector would not
    // promise.
    std::deque<FakeEvent> events;
    TZavEvent mapFile;
    int32_t saveCount = 0;
    int32_t mapStamp = 0;
    bool boarding = false;
    bool leaving = false;
    int32_t ascent = 0;
    int32_t descent = 0;
    // Mutable because AutoStartReady is const in the interface yet has to count down.
    mutable std::vector<int> readyTimes;
};

// The interpreters on a fake world and a fake message window, with the real
// system state and input on the headless back end.
class Interpreter : public ::testing::Test {
protected:
    // Log, CalledScript and the common events are global and would carry over from the test
    // before, so they are reset here. The links are set last, and they point at members that live
    // as long as the fixture.
    Interpreter() {
        Log.clear();
        CalledScript = Script({{ecEndOfScript}});
        commonEvents.Clear();
        SetSceneLink(&scene);
        SetWorldLink(&world);
    }
    // The body of a destructor runs before the members are destroyed, so both links are cleared
    // while scene and world still exist. Nothing can reach a dead fake through them afterwards.
    ~Interpreter() override {
        SetWorldLink(nullptr);
        SetSceneLink(nullptr);
    }

    // Steps until the script waits or ends, at most `steps`.
    static void Steps(TZavgBaseScripter& scripter, int steps) {
        // The limit matters for scripts that loop for ever. IsRunning is checked before each step
        // because stepping needs a frame on the stack.
        for (int i = 0; i < steps && scripter.IsRunning(); ++i)
            if (!scripter.ExecuteCommand()) return;
    }

    // The script and its ready count are appended together, so index i means the same common event
    // in both lists.
    void AddCommonEvent(const TZavEventScriptList& script, int readyTimes) {
        commonEvents.Append().SetScript(script);
        world.readyTimes.push_back(readyTimes);
    }

    // Members are constructed in the order written. The references below are bound from global
    // pointers, so session and objects have to stay above them, and the interpreters come after
    // everything they may use.
    HeadlessSession session;
    TZavgGameObjects objects;
    TMultiInput& input = *MultiInput;
    TZavgSystem& system = *ZavgSystem;
    TZavCommonEvent& commonEvents = *DbCommonEvent;
    FakeScene scene;
    FakeWorld world;
    TZavgScripter main{TestCommands()};
    TZavgRegularScripter parallel{TestCommands()};
    TZavgBattleScripter battle{TestCommands()};
};

using Marks = std::vector<std::string>;

// ---------------------------------------------------------------- frames and the stack

TEST_F(Interpreter, SavesTwoFramesWithTheirScriptsBranchBytesAndTheWaits) {
    main.StartScript(3, Script({{ecLabel, 0, {1}}, {ecEndOfScript}}));
    // This reference is still read after a second frame is pushed, so the test also relies on
    // older frames keeping their place in memory when the stack grows.
    TZavgScriptData& bottom = main.TopFrame();
    bottom.InstructionPointer = 1;
    bottom.StartedByActionKey = 1;
    // Writing index 1 makes the frame hold two bytes, 0 and 1. They appear below as count 2 in
    // chunk 21 and as 00 01 in chunk 22.
    bottom.SetBranchResult(1, 1);
    main.PushFrame().Script.Assign(Script({{ecEndOfScript}}));
    main.WaitingForMessage = 1;
    main.WaitingForKey = 1;
    // Too large for one byte on purpose. 300 is 0x12C, so the save keeps 0x2C, which is 44, and
    // the loaded interpreter differs from the one that was saved.
    main.KeyVariable = 300;
    main.AcceptDecision = 1;
    main.WaitCounter = 6;

    // The same lines as the bottom frame's script in stored form. The two hex blocks hold 4 bytes
    // each and the size expected in chunk 1 is 10, so the compact label code takes up 2.
    const Bytes labelScript = CompactInt(ecLabel) + Hex("00 00 01 01") + Hex("00 00 00 00");
    const Bytes stored = Saved(main);
    // The second frame shows which fields are left out at their defaults: it has no pointer, event
    // id, key flag or branch count, yet chunk 22 is written even though it is empty.
    EXPECT_BYTES(
        stored,
        ChunkList()
            .List(1, CatalogList()
                         .Item(1, ChunkList()
                                      .Int(1, 10)
                                      .Raw(2, labelScript)
                                      .Int(11, 1)
                                      .Int(12, 3)
                                      .Byte(13, 1)
                                      .Int(21, 2)
                                      .Raw(22, Hex("00 01")))
                         .Item(2, ChunkList().Int(1, 4).Raw(2, Hex("00 00 00 00")).Raw(22, {})))
            .Byte(4, 1)
            .Byte(21, 1)
            .Byte(22, 0x2C) // the low byte of 300
            .Byte(24, 1)
            .Int(31, 6));

    // Built without the test commands, which is enough because this interpreter is loaded and
    // saved but never stepped.
    TZavgScripter loaded;
    Load(loaded, stored);
    ASSERT_EQ(loaded.CallStack.Count(), 2);
    const TZavgScriptData& frame = loaded.CallStack.ByIndex(0);
    EXPECT_EQ(frame.Script, bottom.Script);
    EXPECT_EQ(frame.InstructionPointer, 1);
    EXPECT_EQ(frame.EventId, 3);
    EXPECT_EQ(frame.StartedByActionKey, 1);
    EXPECT_EQ(frame.BranchResult(1), 1);
    EXPECT_EQ(loaded.TopFrame().Script, Script({{ecEndOfScript}}));
    EXPECT_EQ(loaded.KeyVariable, 44); // the key wait resumes into variable 44
    EXPECT_EQ(loaded.WaitCounter, 6);
    // Saving the loaded state gives the same bytes again: 44 is stored as 0x2C, just as 300 was.
    EXPECT_BYTES(Saved(loaded), stored);
}

TEST_F(Interpreter, AKeyVariableWhoseLowByteIsZeroIsLeftOutAndReadsBackAsZero) {
    main.KeyVariable = 256;
    // 256 is 0x100, so its low byte is 0, the default, and the chunk is dropped. What remains is
    // the stack's chunk, which is written even when the stack is empty.
    EXPECT_BYTES(Saved(main), ChunkList().List(1, CatalogList()));
    Load(main, Saved(main));
    EXPECT_EQ(main.KeyVariable, 0);
}

TEST_F(Interpreter, ASavedStackIsKeptOnlyWhileTheMapFileIsTheOneItWasSavedWith) {
    main.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    main.WaitCounter = 5;
    const Bytes stored = Saved(main);

    // The stack is accepted when the map file's save count equals the stamp kept with the game.
    // Here 8 against 7 refuses it, and 7 against 7 further down accepts the same bytes.
    world.mapStamp = 7;
    world.saveCount = 8; // saved again in the editor since
    TZavgScripter edited;
    // Set beforehand to show that a refused load still clears old state. Otherwise the interpreter
    // would go on waiting for a key with no script to return to.
    edited.WaitingForKey = 1;
    TByteReader reader(stored);
    edited.LoadFromStream(reader);
    EXPECT_FALSE(edited.IsRunning());
    EXPECT_EQ(edited.WaitCounter, 0);
    EXPECT_EQ(edited.WaitingForKey, 0);
    EXPECT_EQ(reader.Remaining(), stored.size()); // the caller skips the chunk

    world.saveCount = 7;
    TZavgScripter same;
    Load(same, stored);
    EXPECT_TRUE(same.IsRunning());
    EXPECT_EQ(same.WaitCounter, 5);
}

TEST_F(Interpreter, StoredSizesThatDisagreeWithTheirBlocksAreReadSafelyAndKept) {
    const Bytes stored =
        ChunkList()
            .List(1, CatalogList().Item(1, ChunkList()
                                               .Int(1, 100) // the block holds 4 bytes
                                               .Raw(2, Hex("00 00 00 00"))
                                               .Int(21, 5) // the block holds 2 bytes
                                               .Raw(22, Hex("01 02"))))
            .ToBytes();
    // The blocks decide what is read, not the sizes stored beside them. The script comes from its
    // 4 bytes despite the claimed 100. Branch index 1 reads 2 from the block, while index 3 lies
    // within the claimed count of 5 but past the block, and reads 0.
    Load(main, stored);
    TZavgScriptData& frame = main.TopFrame();
    EXPECT_EQ(frame.Script, Script({{ecEndOfScript}}));
    EXPECT_EQ(frame.BranchResult(1), 2);
    EXPECT_EQ(frame.BranchResult(3), 0);
    EXPECT_EQ(frame.BranchResult(-1), 0);
    // The two sizes are treated differently on saving: the script size is worked out anew as 4,
    // while the branch count keeps its stored 5.
    EXPECT_BYTES(Saved(main),
                 ChunkList().List(1, CatalogList().Item(1, ChunkList()
                                                               .Int(1, 4)
                                                               .Raw(2, Hex("00 00 00 00"))
                                                               .Int(21, 5)
                                                               .Raw(22, Hex("01 02")))));
}

TEST_F(Interpreter, AStoredStackWithGapsInItsIdsStillPushesAndEndsAtTheTop) {
    const ChunkList end = ChunkList().Int(1, 4).Raw(2, Hex("00 00 00 00"));
    Load(main, ChunkList().List(1, CatalogList().Item(1, end).Item(5, end)));
    // The new id is one above the highest, not one above the count: ids 1 and 5 give 6, where
    // counting frames would give 3. Two ends then remove 6 and 5 and leave frame 1 on top.
    EXPECT_EQ(main.PushFrame().Id, 6);
    main.EndFrame();
    main.EndFrame();
    ASSERT_EQ(main.CallStack.Count(), 1);
    EXPECT_EQ(main.TopFrame().Id, 1);
}

TEST_F(Interpreter, ALineCutShortInASavedFrameIsAReadError) {
    // The block stops in the middle of a line. Unlike a wrong size beside a whole block, this
    // cannot be read as a shorter script, so the error must reach the caller.
    const Bytes stored =
        ChunkList().List(1, CatalogList().Item(1, ChunkList().Int(1, 3).Raw(2, Hex("00 00 05"))));
    TByteReader reader(stored);
    EXPECT_THROW(main.LoadFromStream(reader), EReadError);
}

TEST_F(Interpreter, MissingFramesRaiseInvalidEvent) {
    // The inner catch checks the text, and the rethrow lets EXPECT_THROW check the type. Without
    // the rethrow the outer check would report that nothing was thrown.
    EXPECT_THROW(
        {
            try {
                main.TopFrame();
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "Invalid Event!");
                throw;
            }
        },
        Exception);
    main.StartScript(0, Script({{ecEndOfScript}}));
    EXPECT_THROW(main.CallStack.ByIndex(1), Exception);
    EXPECT_THROW(main.CallStack.ByIndex(-1), Exception);
}

TEST_F(Interpreter, The1001stFrameCanBeCalledAndTheNextCallIsRefused) {
    main.StartScript(0, Script({{ecEndOfScript}}));
    // The first frame comes from StartScript and does not count as a call, so the loop makes
    // MaxCallDepth = 1000 calls and ends with 1001 frames.
    while (main.CallStack.Count() < TZavgBaseScripter::MaxCallDepth + 1)
        main.PushCalledFrame();
    EXPECT_EQ(main.CallStack.Count(), 1001);
    EXPECT_EQ(main.TopFrame().Id, 1001);
    try {
        main.PushCalledFrame();
        FAIL() << "a 1002nd frame was pushed";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Event Call Limit Crossover");
    }
    // The limit is checked before anything is pushed, so a refused call leaves the stack as it
    // was.
    EXPECT_EQ(main.CallStack.Count(), 1001);
}

TEST_F(Interpreter, ABranchHandleDiesWithItsFrame) {
    main.StartScript(0, Script({{ecEndOfScript}}));
    // Asking for the byte at index 2 makes room for it, so the frame then holds the three bytes 0
    // to 2. The handle can outlive the frame: scene code may keep it and write a result later,
    // when the frame may already have ended.
    const TZavgBranchByte handle = main.TopFrame().BranchByte(2);
    EXPECT_EQ(main.TopFrame().BranchCount, 3);
    handle.Write(7);
    EXPECT_EQ(main.TopFrame().BranchResult(2), 7);
    EXPECT_EQ(handle.Read(), 7);

    main.EndFrame();
    EXPECT_EQ(handle.Read(), std::nullopt);
    handle.Write(1); // dropped
    EXPECT_EQ(TZavgBranchByte().Read(), std::nullopt);
}

TEST_F(Interpreter, BlocksDeeperThanTheDeepestHaveNoBranchByte) {
    main.StartScript(0, Script({{ecEndOfScript}}));
    TZavgScriptData& frame = main.TopFrame();
    const int32_t deepest = TZavgScriptData::kMaxBranchResults - 1;
    frame.SetBranchResult(deepest, 5);
    EXPECT_EQ(frame.BranchResult(deepest), 5);
    // One index just past the limit, and the largest int, where working out indent + 1 in 32 bits
    // would overflow. Writes to both are dropped, and reads give 0 or an empty handle.
    for (const int32_t indent : {deepest + 1, INT32_MAX}) {
        frame.SetBranchResult(indent, 9);
        EXPECT_EQ(frame.BranchResult(indent), 0);
        EXPECT_EQ(frame.BranchByte(indent).Read(), std::nullopt);
    }
    // The size is passed as 64 bits, so a request of INT32_MAX + 1 arrives as a large number and
    // is cut down to the limit instead of wrapping round to a negative one.
    frame.EnsureBranchResults(int64_t{INT32_MAX} + 1);
    EXPECT_EQ(frame.BranchCount, TZavgScriptData::kMaxBranchResults);
    EXPECT_EQ(frame.BranchResults().size(), size_t{TZavgScriptData::kMaxBranchResults});
}

TEST_F(Interpreter, StartScriptResetsAndRunsACopy) {
    main.StartScript(0, Script({{kMark, 0, {1}}}));
    // A second frame, a wait and the escape flag are left over on purpose. The next StartScript
    // has to drop all three, or the new script would begin inside the old one's state.
    main.PushFrame();
    main.WaitCounter = 3;
    main.EndOnEscape = 1;
    const TZavEventScriptList script = Script({{kMark, 0, {2}}, {ecEndOfScript}});
    main.StartScript(9, script);
    ASSERT_EQ(main.CallStack.Count(), 1);
    EXPECT_EQ(main.TopFrame().EventId, 9);
    EXPECT_EQ(main.TopFrame().Script, script);
    EXPECT_EQ(main.WaitCounter, 0);
    EXPECT_EQ(main.EndOnEscape, 0);
}

// ---------------------------------------------------------------- one step

struct GateCase {
    int32_t Code;
    bool Shown;
    int32_t Closing;
    bool WasOpen;
    // True when the step is expected to run the line. A held line returns false and leaves the
    // pointer at 0, so the same line is tried again at the next step.
    bool Runs;
};

class Gates : public Interpreter, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, AGatedLineWaitsWithoutMoving) {
    const GateCase& c = GetParam();
    scene.shown = c.Shown;
    scene.closing = c.Closing;
    scene.wasOpen = c.WasOpen;
    // A battle takes the encounters' backdrop, not the ground's under a party this world lacks.
    system.EncounterBackdrop = "Cave";
    main.StartScript(0, Script({{c.Code}, {ecEndOfScript}}));
    EXPECT_EQ(main.ExecuteCommand(), c.Runs);
    EXPECT_EQ(main.TopFrame().InstructionPointer, c.Runs ? 1 : 0);
}

// Two kinds of gate are covered. Lines that use the message window pass when it is hidden, or in
// the frame it began to close after being open: ecInputNumber passes with Closing 1 and WasOpen
// true. Lines such as ecBattle wait for as long as the window is shown, so the same state holds
// them. ecInn, ecMessageLine and ecWait have no gate and run beneath an open window.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, Gates,
    ::testing::Values(GateCase{ecShowMessage, false, 0, false, true},
                      GateCase{ecShowMessage, true, 0, true, false},
                      // the frame in which the window began to close and was open
                      GateCase{ecInputNumber, true, 1, true, true},
                      GateCase{ecShowChoices, true, 3, false, false},
                      GateCase{ecBattle, true, 1, true, false}, // also while closing
                      GateCase{ecBattle, false, 0, false, true},
                      GateCase{ecReturnToTitle, true, 0, false, false},
                      GateCase{ecTeleportByVariables, true, 0, false, false},
                      GateCase{ecInn, true, 0, false, true}, // no gate
                      GateCase{ecMessageLine, true, 0, false, true},
                      GateCase{ecWait, true, 0, false, true}));

TEST_F(Interpreter, EveryWindowGatedLineWaitsWhileTheWindowIsShownEvenInTheFrameItBeganToClose) {
    scene.shown = true;
    // With the next line this is the state that lets ecInputNumber through in the table above, so
    // a code put under the wrong kind of gate fails here.
    scene.closing = 1;
    scene.wasOpen = true;
    for (const int32_t code :
         {ecBattle, ecShop, ecNameInput, ecTeleport, ecTeleportByVariables, ecEraseScreen,
          ecShowScreen, ecShowPicture, ecMovePicture, ecErasePicture, ecPlayMovie,
          ecOpenSaveScreen, ecOpenMenu, ecGameOver, ecReturnToTitle}) {
        // A fresh start for each code also removes the frame in which the previous code is still
        // waiting.
        main.StartScript(0, Script({{code}, {ecEndOfScript}}));
        EXPECT_FALSE(main.ExecuteCommand()) << code;
        EXPECT_EQ(main.TopFrame().InstructionPointer, 0) << code;
    }
}

TEST_F(Interpreter, TheEscapeRuleEndsTheFrameOnlyWhenTheBattleWroteEscape) {
    const TZavEventScriptList script = Script({{kMark, 0, {1}}, {ecEndOfScript}});
    for (uint8_t result : {0, 1, 2}) {
        Log.clear();
        main.StartScript(0, script);
        main.PushFrame().Script.Assign(script);
        // The handle belongs to the bottom frame while the rule ends the top one, so the result
        // can still be read after the frame has gone.
        scene.battle = main.CallStack.ByIndex(0).BranchByte(0);
        scene.battle.Write(result);
        main.EndOnEscape = 1;
        // Result 1 is escape: the step ends the top frame, returns false and runs no line. With 0
        // or 2 the flag is just cleared and the mark runs in the same step.
        EXPECT_EQ(main.ExecuteCommand(), result != 1) << int{result};
        EXPECT_EQ(main.EndOnEscape, 0);
        EXPECT_EQ(main.CallStack.Count(), result == 1 ? 1 : 2);
        EXPECT_EQ(Log, result == 1 ? Marks{} : Marks{"mark 1"});
    }
    // A result byte whose frame has gone is no escape.
    main.StartScript(0, script);
    // StartScript has replaced the stack, so the handle left from the loop reads as nullopt. That
    // must count as no escape, and the line runs.
    main.EndOnEscape = 1;
    EXPECT_TRUE(main.ExecuteCommand());
}

TEST_F(Interpreter, TheInnStepWaitsForTheWindowThenChargesAndRestsOnStay) {
    for (uint8_t choice : {0, 1}) {
        Log.clear();
        main.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
        scene.choice = main.TopFrame().BranchByte(0);
        // Choice 0 means stay and 1 means leave. Both clear the pending step, but staying alone
        // takes the 30 gold and rests.
        scene.choice.Write(choice);
        scene.innPending = true;
        scene.innPrice = 30;
        scene.shown = true;
        // While the window is shown nothing is charged and the step stays pending. After it has
        // gone, one call settles the inn and also runs the next line, so the mark stands last in
        // the same log.
        EXPECT_FALSE(main.ExecuteCommand());
        EXPECT_TRUE(scene.innPending);
        scene.shown = false;
        EXPECT_TRUE(main.ExecuteCommand());
        EXPECT_FALSE(scene.innPending);
        EXPECT_EQ(Log, choice == 0 ? Marks({"gold 30", "inn", "mark 1"}) : Marks{"mark 1"});
    }
}

TEST_F(Interpreter, TheMoveWaitHoldsWhileAnyForcedRouteRuns) {
    main.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    main.WaitingForMoves = 1;
    // One running route among three is enough to hold the script. The flag is cleared in the same
    // step that finds them all finished, and that step goes on to the mark.
    world.routes = {false, true, false};
    EXPECT_FALSE(main.ExecuteCommand());
    EXPECT_EQ(main.WaitingForMoves, 1);
    world.routes = {false, false, false};
    EXPECT_TRUE(main.ExecuteCommand());
    EXPECT_EQ(main.WaitingForMoves, 0);
    EXPECT_EQ(Log, Marks{"mark 1"});
}

TEST_F(Interpreter, TheKeyWaitWritesZeroEveryWaitingFrameUntilAnAcceptedKey) {
    main.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    main.WaitingForKey = 1;
    main.KeyVariable = 5;
    main.AcceptDecision = 1;

    system.SetVariable(5, 9);
    scene.shown = true;
    EXPECT_FALSE(main.ExecuteCommand()); // not while a message shows
    // The variable still holds its 9, so a wait held up by a message does not touch it. Zeros are
    // written only once the window is out of the way.
    EXPECT_EQ(system.GetVariable(5), 9);

    scene.shown = false;
    for (int frame = 0; frame < 2; ++frame) {
        // Set back to 9 in each pass, so the 0 checked below has to be written anew each time and
        // cannot be left from the pass before.
        system.SetVariable(5, 9);
        input.Pressed = ibCancel; // not accepted
        EXPECT_FALSE(main.ExecuteCommand());
        EXPECT_EQ(system.GetVariable(5), 0);
    }
    input.Pressed = ibDecision;
    EXPECT_TRUE(main.ExecuteCommand());
    EXPECT_EQ(system.GetVariable(5), kcDecision);
    EXPECT_EQ(main.WaitingForKey, 0);
    // Each write to the variable refreshes the pages: two waiting frames write 0, then the
    // accepted key writes its code, which makes three. The mark follows in the same step as the
    // key.
    EXPECT_EQ(Log, Marks({"refresh", "refresh", "refresh", "mark 1"}));
}

struct KeyCase {
    // Selects which button set the case fills and which one ReadKeyCode looks at, newly pressed or
    // held.
    bool PressedNow;
    uint16_t Buttons;
    int Direction;
    bool Directions, Decision, Cancel;
    int32_t Code;
};

class KeyCodes : public Interpreter, public ::testing::WithParamInterface<KeyCase> {};

// An accepted cancel wins over an accepted decision, and both win over directions. Up, decision
// and cancel together give kcCancel if all are accepted. Decision and cancel with cancel not
// accepted give kcDecision, so a key that is not accepted never hides one that is.
TEST_P(KeyCodes, ReadKeyCodeTakesCancelBeforeDecisionBeforeDirections) {
    const KeyCase& c = GetParam();
    (c.PressedNow ? input.Pressed : input.Held) = c.Buttons;
    input.Direction = c.Direction;
    main.AcceptDirections = c.Directions;
    main.AcceptDecision = c.Decision;
    main.AcceptCancel = c.Cancel;
    EXPECT_EQ(main.ReadKeyCode(c.PressedNow), c.Code);
}

constexpr uint16_t kAllFour = ibDown | ibLeft | ibRight | ibUp;

// Pressed directions are picked from the buttons in the order up, right, left, down, so all four
// at once read as up. Held directions come from input.Direction instead, where 8 is up, 6 right, 4
// left and 2 down.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, KeyCodes,
    ::testing::Values(KeyCase{true, kAllFour, 0, true, false, false, kcUp},
                      KeyCase{true, ibDown | ibLeft | ibRight, 0, true, false, false, kcRight},
                      KeyCase{true, ibDown | ibLeft, 0, true, false, false, kcLeft},
                      KeyCase{true, ibDown, 0, true, false, false, kcDown},
                      KeyCase{true, kAllFour, 0, false, false, false, kcNone},
                      KeyCase{true, ibUp | ibDecision, 0, true, true, false, kcDecision},
                      KeyCase{true, ibUp | ibDecision | ibCancel, 0, true, true, true, kcCancel},
                      KeyCase{true, ibDecision | ibCancel, 0, false, true, false, kcDecision},
                      // the held set: the four-way direction halved
                      KeyCase{false, 0, 8, true, false, false, kcUp},
                      KeyCase{false, 0, 6, true, false, false, kcRight},
                      KeyCase{false, 0, 4, true, false, false, kcLeft},
                      KeyCase{false, 0, 2, true, false, false, kcDown},
                      KeyCase{false, 0, 8, false, false, false, kcNone},
                      KeyCase{false, ibDecision | ibCancel, 2, true, true, false, kcDecision},
                      KeyCase{false, ibDecision | ibCancel, 2, true, true, true, kcCancel}));

TEST_F(Interpreter, ReadingPastTheEndOfAScriptIsTheListIndexError) {
    // The script has no end line on purpose. The first step passes its single line and moves the
    // pointer to 1, which is no longer a valid index, so the second step throws.
    main.StartScript(0, Script({{kNothing}}));
    EXPECT_TRUE(main.ExecuteCommand());
    EXPECT_THROW(main.ExecuteCommand(), Exception);
}

TEST_F(Interpreter, FindCharacterAsksForTheTargetsCharacter) {
    world.AddEvent(7, Script({{ecEndOfScript}}));
    world.AddEvent(42, Script({{ecEndOfScript}}));
    main.StartScript(7, Script({{ecEndOfScript}}));
    // 10001 is the party, and 10002 to 10004 are vehicles 1 to 3, the target less 10001. 10005
    // means the event of the frame passed in, here 7. Other numbers are taken as event ids, here
    // 42.
    for (int32_t target : {10001, 10002, 10003, 10004, 10005, 42})
        EXPECT_THROW(main.FindCharacter(main.TopFrame(), target), CharacterAsked);
    EXPECT_EQ(Log, Marks({"party", "vehicle 1", "vehicle 2", "vehicle 3", "event 7", "event 42"}));

    main.TopFrame().EventId = 0; // this event, in a frame without one
    // Both ways of naming an event that is not there end in the same error: "this event" when the
    // frame's id is 0, and id 5, which was never added.
    for (int32_t target : {10005, 5})
        EXPECT_THROW(
            {
                try {
                    main.FindCharacter(main.TopFrame(), target);
                } catch (const Exception& e) {
                    EXPECT_STREQ(e.what(), "Invalid Event!");
                    throw;
                }
            },
            Exception);
}

// ---------------------------------------------------------------- blocks, labels and loops

struct FlowCase {
    const char* Name;
    TZavEventScriptList Script;
    // 100 is more than enough for scripts that end. Endless loops need an exact number: six steps
    // of the first loop are loop, mark, end, mark, end, mark. That gives three marks, because a
    // loop's end goes on at the line after its ecLoop and does not run the ecLoop again.
    int Steps;
    Marks Expected;
    bool Ends; // the frame has ended
};

class Flow : public Interpreter, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(Flow, RunsTheLinesTheRulesChoose) {
    const FlowCase& c = GetParam();
    main.StartScript(0, c.Script);
    Steps(main, c.Steps);
    EXPECT_EQ(Log, c.Expected);
    EXPECT_EQ(main.IsRunning(), !c.Ends);
}

// A conditional block as stored: its opening line, the true part, the else
// line, the false part and the block's end line (a code without a handler).
TZavEventScriptList Branch(int32_t outcome) {
    // With outcome 0 the opener runs on into mark 1, and ecElse then finds a 0 and skips the false
    // part. With outcome 1 the opener skips to ecElse, which lets mark 2 run. Both ways meet at
    // mark 3.
    return Script({{kOpen, 0, {outcome}},
                   {kMark, 1, {1}},
                   {kNothing, 1},
                   {ecElse, 0},
                   {kMark, 1, {2}},
                   {kNothing, 1},
                   {kNothing, 0}, // the block's end
                   {kMark, 0, {3}},
                   {ecEndOfScript}});
}

// A choice of four with a cancel case, then a nested branch inside case 1.
TZavEventScriptList Choices(int32_t chosen) {
    // Choices(1) stores 1 for indent 0 and skips to the case lines, where case 1 matches. The
    // inner opener stores its own 1 for indent 1, so mark 12 runs and the outer result is
    // untouched. Case 4 then compares with the outer 1 and is skipped. Case 2 has no line at all,
    // so Choices(2) falls through to mark 99.
    return Script({{kOpen, 0, {chosen}},
                   {ecChoiceCase, 0, {0}},
                   {kMark, 1, {10}},
                   {ecChoiceCase, 0, {1}},
                   {kOpen, 1, {1}},
                   {kMark, 2, {11}},
                   {ecElse, 1},
                   {kMark, 2, {12}},
                   {kNothing, 1},
                   {ecChoiceCase, 0, {4}},
                   {kMark, 1, {14}},
                   {kNothing, 0},
                   {kMark, 0, {99}},
                   {ecEndOfScript}});
}

// Case lines, the body of the k-th marking k, after a block that stored `result`.
TZavEventScriptList Cases(std::initializer_list<int32_t> cases, int32_t result) {
    TZavEventScriptList script = Script({{kOpen, 0, {result}}});
    int32_t k = 0;
    for (int32_t code : cases) {
        // Each line is built as a script of its own and taken out again, which reuses the one
        // builder for code, indent and parameters.
        script.Add(Script({{code, 0}}).Line(0));
        script.Add(Script({{kMark, 1, {k++}}}).Line(0));
    }
    script.Add(Script({{kNothing, 0}}).Line(0));
    script.Add(Script({{ecEndOfScript}}).Line(0));
    return script;
}

// Some rows fix surprising rules. A jump takes the first matching label whatever its indent, so
// label 5 at indent 2 wins. A loop end looks for an ecLoop of its own indent and goes on if there
// is none. A break goes past the next ecLoopEnd below it, even a nested one: its eight steps are
// loop, break, mark 2, end, break, mark 2, end, break, and mark 3 is never reached. A comment and
// its following lines take one step together.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, Flow,
    ::testing::Values(
        FlowCase{"TrueBranch", Branch(0), 100, {"mark 1", "mark 3"}, true},
        FlowCase{"FalseBranch", Branch(1), 100, {"mark 2", "mark 3"}, true},
        FlowCase{"ChoiceZero", Choices(0), 100, {"mark 10", "mark 99"}, true},
        FlowCase{"NestedElseInsideAChoice", Choices(1), 100, {"mark 12", "mark 99"}, true},
        FlowCase{"CancelCase", Choices(4), 100, {"mark 14", "mark 99"}, true},
        FlowCase{"NoCaseMatches", Choices(2), 100, {"mark 99"}, true},
        FlowCase{
            "Defeat", Cases({ecVictoryCase, ecEscapeCase, ecDefeatCase}, 2), 100, {"mark 2"}, true},
        FlowCase{
            "Escape", Cases({ecVictoryCase, ecEscapeCase, ecDefeatCase}, 1), 100, {"mark 1"}, true},
        FlowCase{"Victory",
                 Cases({ecVictoryCase, ecEscapeCase, ecDefeatCase}, 0),
                 100,
                 {"mark 0"},
                 true},
        FlowCase{"NotBought", Cases({ecBoughtCase, ecNotBoughtCase}, 1), 100, {"mark 1"}, true},
        FlowCase{"Bought", Cases({ecBoughtCase, ecNotBoughtCase}, 0), 100, {"mark 0"}, true},
        FlowCase{"Stayed", Cases({ecStayedCase, ecNotStayedCase}, 0), 100, {"mark 0"}, true},
        FlowCase{"NotStayed", Cases({ecStayedCase, ecNotStayedCase}, 1), 100, {"mark 1"}, true},
        FlowCase{"BattleElseWhenFalse", Cases({ecBattleElse}, 1), 100, {"mark 0"}, true},
        FlowCase{"BattleElseWhenTrue", Cases({ecBattleElse}, 0), 100, {}, true},
        FlowCase{"JumpToTheFirstOfTwoLabels",
                 Script({{ecJumpToLabel, 0, {5}},
                         {ecLabel, 0, {4}},
                         {kMark, 0, {1}},
                         {ecLabel, 2, {5}},
                         {kMark, 0, {2}},
                         {ecLabel, 0, {5}},
                         {kMark, 0, {3}},
                         {ecEndOfScript}}),
                 100,
                 {"mark 2", "mark 3"},
                 true},
        FlowCase{"JumpToAMissingLabelGoesOn",
                 Script({{ecJumpToLabel, 0, {8}}, {kMark, 0, {1}}, {ecEndOfScript}}),
                 100,
                 {"mark 1"},
                 true},
        FlowCase{"LoopEndFollowedByALoopGoesBackToItsOwn",
                 Script({{ecLoop, 0},
                         {kMark, 1, {1}},
                         {ecLoopEnd, 0},
                         {ecLoop, 0},
                         {kMark, 1, {2}},
                         {ecLoopEnd, 0},
                         {ecEndOfScript}}),
                 6,
                 {"mark 1", "mark 1", "mark 1"},
                 false},
        FlowCase{"LoopEndWithoutLoopGoesOn",
                 Script({{ecLoop, 1}, {ecLoopEnd, 0}, {kMark, 0, {1}}, {ecEndOfScript}}),
                 100,
                 {"mark 1"},
                 true},
        FlowCase{"BreakResumesAfterTheNestedLoopsEnd",
                 Script({{ecLoop, 0},
                         {ecBreakLoop, 1},
                         {ecLoop, 1},
                         {kMark, 2, {1}},
                         {ecLoopEnd, 1},
                         {kMark, 1, {2}},
                         {ecLoopEnd, 0},
                         {kMark, 0, {3}},
                         {ecEndOfScript}}),
                 8,
                 {"mark 2", "mark 2"},
                 false},
        FlowCase{"BreakWithoutLoopEndEndsTheScript",
                 Script({{kMark, 0, {1}}, {ecBreakLoop}, {kMark, 0, {2}}, {ecEndOfScript}}),
                 100,
                 {"mark 1"},
                 true},
        FlowCase{
            "CommentPassesItsLines",
            Script(
                {{ecComment}, {ecCommentLine}, {ecCommentLine}, {kMark, 0, {1}}, {ecEndOfScript}}),
            2,
            {"mark 1"},
            false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- ending a frame

TEST_F(Interpreter, EndingTheLastFrameOfAnEventTurnsItBackAndClearsTheFace) {
    FakeEvent& event = world.AddEvent(4, Script({{ecEndOfScript}}));
    event.scriptRunning = true;
    main.StartScript(4, Script({{ecEndOfScript}}));
    system.FaceSettings.FileName = "Hero";
    main.WaitingForMessage = 1;
    main.WaitingForMoves = 1;
    main.WaitingForKey = 1;
    main.WaitCounter = 9;
    main.EndOnEscape = 1;

    main.EndFrame();
    EXPECT_FALSE(main.IsRunning());
    // Ending the event's last frame lets it turn back and clears its running flag. Without that
    // the event would stay marked as busy after its script is over.
    EXPECT_EQ(Log, Marks{"facing 4"});
    EXPECT_FALSE(event.scriptRunning);
    EXPECT_EQ(system.FaceSettings.FileName, "");
    EXPECT_EQ(main.WaitingForMessage + main.WaitingForMoves + main.WaitingForKey, 0);
    EXPECT_EQ(main.WaitCounter, 0);
    // The escape flag is the one piece of state here that ending a frame leaves alone. The next
    // step clears it.
    EXPECT_EQ(main.EndOnEscape, 1);
}

TEST_F(Interpreter, AParallelScriptStartsOverAndKeepsItsWaits) {
    parallel.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    parallel.TopFrame().InstructionPointer = 1;
    parallel.WaitingForMoves = 1;
    parallel.EndFrame();
    ASSERT_TRUE(parallel.IsRunning());
    EXPECT_EQ(parallel.TopFrame().InstructionPointer, 0);
    EXPECT_EQ(parallel.WaitingForMoves, 1);

    parallel.PushFrame();
    // With a second frame on the stack the usual ending applies: the called frame is removed and
    // the move wait set above is cleared.
    parallel.EndFrame(); // a called frame ends as usual
    EXPECT_EQ(parallel.CallStack.Count(), 1);
    EXPECT_EQ(parallel.WaitingForMoves, 0);
}

TEST_F(Interpreter, TheBattleInterpreterFlushesTheInputAtTheEndOfAPageAndResetsItsPageFlags) {
    battle.StartScript(0, Script({{ecEndOfScript}}));
    battle.PageRanThisTurn[0] = 1;
    battle.PageRanThisTurn[99] = 1;
    input.Pressed = ibDecision;
    // The page consists of its end line, so one call finishes it. The decision press is thrown
    // away at that point and cannot act on whatever reads the input next, while the page flags
    // last until Reset.
    battle.RunBattle();
    EXPECT_FALSE(battle.IsRunning());
    EXPECT_EQ(input.Pressed, 0);
    EXPECT_EQ(battle.PageRanThisTurn[0], 1);
    battle.Reset();
    // The parentheses keep the macro from splitting its arguments at the comma inside the template
    // brackets.
    EXPECT_EQ(battle.PageRanThisTurn, (std::array<uint8_t, 100>{}));
}

// ---------------------------------------------------------------- the run loops

struct WaitCase {
    int32_t Tenths;
    int FramesLater;
};

class Waits : public Interpreter, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, TheNextCommandRunsMaxOf1And6TimesTheTenthsFramesLater) {
    const WaitCase& c = GetParam();
    const TZavEventScriptList script =
        Script({{kMark, 0, {1}}, {kWait, 0, {c.Tenths}}, {kMark, 0, {2}}, {ecEndOfScript}});
    main.StartScript(0, script);
    parallel.StartScript(0, script);
    std::vector<int> mainFrames, parallelFrames;
    // Twenty frames cover the longest wait in the table, 12 frames. The log is cleared before each
    // run loop so that its content belongs to one interpreter and one frame.
    for (int frame = 0; frame < 20; ++frame) {
        Log.clear();
        main.UpdateMapInterpreter();
        if (Log == Marks{"mark 2"}) mainFrames.push_back(frame);
        Log.clear();
        parallel.RunParallel();
        if (!Log.empty() && Log.front() == "mark 2") parallelFrames.push_back(frame);
    }
    EXPECT_EQ(mainFrames, std::vector<int>{c.FramesLater});
    // Only the first hit is compared, because the parallel script starts over and reaches mark 2
    // again. With 0 tenths it does so in frames 1, 3, 5 and so on, while the main script ends
    // after its single pass.
    EXPECT_EQ(parallelFrames.front(), c.FramesLater);
}

// A wait takes six frames per tenth, so 2 tenths give 12. Zero and -3 tenths still cost one frame,
// so a wait line always hands the frame back.
INSTANTIATE_TEST_SUITE_P(Interpreter, Waits,
                         ::testing::Values(WaitCase{0, 1}, WaitCase{1, 6}, WaitCase{2, 12},
                                           WaitCase{-3, 1}));

TEST_F(Interpreter, AParallelScriptWithoutWaitsRunsOnceAFrame) {
    parallel.StartScript(0, Script({{kMark, 0, {1}}, {kMark, 0, {2}}, {ecEndOfScript}}));
    // Three calls give three full passes. The loop stops when the script reaches its end, although
    // the frame has been rewound and could run on at once.
    for (int frame = 0; frame < 3; ++frame)
        parallel.RunParallel();
    EXPECT_EQ(Log, Marks({"mark 1", "mark 2", "mark 1", "mark 2", "mark 1", "mark 2"}));
    EXPECT_EQ(parallel.TopFrame().InstructionPointer, 0);
}

TEST_F(Interpreter, AParallelScriptStopsWhenItsEventIsErasedOrTheSceneChanges) {
    FakeEvent& event = world.AddEvent(6, Script({{ecEndOfScript}}));
    event.active = false;
    parallel.StartScript(6, Script({{kMark, 0, {1}}, {kMark, 0, {2}}, {ecEndOfScript}}));
    parallel.RunParallel();
    // An erased event still gets one command, because the loop looks at the event after the step
    // and not before it.
    EXPECT_EQ(Log, Marks{"mark 1"});

    Log.clear();
    parallel.StartScript(0, Script({{kScene, 0, {1}}, {kMark, 0, {2}}, {ecEndOfScript}}));
    parallel.RunParallel();
    EXPECT_EQ(Log, Marks{});
    // The pointer has moved past the scene line, so the script would go on with mark 2 and not ask
    // for the scene again.
    EXPECT_EQ(parallel.TopFrame().InstructionPointer, 1);
}

TEST_F(Interpreter, TheParallelAndBattleLoopsWaitForTheirMessageToClose) {
    const TZavEventScriptList script = Script({{kMark, 0, {1}}, {ecEndOfScript}});
    for (TZavgBaseScripter* scripter :
         {static_cast<TZavgBaseScripter*>(&parallel), static_cast<TZavgBaseScripter*>(&battle)}) {
        Log.clear();
        scripter->StartScript(0, script);
        scripter->WaitingForMessage = 1;
        scene.shown = true;
        // Both loops are called in both rounds. The interpreter that has no script does nothing,
        // so the log shows just the one under test.
        parallel.RunParallel();
        battle.RunBattle();
        EXPECT_EQ(Log, Marks{});
        scene.shown = false;
        parallel.RunParallel();
        battle.RunBattle();
        EXPECT_EQ(Log, Marks{"mark 1"});
        EXPECT_EQ(scripter->WaitingForMessage, 0);
        // The parallel script has rewound itself and would still be running in the battle round,
        // adding its own mark to that log. Both are emptied to avoid this.
        parallel.Reset();
        battle.Reset();
    }
}

TEST_F(Interpreter, EachLoopRunsAtMost10000StepsAFrame) {
    TZavEventScriptList script;
    // One line more than the limit keeps the end line out of reach. The frame therefore still
    // exists after the call and its pointer can be read: 10000 means exactly that many steps were
    // taken.
    for (int i = 0; i < 10001; ++i)
        script.Add(Script({{kNothing}}).Line(0));
    script.Add(Script({{ecEndOfScript}}).Line(0));
    for (TZavgBaseScripter* scripter :
         {static_cast<TZavgBaseScripter*>(&main), static_cast<TZavgBaseScripter*>(&parallel),
          static_cast<TZavgBaseScripter*>(&battle)})
        scripter->StartScript(0, script);
    main.UpdateMapInterpreter();
    parallel.RunParallel();
    battle.RunBattle();
    EXPECT_EQ(main.TopFrame().InstructionPointer, 10000);
    EXPECT_EQ(parallel.TopFrame().InstructionPointer, 10000);
    EXPECT_EQ(battle.TopFrame().InstructionPointer, 10000);
}

TEST_F(Interpreter, ACalledScriptOfTheEndLineAloneEndsAndTheCallerGoesOnInTheSameFrame) {
    // The called script is the fixture's single end line. Its step must not use up the frame, so
    // one update has to log both marks and finish the caller too.
    main.StartScript(0, Script({{kMark, 0, {1}}, {kCall}, {kMark, 0, {2}}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks({"mark 1", "mark 2"}));
    EXPECT_FALSE(main.IsRunning());
}

TEST_F(Interpreter, ASceneChangeStopsTheMainLoop) {
    main.StartScript(0, Script({{kScene, 0, {3}}, {kMark, 0, {1}}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks{});
    EXPECT_EQ(main.TopFrame().InstructionPointer, 1);
}

struct HoldCase {
    const char* Name;
    bool Shown;
    int32_t Closing;
    bool Boarding, Leaving;
    int32_t Ascent, Descent;
    // Whether the main loop takes any step in this frame. This is decided before the script is
    // read, unlike the gates, which hold single lines.
    bool Runs;
};

class MainLoopHolds : public Interpreter, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(MainLoopHolds, TheMainLoopStepsOnlyWhileNothingElseIsInProgress) {
    const HoldCase& c = GetParam();
    scene.shown = c.Shown;
    scene.closing = c.Closing;
    world.boarding = c.Boarding;
    world.leaving = c.Leaving;
    world.ascent = c.Ascent;
    world.descent = c.Descent;
    // The wait ends the frame's work after the mark, so a case that runs logs exactly one entry.
    main.StartScript(0, Script({{kMark, 0, {1}}, {kWait}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, c.Runs ? Marks{"mark 1"} : Marks{});
}

// Free is the base case, and the rows after it differ by one obstacle. MessageClosing shows that a
// window with a running close counter no longer holds the loop, even though it still counts as
// shown. The lambda names the tests after the rows, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, MainLoopHolds,
    ::testing::Values(HoldCase{"Free", false, 0, false, false, 0, 0, true},
                      HoldCase{"MessageShown", true, 0, false, false, 0, 0, false},
                      HoldCase{"MessageClosing", true, 5, false, false, 0, 0, true},
                      HoldCase{"Boarding", false, 0, true, false, 0, 0, false},
                      HoldCase{"Leaving", false, 0, false, true, 0, 0, false},
                      HoldCase{"AirshipRising", false, 0, false, false, 1, 0, false},
                      HoldCase{"AirshipLanding", false, 0, false, false, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Interpreter, ARequestedButErasedEventIsDroppedAndTheNextStarts) {
    FakeEvent& erased = world.AddEvent(1, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    FakeEvent& idle = world.AddEvent(2, Script({{kMark, 0, {2}}, {ecEndOfScript}}));
    // The wait keeps the frame on the stack after the update, so its event id and key flag can be
    // checked.
    FakeEvent& started = world.AddEvent(3, Script({{kMark, 0, {3}}, {kWait}, {ecEndOfScript}}));
    FakeEvent& later = world.AddEvent(4, Script({{kMark, 0, {4}}, {ecEndOfScript}}));
    erased.active = false;
    erased.startRequested = true;
    started.startRequested = true;
    started.actionKey = true;
    later.startRequested = true;
    system.FaceSettings.FileName = "Hero";

    // Events are looked at in list order. The erased one loses its request without running, the
    // idle one is passed over, and the third starts and gives its action-key state to the new
    // frame. The search stops there, so the fourth keeps its request.
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks{"mark 3"});
    EXPECT_FALSE(erased.startRequested);
    EXPECT_FALSE(idle.startRequested);
    EXPECT_FALSE(started.startRequested);
    EXPECT_TRUE(later.startRequested); // its turn comes when the interpreter is idle again
    EXPECT_EQ(main.TopFrame().EventId, 3);
    EXPECT_EQ(main.TopFrame().StartedByActionKey, 1);
    EXPECT_EQ(system.FaceSettings.FileName, "");
}

TEST_F(Interpreter, AnAutoStartCommonEventAndAMapEventStartInOnePassTheEventOnTop) {
    AddCommonEvent(Script({{kMark, 0, {10}}, {ecEndOfScript}}), 1);
    FakeEvent& event = world.AddEvent(5, Script({{kMark, 0, {20}}, {ecEndOfScript}}));
    event.startRequested = true;
    event.scriptRunning = true;

    main.UpdateMapInterpreter();
    // The common event's frame is pushed first and the map event's on top of it. The top frame
    // runs first, so mark 20 comes before mark 10 although the common event was found earlier.
    EXPECT_EQ(Log, Marks({"mark 20", "mark 10"}));
    // Two frames were stacked when the event's ended: no turning back, still running.
    EXPECT_TRUE(event.scriptRunning);
    EXPECT_FALSE(main.IsRunning());
}

TEST_F(Interpreter, AnAutoStartCommonEventStartsAgainWheneverTheInterpreterIsIdle) {
    AddCommonEvent(Script({{ecEndOfScript}}), 0);
    // The wait stops the first start within its frame, so one update shows one mark. The count of
    // 2 allows just one more start, after which the interpreter stays idle.
    AddCommonEvent(Script({{kMark, 0, {2}}, {kWait}, {ecEndOfScript}}), 2);
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks{"mark 2"});
    EXPECT_EQ(main.TopFrame().EventId, 0);
    for (int frame = 0; frame < 3; ++frame)
        main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks({"mark 2", "mark 2"}));
    EXPECT_FALSE(main.IsRunning());
}

TEST_F(Interpreter, PooledLinesPageThroughTheWindow) {
    scene.pool = {"", "a", "b", "", "c", "d", "e", "f", "g"};
    system.FaceAllowed = 1;
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log, Marks({"begin", "line a", "line b"}));
    EXPECT_EQ(main.WaitingForMessage, 1);
    EXPECT_EQ(system.FaceAllowed, 0);

    Log.clear();
    scene.shown = true;
    main.UpdateMapInterpreter(); // shown and not closing
    // Only the first closing frame takes the next page. A counter of 2 is as much a wait as a
    // window that is not closing at all, so the pool is left untouched.
    scene.closing = 2;
    main.UpdateMapInterpreter(); // closing, but not in its first frame
    EXPECT_EQ(Log, Marks{});
    scene.closing = 1;
    main.UpdateMapInterpreter();
    // A page holds at most four lines, so c to f go in and g stays in the pool for a later page.
    EXPECT_EQ(Log, Marks({"begin", "line c", "line d", "line e", "line f"}));
    EXPECT_EQ(scene.pool, std::deque<std::string>{"g"});

    Log.clear();
    scene.shown = false;
    scene.pool = {"", ""};
    main.UpdateMapInterpreter();
    // No text reached the window on this page, so it is closed again right after it was begun and
    // does not stay open empty.
    EXPECT_EQ(Log, Marks({"begin", "close"}));
    EXPECT_TRUE(scene.pool.empty());
}

TEST_F(Interpreter, PooledLinesComeBeforeTheScript) {
    main.StartScript(0, Script({{kMark, 0, {1}}, {ecEndOfScript}}));
    scene.pool = {"a"};
    main.UpdateMapInterpreter();
    // The page starts a message, so the script is held for this frame and mark 1 is missing from
    // the log.
    EXPECT_EQ(Log, Marks({"begin", "line a"}));
}

TEST_F(Interpreter, F10InTestPlayEndsOnlyTheTopFrame) {
    main.StartScript(0, Script({{kCall}, {kMark, 0, {1}}, {ecEndOfScript}}));
    // Replaced after the caller was started but before kCall runs, so the call picks up this
    // version. Its wait of 0 tenths still takes one frame, which leaves both frames on the stack
    // for the checks below.
    CalledScript = Script({{kWait, 0, {0}}, {kMark, 0, {2}}, {ecEndOfScript}});
    main.UpdateMapInterpreter();
    ASSERT_EQ(main.CallStack.Count(), 2);

    session.Platform().PressKey(vk::F10);
    main.UpdateMapInterpreter(); // not test play: the key does nothing
    EXPECT_EQ(Log, Marks({"mark 2", "mark 1"}));
    EXPECT_FALSE(main.IsRunning());

    Log.clear();
    main.StartScript(0, Script({{kCall}, {kMark, 0, {1}}, {ecEndOfScript}}));
    session.Platform().ReleaseKey(vk::F10);
    // Runs the call again and stops inside the called script's wait, so that F10 finds two frames
    // and can be seen to end one.
    main.UpdateMapInterpreter();
    scene.testPlay = true;
    session.Platform().PressKey(vk::F10);
    main.UpdateMapInterpreter();
    // Ending by key also closes the window and cancels the party's route. Neither mark runs: the
    // caller is left on the stack but is not stepped in this frame.
    EXPECT_EQ(Log, Marks({"close", "cancel route"}));
    EXPECT_EQ(main.CallStack.Count(), 1);

    // Held on: every frame ends the top frame and runs nothing.
    main.UpdateMapInterpreter();
    EXPECT_FALSE(main.IsRunning());
    FakeEvent& event = world.AddEvent(2, Script({{kMark, 0, {3}}, {ecEndOfScript}}));
    event.startRequested = true;
    // The stack is already empty, so there is no frame to end and nothing is logged. The held key
    // still keeps the new event from starting, and its request waits until the key is up.
    main.UpdateMapInterpreter();
    EXPECT_TRUE(event.startRequested);
    EXPECT_EQ(Log, Marks({"close", "cancel route", "close", "cancel route"}));

    session.Platform().ReleaseKey(vk::F10);
}

} // namespace
