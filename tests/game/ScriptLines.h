#pragma once

// Scripts written in tests as lists of lines: a code, its parameters, its
// text and its indent, then the end line.

#include <string>
#include <vector>

#include "ZD_Event.h"

namespace script_lines {

struct L {
    int32_t Code;
    std::vector<int32_t> Params = {};
    std::string Text = {};
    int32_t Indent = 0;
};

inline TZavEventScriptList Script(const std::vector<L>& lines) {
    TZavEventScriptList script;
    for (const L& l : lines) {
        TZavEventScriptLine line;
        line.Code = l.Code;
        line.Indent = l.Indent;
        line.Text = l.Text;
        line.SetParamCount(static_cast<int32_t>(l.Params.size()));
        for (size_t i = 0; i < l.Params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), l.Params[i]);
        script.Add(line);
    }
    script.Add(TZavEventScriptLine{});
    return script;
}

} // namespace script_lines
