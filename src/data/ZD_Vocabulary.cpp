#include "ZD_Vocabulary.h"

TZavVocabulary* DbVocabulary = nullptr;

namespace {

// A shop's eleven messages lie at chunks base .. base + 10.
void DescribeShop(TCatalogFields& fields, int32_t base, TZavVocabularyShop& shop) {
    fields.String(base + 0, shop.Greeting, WrittenWhenEmpty);
    fields.String(base + 1, shop.GreetingAgain, WrittenWhenEmpty);
    fields.String(base + 2, shop.CmdBuy, WrittenWhenEmpty);
    fields.String(base + 3, shop.CmdSell, WrittenWhenEmpty);
    fields.String(base + 4, shop.CmdLeave, WrittenWhenEmpty);
    fields.String(base + 5, shop.BuyWhich, WrittenWhenEmpty);
    fields.String(base + 6, shop.BuyHowMany, WrittenWhenEmpty);
    fields.String(base + 7, shop.BuyDone, WrittenWhenEmpty);
    fields.String(base + 8, shop.SellWhich, WrittenWhenEmpty);
    fields.String(base + 9, shop.SellHowMany, WrittenWhenEmpty);
    fields.String(base + 10, shop.SellDone, WrittenWhenEmpty);
}

// An inn's five messages lie at chunks base .. base + 4.
void DescribeInn(TCatalogFields& fields, int32_t base, TZavVocabularyInn& inn) {
    fields.String(base + 0, inn.OfferPrefix, WrittenWhenEmpty);
    fields.String(base + 1, inn.OfferSuffix, WrittenWhenEmpty);
    fields.String(base + 2, inn.OfferLine, WrittenWhenEmpty);
    fields.String(base + 3, inn.CmdStay, WrittenWhenEmpty);
    fields.String(base + 4, inn.CmdCancel, WrittenWhenEmpty);
}

} // namespace

