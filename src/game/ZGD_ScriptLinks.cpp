#include "ZGD_ScriptLinks.h"

#include "ZGD_CmnEvent.h"

#include "Exception.h"

namespace {

constexpr const char* kInvalidEventText = "Invalid Event!";

TZavgWorldLink emptyWorldLink;
TZavgSceneLink* sceneLink = nullptr;
TZavgWorldLink* worldLink = &emptyWorldLink;

} // namespace

TZavgCharacter& TZavgWorldLink::Party() {
    throw Exception(kInvalidEventText);
}

TZavgCharacter& TZavgWorldLink::Vehicle(int32_t) {
    throw Exception(kInvalidEventText);
}

TZavgScriptEvent& TZavgWorldLink::EventAt(int32_t) {
    throw Exception(kInvalidEventText);
}

TZavgScriptEvent& TZavgWorldLink::EventById(int32_t) {
    throw Exception(kInvalidEventText);
}

const TZavEvent& TZavgWorldLink::MapFileEvents() const {
    // Static because a reference is returned, which must outlive the call.
    static const TZavEvent none;
    return none;
}

TZavgSceneLink& SceneLink() {
    if (!sceneLink) throw Exception("Assertion failure");
    return *sceneLink;
}

void SetSceneLink(TZavgSceneLink* link) {
    sceneLink = link;
}

TZavgWorldLink& WorldLink() {
    return *worldLink;
}

void SetWorldLink(TZavgWorldLink* link) {
    worldLink = link ? link : &emptyWorldLink;
}

int32_t TZavgWorldLink::CommonEventCount() const {
    // Common events belong to the game, not to a map, so the base class answers for them.
    return ZavgCommonEvent->Count();
}

bool TZavgWorldLink::AutoStartReady(int32_t index) const {
    return ZavgCommonEvent->ByIndex(index).AutoStartReady();
}
