/*
 * Runs the enemies' side of a battle, from building the troop to drawing it. SetupGroup fills the
 * catalogue with one enemy per troop member, and ChooseActions then has each write its decision
 * into its own Action, which is only recorded here and not carried out. Update moves the effect
 * counters and the running animation one frame on, and Draw turns that state into pictures, so
 * Update belongs before Draw in each frame. PlayAnimation, Update and Draw share one set of
 * animation fields, so one battle animation runs at a time.
 */
#include "ZGD_Monster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Int32.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_Animation.h"
#include "ZD_MonGroup.h"
#include "ZD_Skill.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"
#include "ZGD_System.h"

TSingleton<TZavgMonster> ZavgMonster;

namespace {

// Kinds of an action pattern.
constexpr uint8_t kPatternBasic = 0;
constexpr uint8_t kPatternSkill = 1;
constexpr uint8_t kPatternTransform = 2;

constexpr uint8_t kNormalSkill = 0;

// An enemy healing one of its own tries this many of them at random.
constexpr int kAllyDraws = 100;

// Where an animation that covers the screen is drawn in the battle.
constexpr int kScreenCentreX = 160;
constexpr int kScreenCentreY = 80;

// The product is taken in 64 bits because HP times 100 can pass the 32-bit range. The division
// drops the fraction: 50 of 120 gives 41.
int32_t Percent(int32_t value, int32_t max) {
    return max == 0 ? 0 : static_cast<int32_t>(int64_t{value} * 100 / max);
}

// Both ends count as inside. A range stored with low above high holds for no value.
bool Within(int32_t value, int32_t low, int32_t high) {
    return low <= value && value <= high;
}

// A party index drawn again until it lands on a living member. With none
// alive, which a database whose death does not stop heroes allows while the
// battle goes on, it would draw for ever: the first member is taken instead.
int32_t RandomLivingHero() {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    bool anyAlive = false;
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        anyAlive = anyAlive || party.Member(i)->IsAlive();
    // An empty party also ends here, before Random could be asked for a number out of none.
    if (!anyAlive) return 0;
    for (;;) {
        const int32_t index = Random(party.MemberCount());
        if (party.Member(index)->IsAlive()) return index;
    }
}

// Sets only the target. The caller fills in the kind of action itself.
void TargetOneHero(TZavgUnitActItem& action) {
    action.TargetKind = tkOneHero;
    action.TargetIndex = RandomLivingHero();
}

// The colour pipeline takes flash colours 0..31 and levels 0..32: a stored
// animation's flash beyond them would spill into the neighbouring colour bits.
void ApplyFlash(TOrvaneColorControl& control, int red, int green, int blue, int level) {
    control.SetFlash(std::clamp(red, 0, 31), std::clamp(green, 0, 31), std::clamp(blue, 0, 31),
                     std::clamp(level, 0, 32), true);
}

} // namespace

// ---------------------------------------------------------------- one enemy

TZavgMonsterItem::TZavgMonsterItem(int32_t id) : TZavgUnitItem(id) {
    Sprite.Transparent = true;
    Sprite.AutoSize = true;
    Reset();
}

void TZavgMonsterItem::Reset() {
    TZavgUnitItem::Reset();
    MonsterId = 0;
    HP = 0;
    SP = 0;
    Sprite.FreePixels();
    // These starting colours lie above the 0..31 range; ApplyFlash cuts them to 31 when the enemy
    // is drawn, and the level is 0 until Flash is called.
    FlashRed = 100;
    FlashGreen = 100;
    FlashBlue = 100;
    FlashLevel = 0;
    FlashFrames = 0;
    BlinkFrames = 0;
}

// The result is a percentage, one attack in CriticalRate: a rate of 30 gives 100.0 / 30, about
// 3.33.
double TZavgMonsterItem::CriticalChance() const {
    const TZavMonsterItem& monster = Db();
    if (!monster.CriticalHits) return 0;
    // A rate of 0 is the limit of ever smaller rates: every attack is critical.
    return monster.CriticalRate == 0 ? 100.0 : 100.0 / monster.CriticalRate;
}