void TZavVocabulary::Describe(TCatalogFields& fields) {
    fields.String(1, EnemyAppears, WrittenWhenEmpty);
    fields.String(2, FirstStrike, WrittenWhenEmpty);
    fields.String(3, EscapeSuccess, WrittenWhenEmpty);
    fields.String(4, EscapeFailure, WrittenWhenEmpty);
    fields.String(5, Victory, WrittenWhenEmpty);
    fields.String(6, Defeat, WrittenWhenEmpty);
    fields.String(7, ExpGained, WrittenWhenEmpty);
    fields.String(8, GoldFoundPrefix, WrittenWhenEmpty);
    fields.String(9, GoldFoundSuffix, WrittenWhenEmpty);
    fields.String(10, ItemFound, WrittenWhenEmpty);
    fields.String(11, NormalAttack, WrittenWhenEmpty);
    fields.String(12, HeroCritical, WrittenWhenEmpty);
    fields.String(13, EnemyCritical, WrittenWhenEmpty);
    fields.String(14, Defending, WrittenWhenEmpty);
    fields.String(15, Observing, WrittenWhenEmpty);
    fields.String(16, ChargingUp, WrittenWhenEmpty);
    fields.String(17, SelfDestruct, WrittenWhenEmpty);
    fields.String(18, EnemyEscapes, WrittenWhenEmpty);
    fields.String(19, EnemyTransforms, WrittenWhenEmpty);
    fields.String(20, EnemyDamaged, WrittenWhenEmpty);
    fields.String(21, EnemyUndamaged, WrittenWhenEmpty);
    fields.String(22, HeroDamaged, WrittenWhenEmpty);
    fields.String(23, HeroUndamaged, WrittenWhenEmpty);
    fields.String(24, SkillFailureA, WrittenWhenEmpty);
    fields.String(25, SkillFailureB, WrittenWhenEmpty);
    fields.String(26, SkillFailureC, WrittenWhenEmpty);
    fields.String(27, SkillFailureD, WrittenWhenEmpty);
    fields.String(28, ItemUsed, WrittenWhenEmpty);
    fields.String(29, Recovery, WrittenWhenEmpty);
    fields.String(30, ParameterRaised, WrittenWhenEmpty);
    fields.String(31, ParameterLowered, WrittenWhenEmpty);
    fields.String(32, AbsorbedFromEnemy, WrittenWhenEmpty);
    fields.String(33, AbsorbedFromHero, WrittenWhenEmpty);
    fields.String(34, ResistanceRaised, WrittenWhenEmpty);
    fields.String(35, ResistanceLowered, WrittenWhenEmpty);
    fields.String(36, LevelUp, WrittenWhenEmpty);
    fields.String(37, SkillLearned, WrittenWhenEmpty);

    DescribeShop(fields, 41, shops_[0]);
    DescribeShop(fields, 54, shops_[1]);
    DescribeShop(fields, 67, shops_[2]);
    DescribeInn(fields, 80, inns_[0]);
    DescribeInn(fields, 85, inns_[1]);

    fields.String(92, ItemPossessed, WrittenWhenEmpty);
    fields.String(93, ItemEquipped, WrittenWhenEmpty);
    fields.String(95, Currency, WrittenWhenEmpty);
    fields.String(101, CmdFight, WrittenWhenEmpty);
    fields.String(102, CmdAuto, WrittenWhenEmpty);
    fields.String(103, CmdEscape, WrittenWhenEmpty);
    fields.String(104, CmdAttack, WrittenWhenEmpty);
    fields.String(105, CmdDefend, WrittenWhenEmpty);
    fields.String(106, CmdItem, WrittenWhenEmpty);
    fields.String(107, CmdSkill, WrittenWhenEmpty);
    fields.String(108, CmdEquipment, WrittenWhenEmpty);
    fields.String(110, CmdSave, WrittenWhenEmpty);
    fields.String(112, CmdEndGame, WrittenWhenEmpty);
    fields.String(114, CmdNewGame, WrittenWhenEmpty);
    fields.String(115, CmdContinue, WrittenWhenEmpty);
    fields.String(117, CmdShutdown, WrittenWhenEmpty);
    fields.String(123, TermLevel, WrittenWhenEmpty);
    fields.String(124, TermHP, WrittenWhenEmpty);
    fields.String(125, TermSP, WrittenWhenEmpty);
    fields.String(126, TermNormal, WrittenWhenEmpty);
    fields.String(127, ShortExp, WrittenWhenEmpty);
    fields.String(128, ShortLevel, WrittenWhenEmpty);
    fields.String(129, ShortHP, WrittenWhenEmpty);
    fields.String(130, ShortSP, WrittenWhenEmpty);
    fields.String(131, TermSPCost, WrittenWhenEmpty);
    fields.String(132, TermAttack, WrittenWhenEmpty);
    fields.String(133, TermDefense, WrittenWhenEmpty);
    fields.String(134, TermSpirit, WrittenWhenEmpty);
    fields.String(135, TermAgility, WrittenWhenEmpty);
    fields.String(136, TermWeapon, WrittenWhenEmpty);
    fields.String(137, TermShield, WrittenWhenEmpty);
    fields.String(138, TermArmor, WrittenWhenEmpty);
    fields.String(139, TermHelmet, WrittenWhenEmpty);
    fields.String(140, TermAccessory, WrittenWhenEmpty);
    fields.String(146, SavePrompt, WrittenWhenEmpty);
    fields.String(147, LoadPrompt, WrittenWhenEmpty);
    fields.String(148, TermFile, WrittenWhenEmpty);
    fields.String(151, EndGamePrompt, WrittenWhenEmpty);
    fields.String(152, TermYes, WrittenWhenEmpty);
    fields.String(153, TermNo, WrittenWhenEmpty);
}

TZavVocabularyShop* TZavVocabulary::Shop(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(shops_.size())) return nullptr;
    return &shops_[kind];
}

TZavVocabularyInn* TZavVocabulary::Inn(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(inns_.size())) return nullptr;
    return &inns_[kind];
}
