// Every numbered list's lookups: the database's tables, a map's events, an
// event's pages and the map tree. Each finds its item or raises its own
// message.

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DataBaseObj.h"
#include "TestSupport.h"
#include "ZD_Animation.h"
#include "ZD_Attrib.h"
#include "ZD_ChipSet.h"
#include "ZD_CmnEvent.h"
#include "ZD_Event.h"
#include "ZD_Ground.h"
#include "ZD_Item.h"
#include "ZD_MapTree.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"

using namespace testing_support;

namespace {

// One list's lookups; ByIndex is empty where the list has none.
struct TLookups {
    TCatalog* list;
    std::string message;
    std::function<TCatalogItem*(int32_t)> byId;
    std::function<TCatalogItem*(int32_t)> byIndex;
};

template <class TList> TLookups ById(TList& list, std::string message) {
    return {&list,
            std::move(message),
            [&list](int32_t id) -> TCatalogItem* { return &list.ById(id); },
            {}};
}

template <class TList> TLookups ByIdAndIndex(TList& list, std::string message) {
    TLookups lookups = ById(list, std::move(message));
    lookups.byIndex = [&list](int32_t index) -> TCatalogItem* { return &list.ByIndex(index); };
    return lookups;
}

} // namespace

// Each list holds ids 1 and 3: id 0, the gap at 2, one past the last and a
// negative id are missing, and so is a position past the end.
TEST(ListLookups, FindTheItemOrRaiseTheListsOwnMessage) {
    TZavDataBase db;
    TZavEvent events;
    events.GetOrCreate(1);
    TZavMapTree tree;
    const std::vector<TLookups> lists = {
        ById(*DbPlayer, "Invalid Hero"),
        ById(*DbSkill, "Invalid Technical Skill"),
        ById(*DbItem, "Invalid Item"),
        ById(*DbMonster, "Invalid Monster Chara"),
        ById(*DbMonGroup, "Invalid Monsters Group"),
        ById(*DbGround, "Invalid Terrain"),
        ById(*DbAttrib, "Invalid Attribute Created"),
        ById(*DbStatus, "Invalid Medical Condition"),
        ByIdAndIndex(*DbAnimation, "Invalid Name Of Battle Animation"),
        ById(*DbChipSet, "Invalid ChipSet"),
        ById(*DbSwitch, "Invalid Switch"),
        ById(*DbVariable, "Invalid Variable"),
        ByIdAndIndex(*DbCommonEvent, "Invalid Common Event"),
        ByIdAndIndex(events, "Invalid Event!"),
        ByIdAndIndex(events.ById(1).Pages, "Invalid Event Page"),
        ByIdAndIndex(tree, "Invalid Map"),
    };
    for (const TLookups& lookups : lists) {
        lookups.list->GetOrCreate(1);
        lookups.list->GetOrCreate(3);
        ASSERT_EQ(lookups.list->Count(), 2) << lookups.message;
        EXPECT_EQ(lookups.byId(1), lookups.list->ItemAt(0)) << lookups.message;
        EXPECT_EQ(lookups.byId(3), lookups.list->ItemAt(1)) << lookups.message;
        for (int32_t id : {0, 2, 4, -1})
            EXPECT_EQ(Raised([&] { lookups.byId(id); }), lookups.message) << id;
        if (!lookups.byIndex) continue;
        EXPECT_EQ(lookups.byIndex(0), lookups.list->ItemAt(0)) << lookups.message;
        EXPECT_EQ(lookups.byIndex(1), lookups.list->ItemAt(1)) << lookups.message;
        EXPECT_EQ(Raised([&] { lookups.byIndex(2); }), lookups.message);
    }
}