// The hue is shifted on freshly loaded pixels, so an earlier monster's shift does not add up with
// this one. A stored hue of -30 leaves -30 after the first remainder, and adding 360 makes it 330.
void TZavgMonsterItem::LoadSprite(const TZavMonsterItem& monster) {
    Sprite.LoadFromFile(FindResourceFile(monster.GraphicName, "Monster", ImageExtensions), false);
    // The shift takes a turn of 0..359 degrees; a stored hue outside is the same turn.
    Sprite.HueShift(static_cast<int>((int64_t{monster.Hue} % 360 + 360) % 360));
}

void TZavgMonsterItem::Setup(int32_t monsterId) {
    // Reset has to come first: it zeroes MonsterId, HP and SP and frees the sprite's pixels, so
    // later it would wipe what is filled in below.
    Reset();
    const TZavMonsterItem& monster = DbMonster->ById(monsterId);
    MonsterId = monsterId;
    HP = monster.MaxHP;
    SP = monster.MaxSP;
    LoadSprite(monster);
}

// There is no Reset here, so the enemy keeps its place and its running effects. HP and SP are only
// ever lowered: going to a maximum of 200, 300 HP become 200 but 50 stay 50. Once MonsterId
// changes, every answer read through Db() comes from the new record.
void TZavgMonsterItem::Transform(int32_t monsterId) {
    const TZavMonsterItem& monster = DbMonster->ById(monsterId);
    MonsterId = monsterId;
    HP = std::min(HP, monster.MaxHP);
    SP = std::min(SP, monster.MaxSP);
    LoadSprite(monster);
    Flash(31, 31, 31, 31, 20);
}

void TZavgMonsterItem::Flash(int32_t red, int32_t green, int32_t blue, double level,
                             int32_t frames) {
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    FlashLevel = level;
    FlashFrames = frames;
}

// FlashFrames is lowered before it is used as the divisor, which makes the steps equal. Level 31
// over 20 frames first loses 31 / 20 = 1.55, then 29.45 / 19 = 1.55 again. At 0 frames left the
// divisor is 1 and the level drops to 0, which also ends a flash started with 0 frames.
void TZavgMonsterItem::UpdateEffects() {
    if (FlashFrames > 0) --FlashFrames;
    // Falls linearly to 0 over the flash's frames.
    FlashLevel -= FlashLevel / (FlashFrames + 1.0);
    if (BlinkFrames > 0) --BlinkFrames;
    if (FadeFrames > 0) --FadeFrames;
    if (ExplodeFrames > 0) --ExplodeFrames;
}

int32_t TZavgMonsterItem::HPPercent() const {
    return Percent(HP, MaxHP());
}

int32_t TZavgMonsterItem::SPPercent() const {
    return Percent(SP, MaxSP());
}

// The key is the lower edge of the battler, not its centre, so a tall enemy covers a short one
// standing on the same line. With BattleY 80 and a height of 64 it is 112, or 1112 while growing.
int32_t TZavgMonsterItem::SortKey() const {
    return Wrap32(int64_t{BattleY} + Sprite.GetHeight() / 2 + (ExplodeFrames > 0 ? 1000 : 0));
}

