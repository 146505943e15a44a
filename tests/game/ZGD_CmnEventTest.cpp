/*
 * Drives common event states frame by frame on a headless platform and judges which script lines
 * ran by the sounds they played. Each test writes its events to the shared database first and then
 * builds a TZavgCommonEvent, which takes one state for each event from there. Frame moves the
 * clock, reads the input and runs the parallel scripts, in that order, so a key pressed before the
 * call is seen by the scripts of the same frame. Played reads the platform's trace from a
 * remembered position and so reports only what is new since the last look.
 */
#include "ZGD_CmnEvent.h"

#include <gtest/gtest.h>
#include <optional>

#include "Canzovo.h"
#include "GameObjects.h"
#include "Headless.h"
#include "MultiInput.h"
#include "RuntimeData.h"
#include "SceneLinkDouble.h"
#include "TestSupport.h"
#include "ZD_CmnEvent.h"
#include "ZD_System.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"

namespace {

TZavEventScriptLine Line(int32_t code, std::vector<int32_t> params = {}, const std::string& text = "") {
    TZavEventScriptLine line;
    line.Code = code;
    line.Text = text;
    // The count comes before the values, so that each index exists when its value is stored.
    line.SetParamCount(static_cast<int32_t>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) line.SetParam(static_cast<int32_t>(i), params[i]);
    return line;
}

constexpr int32_t kPlaySound = 11550, kKeyInput = 11610;

struct CommonEvents : ::testing::Test {
    // Members are destroyed in reverse order, so the session outlives the folder, the objects and
    // the scene link declared after it.
    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    std::optional<TZavgGameObjects> objects;
    TZavgSystem* system = nullptr;
    testing_support::SceneLinkDouble scenes;

    CommonEvents() {
        GameFolder = game.Path().string() + "/";
        // The files hold four bytes and no real sound, which is enough because the tests look only
        // at the traced play call.
        for (const char* f : {"Sound/A.wav", "Sound/B.wav", "Sound/C.wav"}) game.Write(f, "RIFF");
        LoadCanzovo(TALMOR_BUILD_DIR);
        objects.emplace();
        // Starting from an empty database makes the counts and indexes in a test depend only on
        // the events it adds itself.
        DbCommonEvent->Clear();
        system = ZavgSystem;
        SetSceneLink(&scenes);
    }
    ~CommonEvents() override {
        // The link is cleared first because scenes is a member and is gone soon after this body
        // ends.
        SetSceneLink(nullptr);
        objects.reset();
        GameFolder.clear();
        UnloadCanzovo();
    }
    // Fills event id with a script. A switchId of 0 means that the event has no switch condition.
    // The end line, code 0, is appended here, so an empty list still gives a script of one line.
    TZavCommonEventItem& Event(int32_t id, uint8_t trigger, std::vector<TZavEventScriptLine> lines,
                               int32_t switchId = 0) {
        TZavCommonEventItem& e = DbCommonEvent->GetOrCreate(id);
        e.Trigger = trigger;
        e.HasSwitch = switchId != 0;
        e.SwitchId = switchId;
        TZavEventScriptList script;
        for (auto& l : lines) script.Add(l);
        script.Add(Line(0));
        e.SetScript(script);
        return e;
    }
    // The sounds played since the last look.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (size_t i = seen_; i < session.Platform().TraceLines().size(); ++i) {
            const std::string& l = session.Platform().TraceLines()[i];
            // "/Sound/" is 7 characters long, so a traced path ending in "/Sound/A.wav" gives the
            // single letter "A".
            if (l.find("CanzovoPlaySoundEx ") != std::string::npos)
                names.push_back(l.substr(l.find("/Sound/") + 7, 1));
        }
        seen_ = session.Platform().TraceLines().size();
        return names;
    }
    void Frame(TZavgCommonEvent& states) {
        session.Platform().AdvanceClock(17);
        MultiInput->Update();
        for (int32_t i = 0; i < states.Count(); ++i) states.ByIndex(i).RunParallel();
    }

private:
    size_t seen_ = 0;
};

} // namespace

