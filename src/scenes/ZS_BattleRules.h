#pragma once

#include <cstdint>

class TZavgUnitItem;

// The battle's arithmetic over the fighters: the chances of a blow, its
// spread, and the chance of escaping.

// The percentage of a normal attack missing: the hit rates, scaled by the
// target's speed against the attacker's, raised for an evasive target, and 0
// on a target that cannot act.
double AttackMissPercent(const TZavgUnitItem& attacker, const TZavgUnitItem& target);
// The percentage of a normal attack hitting critically.
double AttackCriticalPercent(const TZavgUnitItem& attacker, const TZavgUnitItem& target);
// A skill's success rate on a target when the target may evade it.
int32_t EvadableSkillRate(const TZavgUnitItem& user, const TZavgUnitItem& target, int32_t rate);
// A blow's damage: tripled when critical, else doubled by a charge.
int32_t BlowDamage(int32_t damage, bool critical, bool charged);
// What a defending target takes (half, a quarter with strong defense), at most 999.
int32_t DefendedDamage(const TZavgUnitItem& target, int32_t amount);
// Damage spread by four tenths around itself: one random draw.
int32_t DamageWithVariance(int32_t damage);
// The escape command's percentage, from the two sides' average agilities.
int32_t EscapeChanceOf(int32_t enemyAgility, int32_t partyAgility);
