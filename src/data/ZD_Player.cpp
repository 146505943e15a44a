/*
 * Describes the stored form of heroes and the skills they learn, and supplies the default
 * parameter curves. Three tables are expanded at compile time into one array with the same layout
 * as a hero's Curves, which Describe passes as that field's default. Curve and SetCurve share one
 * range check before they index the array. Saving trims the rank tables against the condition and
 * attribute databases first.
 */
#include "ZD_Player.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TSingleton<TZavPlayer> DbPlayer;

namespace {

using TCurve = std::array<uint16_t, TZavPlayerItem::kLevels>;

// Levels 1 to 50 of the default curves: A for max HP and SP, B for attack and
// defense, C for spirit and agility.
constexpr TCurve kTableA = {40,  43,  49,  55,  60,  66,  72,  79,  85,  92,  98,  105, 112,
                            120, 127, 135, 143, 151, 160, 168, 177, 186, 195, 205, 215, 225,
                            236, 247, 258, 269, 281, 293, 305, 318, 331, 345, 359, 373, 388,
                            404, 419, 436, 453, 471, 489, 508, 527, 547, 568, 600};
constexpr TCurve kTableB = {15,  16,  18,  19,  20,  22,  23,  25,  26,  28,  30, 31, 33,
                            35,  37,  38,  40,  42,  44,  47,  49,  51,  53,  55, 58, 60,
                            63,  65,  68,  71,  74,  77,  80,  83,  86,  89,  93, 96, 100,
                            103, 107, 111, 115, 119, 124, 128, 133, 138, 143, 150};
constexpr TCurve kTableC = {20,  22,  25,  28,  31,  34,  37,  40,  43,  46,  50,  53,  57,
                            61,  64,  68,  72,  76,  81,  85,  89,  94,  98,  103, 108, 113,
                            119, 124, 129, 135, 141, 147, 153, 160, 166, 173, 180, 187, 194,
                            202, 210, 218, 227, 236, 245, 254, 264, 274, 284, 300};

// Lays the curves end to end, 50 entries each. Attack at level 3 is p = 2 and level = 2 here, so
// entry 2 * 50 + 2 = 102 receives 18 from kTableB.
constexpr auto kDefaultCurves = [] {
    std::array<uint16_t, TZavPlayerItem::kCurveCount * TZavPlayerItem::kLevels> curves{};
    // The order follows the curve numbers: max HP, max SP, attack, defense, spirit, agility.
    // Swapping entries would give a parameter the wrong defaults.
    const TCurve* tables[] = {&kTableA, &kTableA, &kTableB, &kTableB, &kTableC, &kTableC};
    for (int32_t p = 0; p < TZavPlayerItem::kCurveCount; ++p)
        for (int32_t level = 0; level < TZavPlayerItem::kLevels; ++level)
            curves[p * TZavPlayerItem::kLevels + level] = (*tables[p])[level];
    return curves;
}();

// The stored curves and equipment are exactly these many bytes.
static_assert(sizeof(TZavPlayerItem::Curves) == 600);
// Five slots of 2 bytes make 10, as 6 curves of 50 levels at 2 bytes make 600 above. Changing
// kSlots, kLevels or an element type stops the build here instead of silently altering the stored
// size.
static_assert(sizeof(TZavPlayerItem::InitialEquipment) == 10);

// Curves count from 0 but levels from 1, so level 0 is refused. Without that, level 0 of curve 1
// would index the last entry of curve 0.
bool InCurves(int32_t parameter, int32_t level) {
    return parameter >= 0 && parameter < TZavPlayerItem::kCurveCount && level >= 1 &&
           level <= TZavPlayerItem::kLevels;
}

} // namespace

void TZavPlayerLearningItem::Describe(TCatalogFields& fields) {
    fields.Int(1, "Level", Level, 1);
    fields.Int(2, "SkillId", SkillId, 1);
}

void TZavPlayerItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "Title", Title, SkippedWhenEmpty);
    fields.String(3, "CharSetName", CharSetName, SkippedWhenEmpty);
    fields.Int(4, "CharSetIndex", CharSetIndex, 0);
    fields.Bool(5, "Transparent", Transparent, 0);
    fields.Int(7, "InitialLevel", InitialLevel, 1);
    // The default equals kLevels, the last level for which Curve has a value.
    fields.Int(8, "MaxLevel", MaxLevel, 50);
    fields.Bool(9, "CriticalHits", CriticalHits, 1);
    fields.Int(10, "CriticalRate", CriticalRate, 30);
    fields.String(15, "FaceName", FaceName, SkippedWhenEmpty);
    fields.Int(16, "FaceIndex", FaceIndex, 0);
    fields.Bool(21, "TwoWeapons", TwoWeapons, 0);
    fields.Bool(22, "FixedEquipment", FixedEquipment, 0);
    fields.Bool(23, "AiControlled", AiControlled, 0);
    fields.Bool(24, "StrongDefense", StrongDefense, 0);
    // A hero with default curves has 40 max HP at level 1 and 600 at level 50.
    fields.Fixed(31, "Curves", Curves, kDefaultCurves);
    fields.Int(41, "ExpBase", ExpBase, 30);
    fields.Int(42, "ExpInflation", ExpInflation, 30);
    fields.Int(43, "ExpCorrection", ExpCorrection, 0);
    fields.Fixed(51, "InitialEquipment", InitialEquipment);
    fields.Int(56, "UnarmedAnimation", UnarmedAnimation, 1);
    fields.List(63, "Learning", Learning);
    fields.Bool(66, "HasSkillCommandName", HasSkillCommandName, 0);
    fields.String(67, "SkillCommandName", SkillCommandName, SkippedWhenEmpty);
    ConditionRanks.Describe(fields, 71, "ConditionRankCount", "ConditionRanks");
    AttributeRanks.Describe(fields, 73, "AttributeRankCount", "AttributeRanks");
}

void TZavPlayerItem::SaveToStream(TByteWriter& stream) {
    // Both trims must precede the base call so that the trimmed tables are the ones written. The
    // hero in memory is changed too.
    ConditionRanks.Trim(DbStatus);
    AttributeRanks.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

int32_t TZavPlayerItem::Curve(int32_t parameter, int32_t level) const {
    // The highest pair, curve 5 at level 50, gives 5 * 50 + 50 - 1 = 299, the last of the 300
    // entries.
    return InCurves(parameter, level) ? Curves[parameter * kLevels + level - 1] : 0;
}

void TZavPlayerItem::SetCurve(int32_t parameter, int32_t level, int32_t value) {
    // The cast wraps instead of clamping: 70000 is kept as 4464 and -1 as 65535, so callers must
    // limit the value themselves.
    if (InCurves(parameter, level))
        Curves[parameter * kLevels + level - 1] = static_cast<uint16_t>(value);
}

int32_t TZavPlayerItem::InitialEquipmentOf(int32_t slot) const {
    // An invalid slot gives 0 without raising, so the result alone does not tell it from a slot
    // that stores 0.
    return slot >= 0 && slot < kSlots ? InitialEquipment[slot] : 0;
}

TZavPlayerItem& TZavPlayer::ById(int32_t id) const {
    // The reference is to the item FindById found, not a copy, so writing through it changes the
    // hero even though this method is const.
    if (TZavPlayerItem* hero = FindById(id)) return *hero;
    throw Exception("Invalid Hero");
}