void TZavgMonsterItem::Draw(TOrvaneBoard& board) {
    // A dead enemy is still shown while it fades. A blink counting down from 20 hides the sprite
    // at 19 to 15 and at 9 to 5.
    if ((HP == 0 && FadeFrames == 0) || BlinkFrames % 10 >= 5) return;

    // A fade runs from 36 x 7 = 252 down to 7 and a growth from 20 x 12 = 240 down to 12; the fade
    // wins when both run. A see-through monster scales the result, so 255 becomes 160.
    int opacity = FadeFrames > 0 ? FadeFrames * 7 : ExplodeFrames > 0 ? ExplodeFrames * 12 : 255;
    if (Db().Transparent) opacity = opacity * 160 / 255;
    Sprite.Opacity = opacity;

    const TZavgScreen& screen = *ZavgScreen;
    // The enemy's own flash and the screen's tint and flash use separate tones of the sprite, so
    // neither overwrites the other.
    ApplyFlash(Sprite.Tone1, FlashRed, FlashGreen, FlashBlue, static_cast<int>(Round(FlashLevel)));
    screen.ApplyToneAndFlash(Sprite.Tone2, screen.TintRed(), screen.TintGreen(), screen.TintBlue(),
                             screen.TintGray());

    // The growth starts at 1.0 with 20 frames left and reaches 1 + 19 / 20 = 1.95 on the last one.
    const double scale = ExplodeFrames > 0 ? 1 + (kExplodeFrames - ExplodeFrames) / 20.0 : 1.0;
    const int width = Sprite.GetWidth();
    const int height = Sprite.GetHeight();
    board.DrawZoomed(Wrap32(int64_t{BattleX} + screen.ShakeOffsetX),
                     Wrap32(int64_t{BattleY} + screen.ShakeOffsetY), Sprite, Sprite.BoundsRect(),
                     width / 2, height / 2, scale);
}

void TZavgMonsterItem::DrawAnimationFrame(TOrvaneBoard& board, TZavAnimationGraphic& graphic,
                                          int32_t animationId, int32_t frame) {
    // Half the height leads from the centre to the battler's edges: with BattleY 100 and a height
    // of 60, the top is at 70 and the bottom at 130.
    const int halfHeight = Sprite.GetHeight() / 2;
    int y = BattleY;
    switch (DbAnimation->ById(animationId).Position) {
    case 0: y = Wrap32(int64_t{BattleY} - halfHeight); break;
    case 2: y = Wrap32(int64_t{BattleY} + halfHeight); break;
    default: break; // 1, the middle
    }
    graphic.DrawFrame(board, BattleX, y, frame);
}

// ---------------------------------------------------------------- the enemy's choice

void TZavgMonsterItem::ChooseAction() {
    // The order of the checks is the order of precedence. An enemy that cannot act keeps the
    // freshly reset action, and one that attacks at random or is charged never reaches its
    // patterns.
    TZavgUnitActItem& action = *Action;
    action.Reset();
    if (!CanAct()) return;
    if (AttacksRandomly() || Charged) {
        action.ActionKind = akBasic;
        action.BasicActionType = baAttack;
        TargetOneHero(action);
        return;
    }
    if (AttacksAllies()) {
        // Any enemy, itself included; the battle retargets a dead one.
        action.ActionKind = akBasic;
        action.BasicActionType = baAttack;
        action.TargetKind = tkOneEnemy;
        action.TargetIndex = Random(ZavgMonster->Count());
        return;
    }
    ChooseByPatterns();
}

