#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"

// The messages of one shop message kind.
struct TZavVocabularyShop {
    std::string Greeting;
    std::string GreetingAgain;
    std::string CmdBuy;
    std::string CmdSell;
    std::string CmdLeave;
    std::string BuyWhich;
    std::string BuyHowMany;
    std::string BuyDone;
    std::string SellWhich;
    std::string SellHowMany;
    std::string SellDone;
};

// The messages of one inn message kind.
struct TZavVocabularyInn {
    std::string OfferPrefix;
    std::string OfferSuffix;
    std::string OfferLine;
    std::string CmdStay;
    std::string CmdCancel;
};

// Every word and message of the game that its author can change: battle and
// level-up messages, shop and inn messages, and the terms. Every text is
// always written, even when empty; Reset empties them all.
class TZavVocabulary : public TCatalogBaseItem {
public:
    TZavVocabulary() { Reset(); }
    void Describe(TCatalogFields& fields) override;

    // The messages of shop kind 0..2 and inn kind 0..1; null for any other kind.
    TZavVocabularyShop* Shop(int32_t kind);
    TZavVocabularyInn* Inn(int32_t kind);

    // Battle and level-up messages.
    std::string EnemyAppears;
    std::string FirstStrike;
    std::string EscapeSuccess;
    std::string EscapeFailure;
    std::string Victory;
    std::string Defeat;
    std::string ExpGained;
    std::string GoldFoundPrefix;
    std::string GoldFoundSuffix;
    std::string ItemFound;
    std::string NormalAttack;
    std::string HeroCritical;
    std::string EnemyCritical;
    std::string Defending;
    std::string Observing;
    std::string ChargingUp;
    std::string SelfDestruct;
    std::string EnemyEscapes;
    std::string EnemyTransforms;
    std::string EnemyDamaged;
    std::string EnemyUndamaged;
    std::string HeroDamaged;
    std::string HeroUndamaged;
    std::string SkillFailureA;
    std::string SkillFailureB;
    std::string SkillFailureC;
    std::string SkillFailureD;
    std::string ItemUsed;
    std::string Recovery;
    std::string ParameterRaised;
    std::string ParameterLowered;
    std::string AbsorbedFromEnemy;
    std::string AbsorbedFromHero;
    std::string ResistanceRaised;
    std::string ResistanceLowered;
    std::string LevelUp;
    std::string SkillLearned;

    // Terms: command, parameter and equipment slot names, title and save texts.
    std::string ItemPossessed;
    std::string ItemEquipped;
    std::string Currency;
    std::string CmdFight;
    std::string CmdAuto;
    std::string CmdEscape;
    std::string CmdAttack;
    std::string CmdDefend;
    std::string CmdItem;
    std::string CmdSkill;
    std::string CmdEquipment;
    std::string CmdSave;
    std::string CmdEndGame;
    std::string CmdNewGame;
    std::string CmdContinue;
    std::string CmdShutdown;
    std::string TermLevel;
    std::string TermHP;
    std::string TermSP;
    std::string TermNormal;
    std::string ShortExp;
    std::string ShortLevel;
    std::string ShortHP;
    std::string ShortSP;
    std::string TermSPCost;
    std::string TermAttack;
    std::string TermDefense;
    std::string TermSpirit;
    std::string TermAgility;
    std::string TermWeapon;
    std::string TermShield;
    std::string TermArmor;
    std::string TermHelmet;
    std::string TermAccessory;
    std::string SavePrompt;
    std::string LoadPrompt;
    std::string TermFile;
    std::string EndGamePrompt;
    std::string TermYes;
    std::string TermNo;

private:
    std::array<TZavVocabularyShop, 3> shops_;
    std::array<TZavVocabularyInn, 2> inns_;
};

extern TSingleton<TZavVocabulary> DbVocabulary;
