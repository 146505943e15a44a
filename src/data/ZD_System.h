#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"

// One music setting. "(OFF)" as the file name means silence.
class TZavMusic : public TCatalogBaseItem {
public:
    TZavMusic() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    // Copies the fields of another music; a record of another class changes nothing.
    void Assign(TCatalogBaseItem& source) override;
    bool Equal(const TZavMusic& other) const;

    std::string FileName;
    int32_t FadeIn;  // milliseconds
    int32_t Volume;  // 0..100
    int32_t Tempo;   // percent
    int32_t Balance; // 0..100, 50 the centre
};

// One sound setting: a music setting without the fade-in.
class TZavSound : public TCatalogBaseItem {
public:
    TZavSound() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    void Assign(TCatalogBaseItem& source) override;
    bool Equal(const TZavSound& other) const;

    std::string FileName;
    int32_t Volume;
    int32_t Tempo;
    int32_t Balance;
};

// One member of the battle-test party. Name is not used.
class TZavTestPlayerItem : public TCatalogItem {
public:
    explicit TZavTestPlayerItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    static constexpr int32_t kSlotCount = 5;
    // The item id in an equipment slot (weapon, shield, armor, helmet,
    // accessory): a 16-bit id, 0 for a slot outside 0..4.
    int32_t Equipment(int32_t slot) const;

    int32_t HeroId;
    int32_t Level;
    // The equipment chunks as stored, so that they save back unchanged;
    // Equipment gives the 16-bit id each one holds.
    std::array<int32_t, kSlotCount> EquipmentIds;
};

class TZavTestPlayer : public TCatalogOf<TZavTestPlayerItem> {};

// The database's system record: graphics, the initial party, the system
// musics and sounds, the screen transitions, the window style and font, and
// the battle-test set-up.
class TZavSystem : public TCatalogBaseItem {
public:
    TZavSystem() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    void Reset() override;
    // Counts the save in SaveCount first.
    void SaveToStream(TByteWriter& stream) override;

    // The hero id at a 0-based position of the initial party; 0 outside the
    // party or past the stored entries.
    int32_t PartyMember(int32_t index) const;

    std::string BoatGraphicName;
    std::string ShipGraphicName;
    std::string AirshipGraphicName;
    int32_t BoatGraphicIndex;
    int32_t ShipGraphicIndex;
    int32_t AirshipGraphicIndex;
    std::string TitleGraphicName;
    std::string GameOverGraphicName;
    std::string SystemGraphicName;
    int32_t PartyCount;
    TBytes PartyMembers; // 16-bit little-endian hero ids, in party order

    TZavMusic TitleMusic;
    TZavMusic BattleMusic;
    TZavMusic VictoryMusic;
    TZavMusic InnMusic;
    TZavMusic BoatMusic;
    TZavMusic ShipMusic;
    TZavMusic AirshipMusic;
    TZavMusic GameOverMusic;

    TZavSound CursorSound;
    TZavSound DecisionSound;
    TZavSound CancelSound;
    TZavSound BuzzerSound;
    TZavSound BattleStartSound;
    TZavSound EscapeSound;
    TZavSound EnemyAttackSound;
    TZavSound EnemyDamagedSound;
    TZavSound HeroDamagedSound;
    TZavSound EvasionSound;
    TZavSound EnemyDefeatedSound;
    TZavSound ItemUseSound;

    // Screen transition numbers.
    uint8_t TeleportEraseTransition;
    uint8_t TeleportShowTransition;
    uint8_t BattleStartEraseTransition;
    uint8_t BattleStartShowTransition;
    uint8_t BattleEndEraseTransition;
    uint8_t BattleEndShowTransition;

    int32_t WindowBackgroundStyle; // 0 stretched, else tiled
    int32_t SystemFont;            // 0 the screen font "Quendra", else "Pimlor"
    int32_t Reserved81;            // kept and written back, no meaning
    uint8_t Reserved82;            // kept and written back, no meaning
    std::string BattleTestBackdrop;
    TZavTestPlayer BattleTestParty;
    // How often the database was written; a save file compares it.
    int32_t SaveCount;
};

extern TSingleton<TZavSystem> DbSystem;