// Works in three passes: weigh the patterns that qualify, drop skills that would help nobody, then
// draw one by weight and copy it into Action. A weight of 0 means the pattern is out. It relies on
// ChooseAction having reset the action, since fields a pattern does not need are left alone.
void TZavgMonsterItem::ChooseByPatterns() {
    const TZavMonsterAct& patterns = Db().Actions;
    const int32_t count = patterns.Count();
    const auto holds = [this](const TZavMonsterActItem& p) {
        switch (p.ConditionType) {
        case 0: return true;
        case 1: return ZavgSystem->GetSwitch(p.ConditionSwitch) != 0;
        case 2: return ZavgPartyInfo->TurnMatches(p.ConditionA, p.ConditionB);
        case 3: return Within(ZavgMonster->AliveCount(), p.ConditionA, p.ConditionB);
        case 4: return Within(HPPercent(), p.ConditionA, p.ConditionB);
        case 5: return Within(SPPercent(), p.ConditionA, p.ConditionB);
        case 6: return Within(ZavgPartyInfo->AverageLevel(), p.ConditionA, p.ConditionB);
        case 7: return Within(ZavgPartyInfo->Exhaustion(), p.ConditionA, p.ConditionB);
        default: return false;
        }
    };

    // The weights: a qualifying pattern's rating, the best weighing 10 and
    // each one below it a point less. A negative rating weighs nothing, so
    // that the weights cannot add up below 0.
    std::vector<int64_t> weight(static_cast<size_t>(count), 0);
    int64_t best = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TZavMonsterActItem& p = *patterns.ItemAt(i);
        // A skill that cannot be used is skipped before best is taken, so its rating does not push
        // the other patterns down.
        if (!holds(p) || (p.ActionKind == kPatternSkill && !CanUseSkill(p.SkillId))) continue;
        weight[i] = std::max(p.Rating, 0);
        best = std::max(best, weight[i]);
    }
    // Ratings of 50, 45 and 40 become 10, 5 and 0: a pattern rated ten or more below the best is
    // never drawn.
    for (int64_t& w : weight)
        if (w > 0) w = std::max<int64_t>(w + 10 - best, 0);

    // A skill that helps its own side only counts while it would help someone.
    for (int32_t i = 0; i < count; ++i) {
        // The weights are already scaled here and best is not worked out again, so a pattern
        // dropped in this pass has still set the scale for the others.
        const TZavMonsterActItem& p = *patterns.ItemAt(i);
        if (weight[i] == 0 || p.ActionKind != kPatternSkill) continue;
        const TZavSkillItem& skill = DbSkill->ById(p.SkillId);
        if (skill.SkillType != kNormalSkill) continue;
        if (skill.Scope == scUser) {
            if (!WouldBenefit(p.SkillId)) weight[i] = 0;
        } else if (skill.Scope == scOneAlly || skill.Scope == scAllAllies) {
            // One enemy that would benefit is enough, the caster included, and the search stops at
            // the first.
            bool helps = false;
            for (int32_t e = 0; e < ZavgMonster->Count() && !helps; ++e)
                helps = ZavgMonster->ItemAt(e)->WouldBenefit(p.SkillId);
            if (!helps) weight[i] = 0;
        }
    }

    int64_t sum = 0;
    for (const int64_t w : weight)
        sum += w;
    // With no pattern left the action stays as ChooseAction reset it. Random is not asked for a
    // number out of none.
    if (sum == 0) return;
    // Walks the weights until the drawn number falls inside one. With weights 10, 0 and 5 the sum
    // is 15; a draw of 12 leaves 2 after the first, passes the 0 and lands in the third. Since r
    // stays below the weights still ahead, the walk ends inside the list, and a weight of 0 can
    // never be chosen.
    int64_t r = Random(static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
    int32_t chosen = 0;
    while (r >= weight[chosen]) {
        r -= weight[chosen];
        ++chosen;
    }

    const TZavMonsterActItem& p = *patterns.ItemAt(chosen);
    TZavgUnitActItem& action = *Action;
    // The record's number is copied unchanged, so action patterns and battle actions must keep the
    // same numbering.
    action.ActionKind = p.ActionKind;
    switch (p.ActionKind) {
    case kPatternBasic:
        action.BasicActionType = p.BasicAction;
        if (p.BasicAction == baAttack || p.BasicAction == baDoubleAttack)
            TargetOneHero(action);
        else if (p.BasicAction == baSelfDestruct)
            action.TargetKind = tkAllHeroes;
        break;
    case kPatternSkill: {
        action.SkillId = p.SkillId;
        const TZavSkillItem& skill = DbSkill->ById(p.SkillId);
        if (skill.SkillType != kNormalSkill) break;
        // A skill's scope is seen from its caster, while target kinds are named from the party's
        // view. For an enemy's skill, scOneEnemy therefore means a hero and scOneAlly another
        // enemy.
        switch (skill.Scope) {
        case scOneEnemy: TargetOneHero(action); break;
        case scAllEnemies: action.TargetKind = tkAllHeroes; break;
        case scUser:
            action.TargetKind = tkOneEnemy;
            // Ids start at 1 and target indexes at 0, so the enemy with id 3 targets index 2.
            action.TargetIndex = Id - 1;
            break;
        case scOneAlly:
            action.TargetKind = tkOneEnemy;
            // Random tries pick evenly among those who would benefit. If every try misses,
            // TargetIndex keeps its reset value; with one suitable enemy among eight that happens
            // about twice in a million.
            for (int draw = 0; draw < kAllyDraws; ++draw) {
                const int32_t index = Random(ZavgMonster->Count());
                if (ZavgMonster->ByIndex(index).WouldBenefit(p.SkillId)) {
                    action.TargetIndex = index;
                    break;
                }
            }
            break;
        case scAllAllies: action.TargetKind = tkAllEnemies; break;
        default: break;
        }
        break;
    }
    case kPatternTransform: action.TransformMonsterId = p.TransformTo; break;
    default: break;
    }
    // The switches are only noted in the action here, whatever its kind; nothing is switched yet.
    if (p.SwitchOn) action.SwitchOnId = p.SwitchOnId;
    if (p.SwitchOff) action.SwitchOffId = p.SwitchOffId;
}

