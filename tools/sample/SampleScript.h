#pragma once

// What every feature's part of the sample game builds its events with: script
// lines, scripts, events on a map, filled tile rectangles and files.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "Geometry.h"
#include "ZD_Event.h"
#include "ZD_Map.h"
#include "ZD_MoveRoute.h"

namespace sample {

// Event command codes the sample's scripts use.
constexpr int32_t kEndOfScript = 0;
constexpr int32_t kShowMessage = 10110;
constexpr int32_t kMessageLine = 20110;
constexpr int32_t kInn = 10730;
constexpr int32_t kTeleport = 10810;
constexpr int32_t kWait = 11410;
constexpr int32_t kComment = 12410;

// Event page triggers.
constexpr uint8_t kActionKey = 0;
constexpr uint8_t kPartyTouch = 1;
constexpr uint8_t kEventTouch = 2;

// Move commands of the sample's routes.
constexpr int32_t kMoveUp = 0;
constexpr int32_t kMoveRight = 1;
constexpr int32_t kMoveDown = 2;
constexpr int32_t kMoveLeft = 3;
constexpr int32_t kPause = 23;

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline TZavEventScriptLine Line(int32_t code, int32_t indent, const std::string& text,
                                const std::vector<int32_t>& params = {}) {
    TZavEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.Text = text;
    line.SetParamCount(static_cast<int32_t>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) line.SetParam(static_cast<int32_t>(i), params[i]);
    return line;
}

// The lines and the end line.
inline TZavEventScriptList Script(const std::vector<TZavEventScriptLine>& lines) {
    TZavEventScriptList script;
    for (const auto& line : lines) script.Add(line);
    script.Add(Line(kEndOfScript, 0, ""));
    return script;
}

// A teleport of the party to the map's cell.
inline TZavEventScriptLine TeleportLine(int32_t mapId, int32_t x, int32_t y) {
    return Line(kTeleport, 0, "", {mapId, x, y});
}

inline void SetRoute(TZavMoveRoute& route, std::initializer_list<int32_t> codes) {
    route.Repeat = 1;
    for (int32_t code : codes) {
        TZavMoveRouteItem step;
        step.Code = code;
        route.Add(step);
    }
}

inline void FillRect(TZavMapLayer& layer, const TRect& rect, uint16_t tileId) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
        for (int32_t x = rect.Left; x < rect.Right; ++x) layer.SetTile(x, y, tileId);
}

// An event with its first page, at a cell of the map.
inline TZavEventItem& AddEvent(TZavMap& map, const std::string& name, int32_t x, int32_t y) {
    TZavEventItem& event = map.Events.Append();
    event.Name = name;
    event.X = x;
    event.Y = y;
    return event;
}

} // namespace sample
