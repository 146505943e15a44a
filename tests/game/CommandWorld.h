#pragma once

// The world of the command tests: the small map world with the main
// interpreter, and a scenes link that logs what the commands ask of the message window and the
// scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapWorld.h"
#include "OrvaneDraw.h"
#include "SceneLinkDouble.h"
#include "ScriptLines.h"
#include "ZD_Player.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"

namespace command_world {

constexpr int32_t kMark = 90001; // logs "mark p0"

// A line as the command tests write it: its code, parameters, text and indent.
struct L {
    int32_t Code;
    std::vector<int32_t> Params = {};
    std::string Text = {};
    int32_t Indent = 0;
};

// The lines, then the end line.
inline TZavEventScriptList Script(const std::vector<L>& lines) {
    TZavEventScriptList script;
    for (const L& l : lines)
        script.Add(testing_support::ScriptLine{l.Code, l.Indent, l.Params, l.Text}.Build());
    script.Add(TZavEventScriptLine{});
    return script;
}

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline const TZavgCommandTable& TestCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands = EventCommandTable();
        commands.Set(kMark, [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine& l) {
            Log().push_back("mark " + std::to_string(l.Param(0)));
        });
        return commands;
    }();
    return table;
}

// The message window and the scenes as the commands reach them: what they
// were asked is logged, and the handles they were given are kept. A message
// shows the window until a test takes it away.
class FakeScenes : public testing_support::SceneLinkDouble {
public:
    bool IsShown() const override { return shown; }
    void BeginMessage() override {
        Log().push_back("begin");
        lines = 0;
        shown = true;
    }
    int32_t LineCount() const override { return lines; }
    void AddLine(const std::string& text) override {
        Log().push_back("line " + text);
        ++lines;
    }
    void AddChoice(const std::string& text) override {
        Log().push_back("choice " + text);
        ++lines;
    }
    void Hide() override {
        Log().push_back("hide");
        shown = false;
    }
    bool InnPending() const override { return innPending; }
    void SetInnPending(bool pending) override { innPending = pending; }
    int32_t InnPrice() const override { return innPrice; }
    void SetInnPrice(int32_t price) override { innPrice = price; }
    TZavgBranchByte ChoiceResultTarget() const override { return choice; }
    void SetChoiceResultTarget(const TZavgBranchByte& target) override { choice = target; }
    void SetChoiceCancelValue(int32_t value) override {
        Log().push_back("cancel " + std::to_string(value));
    }
    void SetNumberDigits(int32_t digits) override {
        Log().push_back("digits " + std::to_string(digits));
    }
    void SetNumberVariable(int32_t id) override {
        Log().push_back("number into " + std::to_string(id));
    }
    void Inn() override { Log().push_back("inn"); }
    void AllDeadCheck() override { Log().push_back("all dead check"); }
    void FadeOutScene(double step) override {
        Log().push_back("fade out scene " + std::to_string(ZavgSystem->SceneRequest) + " by " +
                        std::to_string(static_cast<int>(step)));
    }
    void SetShop(int32_t type, int32_t messageSet, const TZavgBranchByte& branch,
                 const std::vector<int32_t>& goods) override {
        std::string entry = "shop " + std::to_string(type) + " " + std::to_string(messageSet);
        for (int32_t item : goods)
            entry += " " + std::to_string(item);
        Log().push_back(entry);
        shopBranch = branch;
    }
    void SetNameEntry(int32_t heroId, int32_t page, uint8_t showCurrentName) override {
        Log().push_back("name " + std::to_string(heroId) + " " + std::to_string(page) + " " +
                        std::to_string(showCurrentName));
    }
    void SetSaveScreen(uint8_t saveMode, uint8_t fromMenu) override {
        Log().push_back("save " + std::to_string(saveMode) + " " + std::to_string(fromMenu));
    }

    bool shown = false;
    int32_t lines = 0;
    bool innPending = false;
    int32_t innPrice = 0;
    TZavgBranchByte choice;
    TZavgBranchByte shopBranch;
};

class CommandWorld : public map_world::MapWorld {
protected:
    CommandWorld() {
        Log().clear();
        SetSceneLink(&fake);
    }

    // One frame of the main interpreter on a script of the given event.
    void Run(const std::vector<L>& lines, int32_t eventId = 0) {
        main.StartScript(eventId, Script(lines));
        main.UpdateMapInterpreter();
    }
    // A database hero of this name, and every hero at run time again.
    void Hero(int32_t id, const std::string& name) {
        DbPlayer->GetOrCreate(id).Name = name;
        ZavgPlayer->Reset();
    }
    int32_t Variable(int32_t id) const { return system.GetVariable(id); }
    // The window has gone: the next frame goes on.
    void Answered() {
        fake.shown = false;
        main.UpdateMapInterpreter();
    }

    TZavgScripter main{TestCommands()};
    TZavgPartyInfo& partyInfo = *ZavgPartyInfo;
    FakeScenes fake;
};

} // namespace command_world
