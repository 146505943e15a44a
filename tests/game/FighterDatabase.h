#pragma once

#include <gtest/gtest.h>
#include <initializer_list>

#include "GameObjects.h"
#include "Headless.h"
#include "RunTime.h"
#include "ZD_Attrib.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace testing_support {

// A database built in code for the fighter and hero tests: eight conditions
// (1 is death), three attributes, skills, items and heroes at their reset
// values, which each test changes where it matters; with the system state on
// the headless back end, so the scene can be set, and the teleport places.
class FighterDatabase : public ::testing::Test {
protected:
    static constexpr int32_t kConditions = 8;
    static constexpr int32_t kAttributes = 3;

    FighterDatabase() {
        for (TCatalog* table : std::initializer_list<TCatalog*>{&conditions, &attributes, &skills, &items, &heroes})
            table->Clear();
        for (int32_t id = 1; id <= kConditions; ++id)
            conditions.GetOrCreate(id).Name = "Condition" + std::to_string(id);
        for (int32_t id = 1; id <= kAttributes; ++id)
            attributes.GetOrCreate(id).Name = "Attribute" + std::to_string(id);
        vocabulary.TermNormal = "Normal";
        vocabulary.TermLevel = "Level";
        vocabulary.LevelUp = " reached.";
        vocabulary.SkillLearned = " learned!";
        vocabulary.CmdSkill = "Skill";
        RandSeed = 0;
    }

    TZavStatusItem& Condition(int32_t id) { return conditions.GetOrCreate(id); }
    TZavAttribItem& Attribute(int32_t id) { return attributes.GetOrCreate(id); }
    TZavSkillItem& Skill(int32_t id) { return skills.GetOrCreate(id); }
    TZavItemItem& Item(int32_t id) { return items.GetOrCreate(id); }
    TZavPlayerItem& Hero(int32_t id) { return heroes.GetOrCreate(id); }
    void SetScene(uint8_t scene) { system.SceneRequest = scene; }

    HeadlessSession session;
    TZavgGameObjects objects;
    TZavgSystem& system = *ZavgSystem;
    TZavgTeleport& teleport = *ZavgTeleport;
    TZavStatus& conditions = *DbStatus;
    TZavAttrib& attributes = *DbAttrib;
    TZavSkill& skills = *DbSkill;
    TZavItem& items = *DbItem;
    TZavPlayer& heroes = *DbPlayer;
    TZavVocabulary& vocabulary = *DbVocabulary;
};

} // namespace testing_support
