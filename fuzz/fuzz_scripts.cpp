// Reads the input as a move route, as a map's event list, as the common-event
// table and as a bare packed script. Bad input may only end in EReadError.
// What loads must save and load again with the same scripts and routes, and
// its stored form must settle: a field saved equal to a write default that
// differs from its reset value comes back as the reset value, so the second
// save may differ from the first, but the third equals the second. A bare
// script must pack and unpack to itself.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ZD_CmnEvent.h"
#include "ZD_Event.h"
#include "ZD_MoveRoute.h"

namespace {

// What the game reads of each record kind: the unpacked scripts and routes.
struct TUnpacked {
    std::vector<TZavEventScriptList> scripts;
    std::vector<std::vector<TZavMoveRouteItem>> routes;

    bool operator==(const TUnpacked&) const = default;
};

TUnpacked Unpacked(const TZavMoveRoute& route) {
    return {{}, {route.Commands()}};
}

TUnpacked Unpacked(const TZavEvent& events) {
    TUnpacked unpacked;
    for (int32_t e = 0; e < events.Count(); ++e) {
        const TZavEventPage& pages = events.ItemAt(e)->Pages;
        for (int32_t p = 0; p < pages.Count(); ++p) {
            unpacked.scripts.push_back(pages.ItemAt(p)->Script());
            unpacked.routes.push_back(pages.ItemAt(p)->MoveRoute.Commands());
        }
    }
    return unpacked;
}

TUnpacked Unpacked(const TZavCommonEvent& table) {
    TUnpacked unpacked;
    for (int32_t i = 0; i < table.Count(); ++i)
        unpacked.scripts.push_back(table.ItemAt(i)->Script());
    return unpacked;
}

// TRecord is a record or a list; both load from a reader and save to a writer.
template <class TRecord> TBytes Saved(TRecord& record) {
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

template <class TRecord> void Reload(TRecord& record, const TBytes& bytes) {
    TByteReader reader(bytes);
    record.LoadFromStream(reader);
}

template <class TRecord> void Check(std::span<const uint8_t> input, TRecord& record) {
    TByteReader reader(input);
    try {
        record.LoadFromStream(reader);
    } catch (const EReadError&) {
        return;
    }
    const TUnpacked loaded = Unpacked(record);
    const TBytes first = Saved(record);
    Reload(record, first);
    if (!(Unpacked(record) == loaded)) std::abort();
    const TBytes second = Saved(record);
    Reload(record, second);
    if (Saved(record) != second) std::abort();
}

void CheckScript(std::span<const uint8_t> input) {
    TByteReader reader(input);
    TZavEventScriptList script;
    try {
        script.Unpack(reader);
    } catch (const EReadError&) {
        return;
    }
    TByteWriter packed;
    script.Pack(packed);
    TByteReader again(packed.Bytes());
    TZavEventScriptList back;
    back.Unpack(again);
    if (!(back == script)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    TZavMoveRoute route;
    Check(input, route);
    TZavEvent events;
    Check(input, events);
    TZavCommonEvent commonEvents;
    Check(input, commonEvents);
    CheckScript(input);
    return 0;
}