TEST_F(CommonEvents, AParallelEventWaitsWhereItStoppedWhileItsSwitchIsOff) {
    Event(1, TZavCommonEventItem::kParallel,
          {Line(kPlaySound, {100, 100, 50}, "A"), Line(kKeyInput, {1, 1, 0, 1, 0}),
           Line(kPlaySound, {100, 100, 50}, "B")},
          7);
    TZavgCommonEvent states;
    ASSERT_EQ(states.Count(), 1);
    Frame(states);
    EXPECT_TRUE(Played().empty()); // switch 7 is off
    system->SetSwitch(7, true);
    Frame(states);
    EXPECT_EQ(Played(), std::vector<std::string>{"A"}); // then it waits for a key
    // The key goes down and up while the switch is off. A script that still ran would take it and
    // play B.
    system->SetSwitch(7, false);
    session.Platform().PressKey(vk::Return);
    Frame(states);
    session.Platform().ReleaseKey(vk::Return);
    Frame(states);
    EXPECT_TRUE(Played().empty());
    // Had the event lost its place while the switch was off, this frame would play A again.
    system->SetSwitch(7, true);
    session.Platform().PressKey(vk::Return);
    Frame(states);
    // The wait ends, B plays, and the script starts over at most once a frame.
    EXPECT_EQ(Played(), std::vector<std::string>{"B"});
    Frame(states);
    EXPECT_EQ(Played(), std::vector<std::string>{"A"});
}

TEST_F(CommonEvents, AParallelEventWithoutWaitsRunsOnceAFrame) {
    Event(1, TZavCommonEventItem::kParallel, {Line(kPlaySound, {100, 100, 50}, "C")});
    TZavgCommonEvent states;
    for (int i = 0; i < 3; ++i) Frame(states);
    EXPECT_EQ(Played(), (std::vector<std::string>{"C", "C", "C"}));
}

TEST_F(CommonEvents, AutoStartNeedsItsTriggerItsSwitchAndMoreThanTheEndLine) {
    Event(1, TZavCommonEventItem::kAutoStart, {});                                    // only the end line
    Event(2, TZavCommonEventItem::kAutoStart, {Line(kPlaySound, {100, 100, 50}, "A")}, 3);
    Event(3, TZavCommonEventItem::kParallel, {Line(kPlaySound, {100, 100, 50}, "A")});
    Event(4, 0, {Line(kPlaySound, {100, 100, 50}, "A")}); // only called
    TZavgCommonEvent states;
    // ByIndex counts from 0 while the ids start at 1, so index 0 is event 1 and index 4 lies just
    // past the four events.
    EXPECT_FALSE(states.ByIndex(0).AutoStartReady());
    EXPECT_FALSE(states.ByIndex(1).AutoStartReady());
    system->SetSwitch(3, true);
    EXPECT_TRUE(states.ByIndex(1).AutoStartReady());
    EXPECT_FALSE(states.ByIndex(2).AutoStartReady());
    EXPECT_FALSE(states.ByIndex(3).AutoStartReady());
    EXPECT_THROW(states.ByIndex(4), Exception);
}

TEST_F(CommonEvents, StatesFollowTheDatabaseAndLoadKeepsTheirInterpreters) {
    Event(1, TZavCommonEventItem::kParallel, {Line(kKeyInput, {1, 1, 0, 1, 0})});
    Event(2, TZavCommonEventItem::kParallel, {});
    TZavgCommonEvent states;
    Frame(states); // event 1 waits for a key
    TByteWriter saved;
    states.SaveToStream(saved);
    TZavgCommonEvent loaded;
    TByteReader reader(saved.Bytes());
    loaded.LoadFromStream(reader);
    ASSERT_EQ(loaded.Count(), 2);
    // No frame was run on the loaded states, so a running interpreter can only come from the
    // stream.
    EXPECT_TRUE(loaded.ByIndex(0).Interpreter.IsRunning());
    EXPECT_EQ(loaded.ByIndex(0).Interpreter.WaitingForKey, 1);
    // A list stored shorter than the database's is filled up.
    Event(3, TZavCommonEventItem::kParallel, {});
    // The first reader has been read to the end of its states, so the second load gets a new one
    // over the same bytes. They hold two states, and the database now has three events.
    TByteReader again(saved.Bytes());
    loaded.LoadFromStream(again);
    EXPECT_EQ(loaded.Count(), 3);
}
