// The interpreter's heaviest frames: 10000 steps of a loop without waits (the
// limit a frame allows), the same with every step a jump that searches a
// 500-line script for its label or a variable operation, and saving and
// loading a stack of 1001 frames (the deepest the call command allows) each
// holding a 500-line script. The widest switch and variable commands, a range
// of four billion ids, cost what the id limit allows, beside a range of 100 ids.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "GameContext.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

TZavEventScriptLine Line(int32_t code, int32_t indent, int32_t param = 0) {
    TZavEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.SetParamCount(1);
    line.SetParam(0, param);
    return line;
}

// A loop of message lines and comments that never waits.
TZavEventScriptList BusyLoop() {
    TZavEventScriptList script;
    script.Add(Line(ecLoop, 0));
    for (int i = 0; i < 8; ++i)
        script.Add(Line(i % 2 ? ecMessageLine : ecComment, 1));
    script.Add(Line(ecLoopEnd, 0));
    script.Add(Line(ecEndOfScript, 0));
    return script;
}

// A jump at the top to the label at the bottom, which jumps back.
TZavEventScriptList FarJumps(int32_t lines) {
    TZavEventScriptList script;
    script.Add(Line(ecLabel, 0, 1));
    script.Add(Line(ecJumpToLabel, 0, 2));
    for (int32_t i = 0; i < lines; ++i)
        script.Add(Line(ecMessageLine, 0));
    script.Add(Line(ecLabel, 0, 2));
    script.Add(Line(ecJumpToLabel, 0, 1));
    script.Add(Line(ecEndOfScript, 0));
    return script;
}

TZavEventScriptLine ParamsLine(int32_t code, int32_t indent, std::initializer_list<int32_t> params) {
    TZavEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.SetParamCount(static_cast<int32_t>(params.size()));
    int32_t i = 0;
    for (int32_t param : params)
        line.SetParam(i++, param);
    return line;
}

// A loop that adds a random number to a variable at every other step.
TZavEventScriptList VariableLoop() {
    TZavEventScriptList script;
    script.Add(Line(ecLoop, 0));
    script.Add(ParamsLine(ecSetVariable, 1, {0, 1, 0, 1, 3, -5, 5}));
    script.Add(Line(ecLoopEnd, 0));
    script.Add(Line(ecEndOfScript, 0));
    return script;
}

void RunFrames(benchmark::State& state, const TZavEventScriptList& script) {
    TZavGameContext context;
    TZavgScripter& scripter = *ZavgScripter;
    scripter.StartScript(0, script);
    for (auto _ : state)
        scripter.UpdateMapInterpreter();
    state.SetItemsProcessed(state.iterations() * TZavgBaseScripter::MaxStepsPerFrame);
}

void BM_FrameOf10000Steps(benchmark::State& state) {
    RunFrames(state, BusyLoop());
}
BENCHMARK(BM_FrameOf10000Steps)->Unit(benchmark::kMillisecond);

void BM_FrameOf10000FarJumps(benchmark::State& state) {
    RunFrames(state, FarJumps(500));
}
BENCHMARK(BM_FrameOf10000FarJumps)->Unit(benchmark::kMillisecond);

void BM_FrameOf10000VariableSteps(benchmark::State& state) {
    RunFrames(state, VariableLoop());
}
BENCHMARK(BM_FrameOf10000VariableSteps)->Unit(benchmark::kMillisecond);

// One command over ids First..Last: toggling switches, or adding a random
// number to variables.
void RunRange(benchmark::State& state, int32_t code, int32_t first, int32_t last) {
    TZavGameContext context;
    TZavgScripter& scripter = *ZavgScripter;
    const TZavEventScriptLine line = code == ecSetSwitch
                                         ? ParamsLine(code, 0, {1, first, last, 2})
                                         : ParamsLine(code, 0, {1, first, last, 1, 3, -5, 5});
    TZavEventScriptList script;
    script.Add(line);
    script.Add(Line(ecEndOfScript, 0));
    for (auto _ : state) {
        scripter.StartScript(0, script);
        scripter.ExecuteCommand();
    }
}

void BM_SwitchRangeOf100Ids(benchmark::State& state) {
    RunRange(state, ecSetSwitch, 1, 100);
}
BENCHMARK(BM_SwitchRangeOf100Ids)->Unit(benchmark::kMicrosecond);

void BM_SwitchRangeOfFourBillionIds(benchmark::State& state) {
    RunRange(state, ecSetSwitch, INT32_MIN, INT32_MAX);
}
BENCHMARK(BM_SwitchRangeOfFourBillionIds)->Unit(benchmark::kMicrosecond);

void BM_VariableRangeOf100Ids(benchmark::State& state) {
    RunRange(state, ecSetVariable, 1, 100);
}
BENCHMARK(BM_VariableRangeOf100Ids)->Unit(benchmark::kMicrosecond);

void BM_VariableRangeOfFourBillionIds(benchmark::State& state) {
    RunRange(state, ecSetVariable, INT32_MIN, INT32_MAX);
}
BENCHMARK(BM_VariableRangeOfFourBillionIds)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadTheDeepestStack(benchmark::State& state) {
    TZavGameContext context;
    TZavgScripter& scripter = *ZavgScripter;
    const TZavEventScriptList script = FarJumps(496);
    scripter.StartScript(0, script);
    while (scripter.CallStack.Count() < TZavgBaseScripter::MaxCallDepth + 1)
        scripter.PushCalledFrame().Script.Assign(script);
    size_t bytes = 0;
    for (auto _ : state) {
        TByteWriter writer;
        scripter.SaveToStream(writer);
        TZavgScripter loaded;
        TByteReader reader(writer.Bytes());
        loaded.LoadFromStream(reader);
        bytes = writer.Bytes().size();
        benchmark::DoNotOptimize(loaded.CallStack.Count());
    }
    state.counters["saved_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_SaveAndLoadTheDeepestStack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
