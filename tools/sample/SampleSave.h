#pragma once

// The save point: a scribe in the village who writes the journey down, which
// opens the save screen.

#include "SampleScript.h"
#include "ZD_Map.h"

namespace sample {

constexpr int32_t kOpenSaveScreen = 11910;

// Where the scribe stands: a free cell of the village.
constexpr int32_t kScribeX = 8;
constexpr int32_t kScribeY = 3;

inline void AddSavePoint(TZavMap& village) {
    TZavEventPageItem& scribe = AddEvent(village, "Scribe", kScribeX, kScribeY).Pages.ById(1);
    scribe.CharSetName = "People";
    scribe.CharSetIndex = 2;
    scribe.Priority = 1; // on the party's level: spoken to from in front
    scribe.SetScript(Script({Line(kOpenSaveScreen, 0, "")}));
}

} // namespace sample
