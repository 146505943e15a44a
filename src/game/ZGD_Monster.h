#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "GR_Animation.h"
#include "OrvaneSheet.h"
#include "ZD_Monster.h"
#include "ZGD_Unit.h"
#include "Singleton.h"

// One enemy of the current battle: a fighter whose answers come from its
// monster record, with its battler image and the effects drawn on it (the
// colour flash, blinking when hit, the fade of dying or running away, the
// growth of a self-destruct). Its id is its 1-based position in the troop.
class TZavgMonsterItem : public TZavgUnitItem {
public:
    static constexpr int32_t kFadeFrames = 36;
    static constexpr int32_t kExplodeFrames = 20;

    // The fighter, a transparent, auto-sized sprite, and Reset.
    explicit TZavgMonsterItem(int32_t id);

    // The fighter reset; no monster, HP and SP 0, the sprite's pixels freed,
    // no flash or blink. A fade or growth in progress is left as it is.
    void Reset() override;

    // --- fighter answers, from the monster record ---

    std::string DisplayName() const override { return Db().Name; }
    int32_t MaxHP() const override { return Db().MaxHP; }
    int32_t MaxSP() const override { return Db().MaxSP; }
    int32_t BaseAttack() const override { return Db().Attack; }
    int32_t BaseDefense() const override { return Db().Defense; }
    int32_t BaseSpirit() const override { return Db().Spirit; }
    int32_t BaseAgility() const override { return Db().Agility; }
    int32_t AttributeRank(int32_t attributeId) const override {
        return Db().AttributeRank(attributeId);
    }
    int32_t ConditionRank(int32_t conditionId) const override {
        return Db().ConditionRank(conditionId);
    }
    double CriticalChance() const override;
    int32_t HitRate() const override { return Db().MissesOften ? 70 : 90; }
    bool IsSameSide(const TZavgUnitItem& other) const override { return other.IsEnemy(); }
    bool IsHero() const override { return false; }
    bool IsEnemy() const override { return true; }
    // By the monster's action patterns, their conditions and ratings.
    void ChooseAction() override;

    // --- the battle ---

    // Reset, then the monster with full HP and SP and its battler image from
    // "Monster", hue-shifted; a missing image leaves the sprite empty. "Invalid
    // Monster Chara" for a monster the table lacks.
    void Setup(int32_t monsterId);
    // Becomes another monster: HP and SP cut to its maxima, its image, and a
    // white flash.
    void Transform(int32_t monsterId);
    // Colour 0..31 each and the level, fading to nothing over the frames; with
    // 0 frames the level shows for one frame.
    void Flash(int32_t red, int32_t green, int32_t blue, double level, int32_t frames);
    // Hidden 5 frames of every 10 for the frames, starting visible.
    void Blink(int32_t frames) { BlinkFrames = frames; }
    void StartFadeOut() { FadeFrames = kFadeFrames; }
    void StartExplode() { ExplodeFrames = kExplodeFrames; }
    // One frame of the flash, blink, fade and growth.
    void UpdateEffects();

    // HP (or SP) x 100 div the monster's maximum; 0 for a maximum of 0.
    int32_t HPPercent() const;
    int32_t SPPercent() const;

    int32_t RewardExp() const { return Db().RewardExp; }
    int32_t RewardGold() const { return Db().RewardGold; }
    int32_t DropItem() const { return Db().DropItem; }
    int32_t DropChance() const { return Db().DropChance; }

    // Alive, or still fading or growing.
    bool NeedsDrawing() const { return IsAlive() || FadeFrames > 0 || ExplodeFrames > 0; }
    // Lower on the screen is drawn later; a growing enemy over all others.
    int32_t SortKey() const;

    // The sprite centred on its place with the screen's shake, tint and flash,
    // its own flash, and the fade, the see-through of the monster and the growth.
    void Draw(TOrvaneBoard& board);
    // A frame of the battle animation on this enemy, at its top, middle or
    // bottom by the animation's position; the shake does not apply.
    void DrawAnimationFrame(TOrvaneBoard& board, TZavAnimationGraphic& graphic,
                            int32_t animationId, int32_t frame);

    // --- the fields ---

    int32_t MonsterId = 0;
    // The centre of the battler image on the screen.
    int32_t BattleX = 0;
    int32_t BattleY = 0;
    TOrvaneSheet Sprite;
    int32_t FlashRed = 100;
    int32_t FlashGreen = 100;
    int32_t FlashBlue = 100;
    double FlashLevel = 0; // 0..31
    int32_t FlashFrames = 0;
    int32_t BlinkFrames = 0;
    int32_t FadeFrames = 0;
    int32_t ExplodeFrames = 0;

private:
    const TZavMonsterItem& Db() const { return DbMonster->ById(MonsterId); }
    // The record's image and hue into the sprite.
    void LoadSprite(const TZavMonsterItem& monster);
    // The action patterns' rated draw (the monster's own choice).
    void ChooseByPatterns();
};

// Where an enemy is drawn among the others.
struct TMonsterOrder {
    int32_t EnemyIndex;
    int32_t SortKey;
    // Ascending keys; of equal keys the higher index first.
    static bool Compare(const TMonsterOrder& a, const TMonsterOrder& b);
};

// The enemies of the current battle, ids 1..n at indexes 0..n-1, and the
// player of the battle animation shown over them or on the party's side. Made
// and reset with the game state, never saved; the battle builds it from its
// troop and empties it when it ends.
class TZavgMonster : public TCatalogOf<TZavgMonsterItem> {
public:
    // Animation targets besides an enemy's index.
    static constexpr int32_t kAllEnemies = -1;
    static constexpr int32_t kPartySide = -2;
    // The hold of an enemy's normal attack, which has no animation.
    static constexpr int32_t kAttackHoldFrames = 20;

    TZavgMonster() { Reset(); }

    // No enemies and no animation.
    void Reset();
    // "Invalid Monster Chara" when there is no enemy at the index.
    TZavgMonsterItem& ByIndex(int32_t index) const;
    // One enemy for each member of the troop, at its place, hidden members
    // not present. "Invalid Monsters Group" for a troop the table lacks.
    void SetupGroup(int32_t troopId);

    // Replaces any running animation. Id 0 is the enemy-attack sound and a
    // hold, without a picture; an animation on the party side casts no flash.
    // "Invalid Name Of Battle Animation" for an id the table lacks.
    void PlayAnimation(int32_t animationId, int32_t target);
    // The mean effective agility of every enemy, hidden and dead ones too;
    // 1 instead of 0.
    int32_t AverageAgility() const;
    int32_t AliveCount() const;
    // Every enemy, in index order.
    void ChooseActions();

    // Each battle frame: the enemies' effects and the animation.
    void Update();
    // The enemies from the top of the screen down, then the animation.
    void Draw(TOrvaneBoard& board);

    int32_t TroopId = 0;
    TZavAnimationGraphic AnimationGraphic;
    int32_t AnimationId = 0;
    int32_t AnimationTargetValue = 0; // an enemy's index, kAllEnemies or kPartySide
    int32_t AnimationCounter = 0;     // frames since the animation started
    uint8_t AnimationRunning = 0;

private:
    void UpdateAnimation();
};

extern TSingleton<TZavgMonster> ZavgMonster;
