#include "ZD_System.h"

namespace {
constexpr const char* kOff = "(OFF)";
}

void TZavMusic::Describe(TCatalogFields& fields) {
    fields.String(1, FileName, WrittenWhenEmpty, kOff);
    fields.Int(2, FadeIn, 0);
    fields.Int(3, Volume, 100);
    fields.Int(4, Tempo, 100);
    fields.Int(5, Balance, 50);
}

void TZavMusic::Assign(TCatalogBaseItem& source) {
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
    fields.String(1, FileName, WrittenWhenEmpty, kOff);
    fields.Int(3, Volume, 100);
    fields.Int(4, Tempo, 100);
    fields.Int(5, Balance, 50);
}

void TZavSound::Assign(TCatalogBaseItem& source) {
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
    fields.Int(1, HeroId, 1);
    fields.Int(2, Level, 1);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        fields.Int(11 + slot, EquipmentIds[slot], 0);
}

int32_t TZavTestPlayerItem::Equipment(int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount) return 0;
    return static_cast<uint16_t>(EquipmentIds[slot]);
}

TZavSystem* DbSystem = nullptr;

void TZavSystem::Describe(TCatalogFields& fields) {
    fields.String(11, BoatGraphicName, SkippedWhenEmpty);
    fields.String(12, ShipGraphicName, SkippedWhenEmpty);
    fields.String(13, AirshipGraphicName, SkippedWhenEmpty);
    fields.Int(14, BoatGraphicIndex, 0);
    fields.Int(15, ShipGraphicIndex, 0);
    fields.Int(16, AirshipGraphicIndex, 0);
    fields.String(17, TitleGraphicName, SkippedWhenEmpty);
    fields.String(18, GameOverGraphicName, SkippedWhenEmpty);
    fields.String(19, SystemGraphicName, SkippedWhenEmpty);
    fields.Int(21, PartyCount, 1);
    fields.Block(22, PartyMembers, int64_t{PartyCount} * 2);

    fields.Record(31, TitleMusic);
    fields.Record(32, BattleMusic);
    fields.Record(33, VictoryMusic);
    fields.Record(34, InnMusic);
    fields.Record(35, BoatMusic);
    fields.Record(36, ShipMusic);
    fields.Record(37, AirshipMusic);
    fields.Record(38, GameOverMusic);

    fields.Record(41, CursorSound);
    fields.Record(42, DecisionSound);
    fields.Record(43, CancelSound);
    fields.Record(44, BuzzerSound);
    fields.Record(45, BattleStartSound);
    fields.Record(46, EscapeSound);
    fields.Record(47, EnemyAttackSound);
    fields.Record(48, EnemyDamagedSound);
    fields.Record(49, HeroDamagedSound);
    fields.Record(50, EvasionSound);
    fields.Record(51, EnemyDefeatedSound);
    fields.Record(52, ItemUseSound);

    fields.Fixed(61, TeleportEraseTransition);
    fields.Fixed(62, TeleportShowTransition);
    fields.Fixed(63, BattleStartEraseTransition);
    fields.Fixed(64, BattleStartShowTransition);
    fields.Fixed(65, BattleEndEraseTransition);
    fields.Fixed(66, BattleEndShowTransition);

    fields.Int(71, WindowBackgroundStyle, 0);
    fields.Int(72, SystemFont, 0);
    fields.Int(81, Reserved81, 1);
    fields.Fixed(82, Reserved82, uint8_t{1});
    fields.String(84, BattleTestBackdrop, SkippedWhenEmpty);
    fields.List(85, BattleTestParty);
    fields.Int(91, SaveCount, 0);
}

void TZavSystem::Reset() {
    TCatalogBaseItem::Reset();
    PartyMembers = {1, 0}; // hero 1 alone
}

void TZavSystem::SaveToStream(TByteWriter& stream) {
    // Wraps like the stored 32-bit count.
    SaveCount = static_cast<int32_t>(static_cast<uint32_t>(SaveCount) + 1);
    TCatalogBaseItem::SaveToStream(stream);
}

int32_t TZavSystem::PartyMember(int32_t index) const {
    if (index < 0 || index >= PartyCount) return 0;
    // The block holds exactly what its chunk held, which may be fewer entries.
    const auto offset = static_cast<size_t>(index) * 2;
    if (offset + 2 > PartyMembers.size()) return 0;
    return PartyMembers[offset] | PartyMembers[offset + 1] << 8;
}
