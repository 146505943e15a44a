/*
 * Defines the stored form of the system record and of the music, sound and battle-test records
 * nested in it. TZavSystem::Describe lists its own chunks and hands the nested records over to be
 * described by their own classes, which number their fields from 1 again. The initial party is
 * kept as raw bytes beside a separate count, and the two may disagree, so it should be read
 * through PartyMember. Saving the system record also changes it, because SaveCount goes up.
 */
#include "ZD_System.h"

namespace {
constexpr const char* kOff = "(OFF)";
}

void TZavMusic::Describe(TCatalogFields& fields) {
    // The default name is "(OFF)", not the empty string, so an empty name has to be written; if it
    // were left out, it would read back as "(OFF)".
    fields.String(1, "FileName", FileName, WrittenWhenEmpty, kOff);
    fields.Int(2, "FadeIn", FadeIn, 0);
    fields.Int(3, "Volume", Volume, 100);
    fields.Int(4, "Tempo", Tempo, 100);
    fields.Int(5, "Balance", Balance, 50);
}

void TZavMusic::Assign(TCatalogBaseItem& source) {
    // The cast gives null when the source is of another class, and the fields then stay as they
    // were.
    if (auto* music = dynamic_cast<TZavMusic*>(&source)) {
        FileName = music->FileName;
        FadeIn = music->FadeIn;
        Volume = music->Volume;
        Tempo = music->Tempo;
        Balance = music->Balance;
    }
}

bool TZavMusic::Equal(const TZavMusic& other) const {
    return FileName == other.FileName && FadeIn == other.FadeIn && Volume == other.Volume &&
           Tempo == other.Tempo && Balance == other.Balance;
}

void TZavSound::Describe(TCatalogFields& fields) {
    fields.String(1, "FileName", FileName, WrittenWhenEmpty, kOff);
    // Number 2, the fade-in of a music, is left unused so that volume, tempo and balance have the
    // same numbers in both records.
    fields.Int(3, "Volume", Volume, 100);
    fields.Int(4, "Tempo", Tempo, 100);
    fields.Int(5, "Balance", Balance, 50);
}

void TZavSound::Assign(TCatalogBaseItem& source) {
    // A TZavMusic does not pass this cast either: the two classes share only their base, so a
    // music cannot be assigned to a sound.
    if (auto* sound = dynamic_cast<TZavSound*>(&source)) {
        FileName = sound->FileName;
        Volume = sound->Volume;
        Tempo = sound->Tempo;
        Balance = sound->Balance;
    }
}

bool TZavSound::Equal(const TZavSound& other) const {
    return FileName == other.FileName && Volume == other.Volume && Tempo == other.Tempo &&
           Balance == other.Balance;
}

void TZavTestPlayerItem::Describe(TCatalogFields& fields) {
    fields.Int(1, "HeroId", HeroId, 1);
    fields.Int(2, "Level", Level, 1);
    // Raising kSlotCount needs more names here, because entries without an initializer would be
    // null pointers.
    static const char* const kNames[kSlotCount] = {"Equipment[0]", "Equipment[1]", "Equipment[2]",
                                                   "Equipment[3]", "Equipment[4]"};
    // Slots 0..4 go to chunks 11..15; slot 4, for example, is "Equipment[4]" in chunk 15.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        fields.Int(11 + slot, kNames[slot], EquipmentIds[slot], 0);
}

int32_t TZavTestPlayerItem::Equipment(int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount) return 0;
    // Only the low 16 bits count: a stored 65537 gives id 1 and a stored -1 gives 65535.
    // EquipmentIds itself keeps the full value.
    return static_cast<uint16_t>(EquipmentIds[slot]);
}

TSingleton<TZavSystem> DbSystem;

