#include "ZGD_ScriptLinks.h"

#include "ZGD_CmnEvent.h"

#include "Exception.h"

namespace {

constexpr const char* kInvalidEventText = "Invalid Event!";

TZavgSceneLink emptySceneLink;
TZavgWorldLink emptyWorldLink;
TZavgSceneLink* sceneLink = &emptySceneLink;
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
    static const TZavEvent none;
    return none;
}

TZavgSceneLink& SceneLink() {
    return *sceneLink;
}

void SetSceneLink(TZavgSceneLink* link) {
    sceneLink = link ? link : &emptySceneLink;
}

TZavgWorldLink& WorldLink() {
    return *worldLink;
}

void SetWorldLink(TZavgWorldLink* link) {
    worldLink = link ? link : &emptyWorldLink;
}

int32_t TZavgWorldLink::CommonEventCount() const {
    return ZavgCommonEvent ? ZavgCommonEvent->Count() : 0;
}

bool TZavgWorldLink::AutoStartReady(int32_t index) const {
    return ZavgCommonEvent && ZavgCommonEvent->ByIndex(index).AutoStartReady();
}
