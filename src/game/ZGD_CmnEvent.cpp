/*
 * Runs the parallel scripts of the database's common events and tells which auto-start ones are
 * ready. An item holds just its interpreter; trigger, switch and script are read from the database
 * entry with the same id at each call. The list is filled for ids 1 to the database count on reset
 * and again after loading.
 */
#include "ZGD_CmnEvent.h"

#include "Exception.h"
#include "ZD_CmnEvent.h"
#include "ZD_System.h"
#include "ZGD_Party.h"
#include "ZGD_System.h"

TSingleton<TZavgCommonEvent> ZavgCommonEvent;

namespace {

int32_t DataBaseCount() { return DbCommonEvent->Count(); }

} // namespace

void TZavgCommonEventItem::Describe(TCatalogFields& fields) { fields.Record(1, "Interpreter", Interpreter); }

bool TZavgCommonEventItem::ConditionHolds() const {
    const TZavCommonEventItem& event = DbCommonEvent->ById(Id);
    return event.HasSwitch == 0 || ZavgSystem->GetSwitch(event.SwitchId);
}

void TZavgCommonEventItem::RunParallel() {
    if (!ConditionHolds()) return; // the interpreter waits where it stopped
    const TZavCommonEventItem& event = DbCommonEvent->ById(Id);
    if (event.Trigger != TZavCommonEventItem::kParallel) return;
    // A script that ran to its end starts over from the top in this same call, while one still
    // running goes on from its current line.
    if (!Interpreter.IsRunning()) Interpreter.StartScript(0, event.Script());
    Interpreter.RunParallel();
}

bool TZavgCommonEventItem::AutoStartReady() const {
    const TZavCommonEventItem& event = DbCommonEvent->ById(Id);
    return ConditionHolds() && event.Trigger == TZavCommonEventItem::kAutoStart &&
           event.Script().Count() > 1;
}

void TZavgCommonEvent::Reset() {
    Clear();
    CreateMissing();
}

void TZavgCommonEvent::CreateMissing() {
    for (int32_t id = 1; id <= DataBaseCount(); ++id) GetOrCreate(id);
}

// The stamp is read from the party, so the party has to be loaded before this list.
void TZavgCommonEvent::LoadFromStream(TByteReader& stream) {
    // The states of a database edited since the save would not fit it.
    if (DbSystem && ZavgParty->DataBaseStamp == DbSystem->SaveCount) TCatalog::LoadFromStream(stream);
    CreateMissing();
}

TZavgCommonEventItem& TZavgCommonEvent::ByIndex(int32_t index) const {
    if (TZavgCommonEventItem* item = ItemAt(index)) return *item;
    throw Exception("Invalid Common Event");
}
