#pragma once

#include <cstdint>
#include <memory>

#include "Catalog.h"
#include "ZD_Event.h"
#include "ZGD_Character.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"

// The run-time state of one event of the current map: a character linked to
// the map file's event with its id and to the page whose conditions hold. It
// copies the page's looks and movement, moves by the page's movement type,
// asks the main interpreter to start it, and runs the page's script in its
// own interpreter when the page runs in parallel.
class TZavgEventItem : public TZavgCharacter {
public:
    // The trigger without a page.
    static constexpr uint8_t kNoTrigger = 5;

    // The map file must have an event with this id ("Invalid Event!").
    explicit TZavgEventItem(int32_t id);

    void Describe(TCatalogFields& fields) override;
    // The character's defaults, the map file's event and its position, then
    // the page whose conditions hold.
    void Reset() override;
    // Reset, the chunks, then the page chosen again.
    void LoadFromStream(TByteReader& stream) override;
    // The step; when none started, the party in front may be touched.
    void Move(int32_t direction) override;
    void UpdateMovement() override;
    // Not while the page spins the event.
    void UpdateFacing() override;
    // With a page only; a parallel page's script runs first.
    void Update() override;
    void Draw() override;

    // The last page whose conditions hold; with none the event vanishes.
    void SelectPage();
    int32_t PageId() const { return Page ? Page->Id : 0; }
    // 0 action key, 1 party touch, 2 event touch, 3 auto start, 4 parallel;
    // kNoTrigger without a page.
    uint8_t Trigger() const { return Page ? Page->Trigger : kNoTrigger; }
    // Marks the event for the main interpreter, unless its page has no script.
    void RequestStart();
    // Event touch: the party stands on the event.
    bool CheckPartyOnEvent();
    // Event touch: the event walks into the party.
    bool CheckBumpParty();

    // The event as the interpreters see it.
    TZavgScriptEvent& ScriptEvent() { return scriptEvent_; }

    // Not stored: the map file's event and the chosen page, or none.
    const TZavEventItem* DbEvent = nullptr;
    const TZavEventPageItem* Page = nullptr;

    // --- stored after the character's fields ---

    uint8_t StartRequested = 0;
    int32_t CustomRoutePosition = 0; // in the page's own route
    uint8_t ActionKeyStart = 0;
    std::unique_ptr<TZavgRegularScripter> ParallelInterpreter;

private:
    class TScriptView final : public TZavgScriptEvent {
    public:
        explicit TScriptView(TZavgEventItem& event) : event_(event) {}
        int32_t Id() const override { return event_.Id; }
        bool Active() const override { return event_.Active != 0; }
        bool StartRequested() const override { return event_.StartRequested != 0; }
        void SetStartRequested(bool requested) override {
            event_.StartRequested = requested ? 1 : 0;
        }
        bool ActionKeyStart() const override { return event_.ActionKeyStart != 0; }
        void SetScriptRunning(bool running) override { event_.ScriptRunning = running ? 1 : 0; }
        int32_t PageId() const override { return event_.PageId(); }
        void UpdateFacing() override { event_.UpdateFacing(); }
        TZavgCharacter& Character() override { return event_; }

    private:
        TZavgEventItem& event_;
    };

    bool ConditionHolds(const TZavEventCondition& condition) const;
    // The movement type's try; false when it stops without a step.
    bool MoveByType(uint8_t type, int32_t interval);
    void LinkDbEvent();

    TScriptView scriptEvent_{*this};
};

// The event states of the current map, one per event of the map file, in the
// map's order.
class TZavgEvent : public TCatalogOf<TZavgEventItem> {
public:
    // "Invalid Event!" for a missing one.
    TZavgEventItem& ByIndex(int32_t index) const;
    TZavgEventItem& ById(int32_t id) const;
    // Every event chooses its page again, in list order.
    void RefreshPages();
    // Only while the party's map stamp is the loaded map file's save counter:
    // the states of an edited map would not fit it, and the fresh ones stay.
    void LoadFromStream(TByteReader& stream) override;
};
