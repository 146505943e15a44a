/*
 * Lets a test write an event script as a braced literal: BuildScript calls Build on each
 * ScriptLine in order and adds the result to a TZavEventScriptList, and whatever a line leaves out
 * counts as zero or empty.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ZD_Event.h"

namespace testing_support {

// One line of an event script as tests write it.
struct ScriptLine {
    int32_t Code;
    int32_t Indent = 0;
    std::vector<int32_t> Params = {};
    std::string Text = {};

    TZavEventScriptLine Build() const {
        TZavEventScriptLine line;
        line.Code = Code;
        line.Indent = Indent;
        line.Text = Text;
        // The count is set first, so that each index written below lies within it.
        line.SetParamCount(static_cast<int32_t>(Params.size()));
        for (size_t i = 0; i < Params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), Params[i]);
        return line;
    }
};

inline TZavEventScriptList BuildScript(std::initializer_list<ScriptLine> lines) {
    TZavEventScriptList script;
    for (const ScriptLine& line : lines)
        script.Add(line.Build());
    return script;
}

} // namespace testing_support
