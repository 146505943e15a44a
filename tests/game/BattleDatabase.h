#pragma once

#include <string>

#include "../data/GraphicImages.h"
#include "BattlerArt.h"
#include "Canzovo.h"
#include "FighterDatabase.h"
#include "ZD_Animation.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZGD_Monster.h"

namespace testing_support {

// The fighter database with monsters, troops and battle animations, a game
// folder with two battler images ("Slime" and "Bat") and two sounds, and the
// sound library's recorder, for the tests of the enemies and the battle
// events. The scene is the battle's.
class BattleDatabase : public FighterDatabase {
protected:
    BattleDatabase() {
        for (TCatalog* table : std::initializer_list<TCatalog*>{&monsters, &troops, &animations})
            table->Clear();
        folder.WriteImage("Monster/Slime.png", battler_art::Slime());
        folder.WriteImage("Monster/Bat.png", battler_art::Bat());
        for (const char* name : {"Attack", "Defeated"})
            folder.dir.Write(std::string("Sound/") + name + ".wav", "RIFF");
        LoadCanzovo(TALMOR_BUILD_DIR);
        DbSystem->EnemyAttackSound.FileName = "Attack";
        DbSystem->EnemyDefeatedSound.FileName = "Defeated";
        SetScene(kBattle);
        BuildTrigTables();
    }
    ~BattleDatabase() override { UnloadCanzovo(); }

    static constexpr uint8_t kBattle = 2;

    // Monster Id with these values and no action pattern.
    TZavMonsterItem& Monster(int32_t id, const std::string& image = "Slime", int32_t maxHP = 100,
                             int32_t maxSP = 50) {
        TZavMonsterItem& monster = monsters.GetOrCreate(id);
        monster.Name = "Monster" + std::to_string(id);
        monster.GraphicName = image;
        monster.MaxHP = maxHP;
        monster.MaxSP = maxSP;
        monster.Actions.Clear();
        return monster;
    }
    TZavMonsterActItem& Pattern(TZavMonsterItem& monster, int32_t rating) {
        TZavMonsterActItem& pattern = monster.Actions.Append();
        pattern.Rating = rating;
        return pattern;
    }
    // Troop Id whose members are these monsters at (60 + 80 i, 100).
    TZavMonGroupItem& Troop(int32_t id, std::initializer_list<int32_t> members) {
        TZavMonGroupItem& troop = troops.GetOrCreate(id);
        troop.Members.Clear();
        int32_t i = 0;
        for (const int32_t monster : members) {
            TZavMonGroupMonsterItem& member = troop.Members.Append();
            member.MonsterId = monster;
            member.X = 60 + 80 * i++;
            member.Y = 100;
        }
        return troop;
    }
    // The troop set up as the battle's enemies.
    void Fight(int32_t troopId) { enemies.SetupGroup(troopId); }
    TZavgMonsterItem& Enemy(int32_t index) { return enemies.ByIndex(index); }

    graphic_images::TGameFolder folder;
    TZavMonster& monsters = *DbMonster;
    TZavMonGroup& troops = *DbMonGroup;
    TZavAnimation& animations = *DbAnimation;
    TZavgMonster& enemies = *ZavgMonster;
};

} // namespace testing_support
