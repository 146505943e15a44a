/*
 * Maps the game's texts, such as battle messages, shop and inn dialogue, menu commands and terms,
 * to numbered chunks of one record. Describe lists the single texts itself and calls DescribeShop
 * and DescribeInn for the repeated groups, which place the same set of messages at different base
 * numbers. Shop and Inn then give access to one of those groups by a 0-based kind. The texts are
 * all described as written even when empty, unlike the names in the skill and condition records.
 */
#include "ZD_Vocabulary.h"

TSingleton<TZavVocabulary> DbVocabulary;

namespace {

// A shop's eleven messages lie at chunks base .. base + 10.
void DescribeShop(TCatalogFields& fields, int32_t base, TZavVocabularyShop& shop) {
    // With base 41 the greeting is chunk 41 and SellDone is chunk 51. The bases used below lie 13
    // apart, so two more messages would fit at base + 11 and base + 12; a third would run into the
    // next shop.
    fields.String(base + 0, "Greeting", shop.Greeting, WrittenWhenEmpty);
    fields.String(base + 1, "GreetingAgain", shop.GreetingAgain, WrittenWhenEmpty);
    fields.String(base + 2, "CmdBuy", shop.CmdBuy, WrittenWhenEmpty);
    fields.String(base + 3, "CmdSell", shop.CmdSell, WrittenWhenEmpty);
    fields.String(base + 4, "CmdLeave", shop.CmdLeave, WrittenWhenEmpty);
    fields.String(base + 5, "BuyWhich", shop.BuyWhich, WrittenWhenEmpty);
    fields.String(base + 6, "BuyHowMany", shop.BuyHowMany, WrittenWhenEmpty);
    fields.String(base + 7, "BuyDone", shop.BuyDone, WrittenWhenEmpty);
    fields.String(base + 8, "SellWhich", shop.SellWhich, WrittenWhenEmpty);
    fields.String(base + 9, "SellHowMany", shop.SellHowMany, WrittenWhenEmpty);
    fields.String(base + 10, "SellDone", shop.SellDone, WrittenWhenEmpty);
}

// An inn's five messages lie at chunks base .. base + 4.
void DescribeInn(TCatalogFields& fields, int32_t base, TZavVocabularyInn& inn) {
    // There is no room for a sixth message: the two inns lie only 5 chunks apart, so base + 5 of
    // the first inn is already the OfferPrefix of the second.
    fields.String(base + 0, "OfferPrefix", inn.OfferPrefix, WrittenWhenEmpty);
    fields.String(base + 1, "OfferSuffix", inn.OfferSuffix, WrittenWhenEmpty);
    fields.String(base + 2, "OfferLine", inn.OfferLine, WrittenWhenEmpty);
    fields.String(base + 3, "CmdStay", inn.CmdStay, WrittenWhenEmpty);
    fields.String(base + 4, "CmdCancel", inn.CmdCancel, WrittenWhenEmpty);
}

} // namespace