// ---------------------------------------------------------------- draw order

bool TMonsterOrder::Compare(const TMonsterOrder& a, const TMonsterOrder& b) {
    // Indexes are unique, so no two entries compare as equal. std::sort does not keep the order of
    // equals, and without the second key overlapping enemies could swap places.
    if (a.SortKey != b.SortKey) return a.SortKey < b.SortKey;
    return a.EnemyIndex > b.EnemyIndex;
}

// ---------------------------------------------------------------- the enemies

void TZavgMonster::Reset() {
    Clear();
    TroopId = 0;
    AnimationGraphic.Unload();
    AnimationId = 0;
    AnimationTargetValue = 0;
    AnimationCounter = 0;
    AnimationRunning = 0;
}

// Negative indexes are refused before the lookup, because kAllEnemies and kPartySide are negative
// marks and not positions.
TZavgMonsterItem& TZavgMonster::ByIndex(int32_t index) const {
    if (index >= 0)
        if (TZavgMonsterItem* enemy = ItemAt(index)) return *enemy;
    throw Exception("Invalid Monster Chara");
}

void TZavgMonster::SetupGroup(int32_t troopId) {
    // The old enemies are dropped rather than set up again, because an enemy's Reset leaves
    // FadeFrames and ExplodeFrames alone and a reused one could start the battle half faded.
    Clear();
    TroopId = troopId;
    const TZavMonGroupMonster& members = DbMonGroup->ById(troopId).Members;
    for (int32_t i = 0; i < members.Count(); ++i) {
        const TZavMonGroupMonsterItem& member = *members.ItemAt(i);
        // Ids follow the troop's order without gaps, which ChooseByPatterns needs when it turns an
        // id into an index by taking 1 off.
        TZavgMonsterItem& enemy = GetOrCreate(i + 1);
        enemy.Setup(member.MonsterId);
        // The place and the presence are written after Setup, which begins by resetting the
        // fighter.
        enemy.BattleX = member.X;
        enemy.BattleY = member.Y;
        // A hidden member appears later, through a battle event.
        enemy.Present = member.Hidden ? 0 : 1;
    }
}

void TZavgMonster::PlayAnimation(int32_t animationId, int32_t target) {
    AnimationId = animationId;
    AnimationTargetValue = target;
    // UpdateAnimation counts before it looks, so the first update after this sees 1, the value the
    // attack sound waits for.
    AnimationCounter = 0;
    if (animationId != 0)
        AnimationGraphic.SetAnimation(&DbAnimation->ById(animationId), target == kPartySide);
    else
        AnimationGraphic.Unload();
    AnimationRunning = 1;
}

// Summed in 64 bits so that large agilities cannot overflow. The mean drops its fraction: 10, 15,
// 20 and 22 give 67 / 4 = 16.
int32_t TZavgMonster::AverageAgility() const {
    int64_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += ItemAt(i)->EffectiveAgility();
    const int64_t mean = Count() > 0 ? sum / Count() : 0;
    return mean == 0 ? 1 : static_cast<int32_t>(mean);
}

int32_t TZavgMonster::AliveCount() const {
    int32_t alive = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (ItemAt(i)->IsAlive()) ++alive;
    return alive;
}

