/*
 * Works out battle percentages and damage from the fighters' stats and keeps no state. Normal
 * attacks and evadable skills both pass their miss chance through Evaded, so the two share one set
 * of evasion rules. DamageWithVariance is the one step here that draws a random number.
 */
#include "ZS_BattleRules.h"

#include <algorithm>
#include <climits>

#include "RunTime.h"
#include "ZGD_Unit.h"

namespace {

// The attacker's agility below the target's: a condition may halve an agility
// of 1 to 0, which counts as 1 here so that the battle goes on.
double AgilityFactor(const TZavgUnitItem& actor, const TZavgUnitItem& target) {
    const double ratio =
        static_cast<double>(target.EffectiveAgility()) / std::max(1, actor.EffectiveAgility());
    // Half of the speed difference counts: a target twice as fast gives 1.5, one at half the speed
    // 0.75.
    return (ratio - 1) / 2 + 1;
}

// The miss percentage as the attacker's evasion rules turn it.
double Evaded(double miss, const TZavgUnitItem& actor, const TZavgUnitItem& target) {
    if (!actor.IgnoresEvasion()) {
        miss = miss * AgilityFactor(actor, target);
        if (target.RaisesEvasion()) miss += 25;
    }
    // Tested last, so it also overrides the miss chance of an attacker that ignores evasion.
    if (!target.CanAct()) miss = 0;
    return miss;
}

} // namespace

double AttackMissPercent(const TZavgUnitItem& attacker, const TZavgUnitItem& target) {
    const int64_t hit = int64_t{attacker.HitRate()} * attacker.HitRateFactor() / 100;
    return Evaded(static_cast<double>(100 - hit), attacker, target);
}

double AttackCriticalPercent(const TZavgUnitItem& attacker, const TZavgUnitItem& target) {
    if (target.PreventsCriticals() || attacker.IsSameSide(target)) return 0;
    return attacker.CriticalChance();
}

int32_t EvadableSkillRate(const TZavgUnitItem& user, const TZavgUnitItem& target, int32_t rate) {
    const int64_t chance = int64_t{user.HitRateFactor()} * rate / 100;
    const double miss = Evaded(static_cast<double>(100 - chance), user, target);
    return static_cast<int32_t>(std::clamp<long long>(100 - Trunc(miss), INT_MIN, INT_MAX));
}

int32_t BlowDamage(int32_t damage, bool critical, bool charged) {
    const int64_t factor = critical ? 3 : charged ? 2 : 1;
    return static_cast<int32_t>(std::clamp<int64_t>(damage * factor, INT_MIN, INT_MAX));
}

int32_t DefendedDamage(const TZavgUnitItem& target, int32_t amount) {
    const TZavgUnitActItem& action = *target.Action;
    if (action.ActionKind == akBasic && action.BasicActionType == baDefend) {
        // Integer halves round down: 75 becomes 37, and 18 with strong defense.
        amount /= 2;
        if (target.StrongDefense()) amount /= 2;
    }
    return std::min(999, amount);
}

int32_t DamageWithVariance(int32_t damage) {
    // Damage 100 has a spread of 40, so draws of 0 to 40 give 80 to 120.
    const int64_t spread = std::max<int64_t>(1, int64_t{damage} * 4 / 10);
    const int64_t r = Random(static_cast<int>(spread + 1));
    return static_cast<int32_t>(std::clamp<int64_t>(damage + r - spread / 2, INT_MIN, INT_MAX));
}

int32_t EscapeChanceOf(int32_t enemyAgility, int32_t partyAgility) {
    // Equal agilities give 50; enemies half again as fast give 0.
    const long long chance = 150 - Round(100.0L * enemyAgility / partyAgility);
    return static_cast<int32_t>(std::clamp<long long>(chance, 0, 100));
}