void TZavVocabulary::Describe(TCatalogFields& fields) {
    // The number, not the position in this list, identifies a text in the stored record.
    // Renumbering a line would detach the field from data already saved under the old number, and
    // using a number twice would mix two texts.
    fields.String(1, "EnemyAppears", EnemyAppears, WrittenWhenEmpty);
    fields.String(2, "FirstStrike", FirstStrike, WrittenWhenEmpty);
    fields.String(3, "EscapeSuccess", EscapeSuccess, WrittenWhenEmpty);
    fields.String(4, "EscapeFailure", EscapeFailure, WrittenWhenEmpty);
    fields.String(5, "Victory", Victory, WrittenWhenEmpty);
    fields.String(6, "Defeat", Defeat, WrittenWhenEmpty);
    fields.String(7, "ExpGained", ExpGained, WrittenWhenEmpty);
    fields.String(8, "GoldFoundPrefix", GoldFoundPrefix, WrittenWhenEmpty);
    fields.String(9, "GoldFoundSuffix", GoldFoundSuffix, WrittenWhenEmpty);
    fields.String(10, "ItemFound", ItemFound, WrittenWhenEmpty);
    fields.String(11, "NormalAttack", NormalAttack, WrittenWhenEmpty);
    fields.String(12, "HeroCritical", HeroCritical, WrittenWhenEmpty);
    fields.String(13, "EnemyCritical", EnemyCritical, WrittenWhenEmpty);
    fields.String(14, "Defending", Defending, WrittenWhenEmpty);
    fields.String(15, "Observing", Observing, WrittenWhenEmpty);
    fields.String(16, "ChargingUp", ChargingUp, WrittenWhenEmpty);
    fields.String(17, "SelfDestruct", SelfDestruct, WrittenWhenEmpty);
    fields.String(18, "EnemyEscapes", EnemyEscapes, WrittenWhenEmpty);
    fields.String(19, "EnemyTransforms", EnemyTransforms, WrittenWhenEmpty);
    fields.String(20, "EnemyDamaged", EnemyDamaged, WrittenWhenEmpty);
    fields.String(21, "EnemyUndamaged", EnemyUndamaged, WrittenWhenEmpty);
    fields.String(22, "HeroDamaged", HeroDamaged, WrittenWhenEmpty);
    fields.String(23, "HeroUndamaged", HeroUndamaged, WrittenWhenEmpty);
    // Four failure lines, as many as the values 0..3 that a skill's FailureMessage can take.
    fields.String(24, "SkillFailureA", SkillFailureA, WrittenWhenEmpty);
    fields.String(25, "SkillFailureB", SkillFailureB, WrittenWhenEmpty);
    fields.String(26, "SkillFailureC", SkillFailureC, WrittenWhenEmpty);
    fields.String(27, "SkillFailureD", SkillFailureD, WrittenWhenEmpty);
    fields.String(28, "ItemUsed", ItemUsed, WrittenWhenEmpty);
    fields.String(29, "Recovery", Recovery, WrittenWhenEmpty);
    fields.String(30, "ParameterRaised", ParameterRaised, WrittenWhenEmpty);
    fields.String(31, "ParameterLowered", ParameterLowered, WrittenWhenEmpty);
    fields.String(32, "AbsorbedFromEnemy", AbsorbedFromEnemy, WrittenWhenEmpty);
    fields.String(33, "AbsorbedFromHero", AbsorbedFromHero, WrittenWhenEmpty);
    fields.String(34, "ResistanceRaised", ResistanceRaised, WrittenWhenEmpty);
    fields.String(35, "ResistanceLowered", ResistanceLowered, WrittenWhenEmpty);
    fields.String(36, "LevelUp", LevelUp, WrittenWhenEmpty);
    fields.String(37, "SkillLearned", SkillLearned, WrittenWhenEmpty);

    // The shops take chunks 41..51, 54..64 and 67..77. The index in shops_ is the kind that Shop
    // expects, so swapping two of these lines' indices would give callers another shop's texts.
    DescribeShop(fields, 41, shops_[0]);
    DescribeShop(fields, 54, shops_[1]);
    DescribeShop(fields, 67, shops_[2]);
    // The inns follow at 80..84 and 85..89, again in the order of the kind that Inn expects.
    DescribeInn(fields, 80, inns_[0]);
    DescribeInn(fields, 85, inns_[1]);

    // The numbering has gaps from here on; 90, 91 and 94, for instance, belong to no field.
    // Numbers must therefore be written out and cannot be derived by counting lines.
    fields.String(92, "ItemPossessed", ItemPossessed, WrittenWhenEmpty);
    fields.String(93, "ItemEquipped", ItemEquipped, WrittenWhenEmpty);
    fields.String(95, "Currency", Currency, WrittenWhenEmpty);
    fields.String(101, "CmdFight", CmdFight, WrittenWhenEmpty);
    fields.String(102, "CmdAuto", CmdAuto, WrittenWhenEmpty);
    fields.String(103, "CmdEscape", CmdEscape, WrittenWhenEmpty);
    fields.String(104, "CmdAttack", CmdAttack, WrittenWhenEmpty);
    fields.String(105, "CmdDefend", CmdDefend, WrittenWhenEmpty);
    fields.String(106, "CmdItem", CmdItem, WrittenWhenEmpty);
    fields.String(107, "CmdSkill", CmdSkill, WrittenWhenEmpty);
    fields.String(108, "CmdEquipment", CmdEquipment, WrittenWhenEmpty);
    // Among the commands, 109, 111, 113 and 116 are passed over, so this label is 110 although it
    // directly follows 108.
    fields.String(110, "CmdSave", CmdSave, WrittenWhenEmpty);
    fields.String(112, "CmdEndGame", CmdEndGame, WrittenWhenEmpty);
    fields.String(114, "CmdNewGame", CmdNewGame, WrittenWhenEmpty);
    fields.String(115, "CmdContinue", CmdContinue, WrittenWhenEmpty);
    fields.String(117, "CmdShutdown", CmdShutdown, WrittenWhenEmpty);
    fields.String(123, "TermLevel", TermLevel, WrittenWhenEmpty);
    fields.String(124, "TermHP", TermHP, WrittenWhenEmpty);
    fields.String(125, "TermSP", TermSP, WrittenWhenEmpty);
    fields.String(126, "TermNormal", TermNormal, WrittenWhenEmpty);
    // Level, HP and SP have a short form here besides the Term field above. The two are separate
    // texts, so a change to one does not reach the other.
    fields.String(127, "ShortExp", ShortExp, WrittenWhenEmpty);
    fields.String(128, "ShortLevel", ShortLevel, WrittenWhenEmpty);
    fields.String(129, "ShortHP", ShortHP, WrittenWhenEmpty);
    fields.String(130, "ShortSP", ShortSP, WrittenWhenEmpty);
    fields.String(131, "TermSPCost", TermSPCost, WrittenWhenEmpty);
    fields.String(132, "TermAttack", TermAttack, WrittenWhenEmpty);
    fields.String(133, "TermDefense", TermDefense, WrittenWhenEmpty);
    fields.String(134, "TermSpirit", TermSpirit, WrittenWhenEmpty);
    fields.String(135, "TermAgility", TermAgility, WrittenWhenEmpty);
    fields.String(136, "TermWeapon", TermWeapon, WrittenWhenEmpty);
    fields.String(137, "TermShield", TermShield, WrittenWhenEmpty);
    fields.String(138, "TermArmor", TermArmor, WrittenWhenEmpty);
    fields.String(139, "TermHelmet", TermHelmet, WrittenWhenEmpty);
    fields.String(140, "TermAccessory", TermAccessory, WrittenWhenEmpty);
    fields.String(146, "SavePrompt", SavePrompt, WrittenWhenEmpty);
    fields.String(147, "LoadPrompt", LoadPrompt, WrittenWhenEmpty);
    fields.String(148, "TermFile", TermFile, WrittenWhenEmpty);
    fields.String(151, "EndGamePrompt", EndGamePrompt, WrittenWhenEmpty);
    fields.String(152, "TermYes", TermYes, WrittenWhenEmpty);
    fields.String(153, "TermNo", TermNo, WrittenWhenEmpty);
}

// Kind 0 is the shop at chunk 41, 1 the one at 54 and 2 the one at 67. Callers must be ready for
// null when the kind is out of range.
TZavVocabularyShop* TZavVocabulary::Shop(int32_t kind) {
    // The negative test guards the index below, and the cast keeps the comparison signed, as
    // size() is unsigned. The limit follows the container, but a shop added to shops_ also needs
    // its own DescribeShop call, or its texts are neither loaded nor saved.
    if (kind < 0 || kind >= static_cast<int32_t>(shops_.size())) return nullptr;
    // The pointer leads into this object: the caller must not delete it, and a text changed
    // through it is what the next save writes.
    return &shops_[kind];
}

// Works like Shop: kind 0 is the inn at chunk 80 and kind 1 the one at 85, with null for a kind
// out of range. The vocabulary keeps ownership of the inn it returns.
TZavVocabularyInn* TZavVocabulary::Inn(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(inns_.size())) return nullptr;
    return &inns_[kind];
}