// Choosing carries nothing out, so the later enemies judge the same HP and numbers of living as
// the first.
void TZavgMonster::ChooseActions() {
    for (int32_t i = 0; i < Count(); ++i)
        ItemAt(i)->ChooseAction();
}

// The effects must go first. The animation sets its flashes with 0 frames, and the next effects
// step clears them; in the other order a flash would be gone before Draw could show it.
void TZavgMonster::Update() {
    for (int32_t i = 0; i < Count(); ++i)
        ItemAt(i)->UpdateEffects();
    if (AnimationRunning) UpdateAnimation();
}

void TZavgMonster::UpdateAnimation() {
    ++AnimationCounter;
    // The normal attack has no picture: the sound plays on the first update, and the twentieth
    // ends the hold.
    if (AnimationId == 0) {
        if (AnimationCounter == 1) ZavgSystem->PlaySound(ZavgSystem->EnemyAttackSound());
        if (AnimationCounter == kAttackHoldFrames) AnimationRunning = 0;
        return;
    }
    // With 10 frames the animation ends when the counter reaches 20, so frame 9 is up at 18 and
    // 19. The count is held in 64 bits so that doubling it cannot overflow.
    const int64_t frames = AnimationGraphic.Animation->FrameCount();
    // The party side is not drawn: its animation lasts only for its timings.
    if (2 * frames <= AnimationCounter ||
        (AnimationTargetValue == kPartySide &&
         2 * int64_t{AnimationGraphic.TimingEnd()} <= AnimationCounter)) {
        AnimationRunning = 0;
        return;
    }
    // Each animation frame lasts two game frames, frame 0 only one.
    const int32_t frame = AnimationCounter / 2;
    // Flashes are set anew on every update while the animation runs, so each lasts just as long as
    // its entry says.
    const FlashEntry screen = AnimationGraphic.ScreenFlash(frame);
    ZavgScreen->SetFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0);
    const FlashEntry target = AnimationGraphic.TargetFlash(frame);
    // For the party side neither branch applies, as no enemy is the target.
    if (AnimationTargetValue >= 0)
        ByIndex(AnimationTargetValue).Flash(target.Red, target.Green, target.Blue, target.Level, 0);
    else if (AnimationTargetValue == kAllEnemies)
        for (int32_t i = 0; i < Count(); ++i)
            ItemAt(i)->Flash(target.Red, target.Green, target.Blue, target.Level, 0);
    // Each frame's sounds once.
    if (AnimationCounter % 2 != 0) AnimationGraphic.PlayTimingSounds(frame);
}

void TZavgMonster::Draw(TOrvaneBoard& board) {
    // The sorted list serves twice: for the battlers, and below for an animation on all enemies,
    // which thus skips those not drawn and keeps their order.
    std::vector<TMonsterOrder> order;
    for (int32_t i = 0; i < Count(); ++i)
        if (ItemAt(i)->NeedsDrawing()) order.push_back({i, ItemAt(i)->SortKey()});
    std::sort(order.begin(), order.end(), TMonsterOrder::Compare);
    for (const TMonsterOrder& entry : order)
        ItemAt(entry.EnemyIndex)->Draw(board);

    // An id of 0 has to stop here, because PlayAnimation unloads the graphic for it and the code
    // below reads its Animation.
    if (!AnimationRunning || AnimationId <= 0 || AnimationTargetValue == kPartySide) return;
    const int32_t frame = AnimationCounter / 2;
    switch (AnimationGraphic.Animation->Scope) {
    case 0: // on the target
        if (AnimationTargetValue >= 0)
            ByIndex(AnimationTargetValue)
                .DrawAnimationFrame(board, AnimationGraphic, AnimationId, frame);
        else if (AnimationTargetValue == kAllEnemies)
            for (const TMonsterOrder& entry : order)
                ItemAt(entry.EnemyIndex)
                    ->DrawAnimationFrame(board, AnimationGraphic, AnimationId, frame);
        break;
    // Drawn once at a fixed spot, however many enemies are targeted.
    case 1: AnimationGraphic.DrawFrame(board, kScreenCentreX, kScreenCentreY, frame); break;
    default: break; // no other scope is drawn in the battle
    }
}