void TZavSystem::Describe(TCatalogFields& fields) {
    fields.String(11, "BoatGraphicName", BoatGraphicName, SkippedWhenEmpty);
    fields.String(12, "ShipGraphicName", ShipGraphicName, SkippedWhenEmpty);
    fields.String(13, "AirshipGraphicName", AirshipGraphicName, SkippedWhenEmpty);
    fields.Int(14, "BoatGraphicIndex", BoatGraphicIndex, 0);
    fields.Int(15, "ShipGraphicIndex", ShipGraphicIndex, 0);
    fields.Int(16, "AirshipGraphicIndex", AirshipGraphicIndex, 0);
    fields.String(17, "TitleGraphicName", TitleGraphicName, SkippedWhenEmpty);
    fields.String(18, "GameOverGraphicName", GameOverGraphicName, SkippedWhenEmpty);
    fields.String(19, "SystemGraphicName", SystemGraphicName, SkippedWhenEmpty);
    fields.Int(21, "PartyCount", PartyCount, 1);
    // PartyCount must be described before this line, since its current value gives the size, two
    // bytes per hero. The product is taken in 64 bits because a large stored count would overflow
    // 32 bits when doubled.
    fields.Block(22, "PartyMembers", PartyMembers, int64_t{PartyCount} * 2);

    fields.Record(31, "TitleMusic", TitleMusic);
    fields.Record(32, "BattleMusic", BattleMusic);
    fields.Record(33, "VictoryMusic", VictoryMusic);
    fields.Record(34, "InnMusic", InnMusic);
    fields.Record(35, "BoatMusic", BoatMusic);
    fields.Record(36, "ShipMusic", ShipMusic);
    fields.Record(37, "AirshipMusic", AirshipMusic);
    fields.Record(38, "GameOverMusic", GameOverMusic);

    fields.Record(41, "CursorSound", CursorSound);
    fields.Record(42, "DecisionSound", DecisionSound);
    fields.Record(43, "CancelSound", CancelSound);
    fields.Record(44, "BuzzerSound", BuzzerSound);
    fields.Record(45, "BattleStartSound", BattleStartSound);
    fields.Record(46, "EscapeSound", EscapeSound);
    fields.Record(47, "EnemyAttackSound", EnemyAttackSound);
    fields.Record(48, "EnemyDamagedSound", EnemyDamagedSound);
    fields.Record(49, "HeroDamagedSound", HeroDamagedSound);
    fields.Record(50, "EvasionSound", EvasionSound);
    fields.Record(51, "EnemyDefeatedSound", EnemyDefeatedSound);
    fields.Record(52, "ItemUseSound", ItemUseSound);

    fields.Fixed(61, "TeleportEraseTransition", TeleportEraseTransition);
    fields.Fixed(62, "TeleportShowTransition", TeleportShowTransition);
    fields.Fixed(63, "BattleStartEraseTransition", BattleStartEraseTransition);
    fields.Fixed(64, "BattleStartShowTransition", BattleStartShowTransition);
    fields.Fixed(65, "BattleEndEraseTransition", BattleEndEraseTransition);
    fields.Fixed(66, "BattleEndShowTransition", BattleEndShowTransition);

    fields.Int(71, "WindowBackgroundStyle", WindowBackgroundStyle, 0);
    fields.Int(72, "SystemFont", SystemFont, 0);
    fields.Int(81, "Reserved81", Reserved81, 1);
    fields.Fixed(82, "Reserved82", Reserved82, uint8_t{1});
    fields.String(84, "BattleTestBackdrop", BattleTestBackdrop, SkippedWhenEmpty);
    fields.List(85, "BattleTestParty", BattleTestParty);
    fields.Int(91, "SaveCount", SaveCount, 0);
}

void TZavSystem::Reset() {
    // The base reset comes first so that it cannot overwrite the party set below. The two bytes
    // match the PartyCount of 1 that Describe gives as reset value.
    TCatalogBaseItem::Reset();
    PartyMembers = {1, 0}; // hero 1 alone
}

// The addition is done unsigned because signed overflow is undefined in C++; 2147483647 becomes
// -2147483648.
void TZavSystem::SaveToStream(TByteWriter& stream) {
    // Wraps like the stored 32-bit count.
    SaveCount = static_cast<int32_t>(static_cast<uint32_t>(SaveCount) + 1);
    // The stored record carries the raised count. If this call throws, SaveCount in memory stays
    // raised.
    TCatalogBaseItem::SaveToStream(stream);
}

int32_t TZavSystem::PartyMember(int32_t index) const {
    if (index < 0 || index >= PartyCount) return 0;
    // The block holds exactly what its chunk held, which may be fewer entries.
    const auto offset = static_cast<size_t>(index) * 2;
    // With a PartyCount of 4 but only 6 bytes, index 2 ends exactly at byte 6 and is read, while
    // index 3 would end at byte 8 and gives 0.
    if (offset + 2 > PartyMembers.size()) return 0;
    // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
    return PartyMembers[offset] | PartyMembers[offset + 1] << 8;
}
