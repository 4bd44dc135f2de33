/*
 * Checks the arithmetic and the side effects of an entity's stats: attribute bonuses, evasion,
 * critical hits, mitigation, death, vulnerability and timed modifiers. Make builds an entity whose
 * base values are set before activation runs the initialisation, and the tests then call the stats
 * directly. Random rolls are forced in advance, in the order in which the code draws them, so each
 * outcome is exact. Timed effects are driven by stepping frames. With no attributes set an entity
 * starts at 100 health, which many of the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "entities/entity_rig.h"
#include "platform/core/errors.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using testing::EntityRig;
using testing::MakeEntity;

// Fields default to zero, so a test names only what it needs. Designated initialisers must follow
// the declaration order, for example agility before evasion.
struct StatValues {
    int32_t strength = 0, agility = 0, intelligence = 0, vitality = 0;
    int32_t armor = 0, evasion = 0, magicResistance = 0, critChance = 0, physicalDamage = 0;
};

class EntityStatsTest : public testing::EngineFixture {
protected:
    // An entity with stats, damage and death; the stats' bases are set before initialisation.
    EntityRig Make(const std::string& name, const StatValues& v) {
        // The callback runs while the root is still inactive. Values written here are therefore in
        // place when activation initialises the stats; set any later, they would miss the bonus
        // calculation. No physics body is needed, as damage is applied by direct calls.
        return MakeEntity({.name = name, .body = false}, [&](EntityRig& r) {
            auto* stats = r.coreNode->AddComponent<EntityStats>();
            stats->strength.baseValue = v.strength;
            stats->agility.baseValue = v.agility;
            stats->intelligence.baseValue = v.intelligence;
            stats->vitality.baseValue = v.vitality;
            stats->Armor.baseValue = v.armor;
            stats->evasion.baseValue = v.evasion;
            stats->MagicResistance.baseValue = v.magicResistance;
            stats->critChance.baseValue = v.critChance;
            stats->PhysicalDamage.baseValue = v.physicalDamage;
            r.coreNode->AddComponent<DamageComponent>();
            r.coreNode->AddComponent<Death>();
        });
    }
    // Forced values are used up one per draw, so a call that rolls twice needs two of them in
    // rolling order.
    void ForceDraw(int32_t draw) { engine.Random().ForceInt(draw); }
};

TEST_F(EntityStatsTest, InitialisationAddsTheAttributeBonuses) {
    EntityRig rig = Make("Knight", {.strength = 2, .vitality = 4});
    auto* stats = rig.Get<EntityStats>();
    // Strength 2 and vitality 4 together add 20 to the starting 100 health and 6 to a physical
    // damage of 0.
    EXPECT_EQ(stats->MaxHealth.TotalValue(), 120);
    EXPECT_EQ(stats->currentHealth.baseValue, 120);
    // Current health takes the full maximum into its base value, and the modifier part stays
    // empty.
    EXPECT_EQ(stats->currentHealth.ModifierValue(), 0);
    EXPECT_EQ(stats->PhysicalDamage.TotalValue(), 6);
    EXPECT_EQ(stats->CritPower.baseValue, 150);
    EXPECT_FALSE(stats->isDead());
    EXPECT_FALSE(stats->isVulnerable());
}

TEST_F(EntityStatsTest, RunningTheInitialisationAgainStacksTheBonuses) {
    EntityRig rig = Make("Knight", {.strength = 1, .vitality = 2});
    // Activation already ran the initialisation once, so this is the second pass. The attributes
    // are half those of the test above, and two passes reach the same totals: 100 + 10 + 10 health
    // and 3 + 3 damage. Current health is refilled to the new maximum as well.
    rig.core->OnInit(*rig.entity);
    auto* stats = rig.Get<EntityStats>();
    EXPECT_EQ(stats->MaxHealth.TotalValue(), 120);
    EXPECT_EQ(stats->currentHealth.baseValue, 120);
    EXPECT_EQ(stats->PhysicalDamage.TotalValue(), 6);
}

TEST_F(EntityStatsTest, IncomingHitsAreMitigatedAndRoundedHalfToEven) {
    struct Case {
        float amount;
        DamageType type;
        int32_t armor, magicResistance;
        int32_t lost;
    };
    // The losses fit amount x 60 / (60 + protection): armor 60 halves a hit of 10, and armor 20
    // leaves 7.5. Ties go to the even number, so 2.5 costs 2 while 3.5 costs 4.
    const Case cases[] = {
        {10, DamageType::Physical, 60, 0, 5},  {10, DamageType::Physical, 20, 0, 8},  // 7.5 -> 8
        {10, DamageType::Default, 0, 0, 10},   {10, DamageType::Magic, 60, 20, 8},    // resistance, not armor
        {2.5f, DamageType::Physical, 0, 0, 2}, {3.5f, DamageType::Physical, 0, 0, 4},
        {0.4f, DamageType::Physical, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EntityRig rig = Make("Target", {.armor = c.armor, .magicResistance = c.magicResistance});
        auto* stats = rig.Get<EntityStats>();
        int changes = 0;
        // Added after initialisation, so that only changes caused by the hit are counted.
        stats->currentHealth.ValueChange.Add([&] { ++changes; });
        DamageData hit;
        hit.SetData(nullptr, c.amount, c.type);
        // A high roll keeps evasion out of the way, leaving mitigation alone to decide the loss.
        ForceDraw(99);
        stats->GetDamageFrom(hit);
        // A forced value that the hit did not draw would otherwise be served to the next case.
        engine.Random().ClearForced();
        EXPECT_EQ(stats->currentHealth.TotalValue(), 100 - c.lost) << c.amount << " " << ToString(c.type);
        EXPECT_EQ(changes, c.lost == 0 ? 0 : 1) << "a hit that rounds to 0 changes nothing";
    }
}

TEST_F(EntityStatsTest, EvasionIsADrawBelowEvasionPlusAgilityAndMagicIsNeverEvaded) {
    struct Case {
        int32_t evasion, agility, draw;
        DamageType type;
        bool evaded;
    };
    // The roll must be strictly below the sum: with 20 + 10, a 29 evades and a 30 does not. With a
    // chance of 0 even a roll of 0 is a hit. The magic case would evade under the physical rule,
    // since 0 is below 100.
    const Case cases[] = {
        {20, 10, 29, DamageType::Physical, true}, {20, 10, 30, DamageType::Physical, false},
        {0, 0, 0, DamageType::Default, false},    {100, 0, 99, DamageType::Physical, true},
        {100, 0, 0, DamageType::Magic, false},
    };
    for (const Case& c : cases) {
        // The log is shared by the whole test, so it is cleared to make the evasion count belong
        // to this case alone.
        log.Clear();
        EntityRig rig = Make("Rogue", {.agility = c.agility, .evasion = c.evasion});
        auto* stats = rig.Get<EntityStats>();
        DamageData hit;
        hit.SetData(nullptr, 10, c.type);
        ForceDraw(c.draw);
        stats->GetDamageFrom(hit);
        engine.Random().ClearForced();
        EXPECT_EQ(stats->currentHealth.TotalValue() == 100, c.evaded)
            << c.evasion << "+" << c.agility << " vs " << c.draw;
        EXPECT_EQ(log.Count("Rogue 闪避成功"), c.evaded ? 1u : 0u);
    }
}

TEST_F(EntityStatsTest, CriticalIsADrawAtMostCritChancePlusAgility) {
    struct Case {
        int32_t critChance, agility, draw;
        bool crit;
    };
    // Unlike evasion, the limit itself counts: 10 + 5 lets a 15 crit but not a 16. As a result a
    // chance of 0 still crits on a roll of 0.
    const Case cases[] = {{0, 0, 0, true}, {0, 0, 1, false}, {10, 5, 15, true}, {10, 5, 16, false}};
    for (const Case& c : cases) {
        EntityRig rig = Make("Archer", {.agility = c.agility, .critChance = c.critChance});
        ForceDraw(c.draw);
        EXPECT_EQ(rig.Get<EntityStats>()->CanCrit(), c.crit)
            << c.critChance << "+" << c.agility << " vs " << c.draw;
    }
}

TEST_F(EntityStatsTest, PhysicalAttackRollsTheTargetsEvasionThenCritThenArmor) {
    EntityRig attacker = Make("Attacker", {.physicalDamage = 10});
    EntityRig target = Make("Target", {.armor = 5, .evasion = 50});
    auto* mine = attacker.Get<EntityStats>();
    auto* theirs = target.Get<EntityStats>();
    struct Case {
        int32_t evasionDraw, critDraw;
        int32_t lost;
    };
    // Damage 10; a critical hit is round(1.5 x 10) = 15; armor takes 5.
    const Case cases[] = {{49, -1, 0}, {50, 0, 10}, {60, 99, 5}};
    int32_t health = theirs->currentHealth.TotalValue();
    for (const Case& c : cases) {
        ForceDraw(c.evasionDraw);
        // Forced only when the attack gets as far as the crit roll; a leftover value would become
        // the evasion roll of the next case.
        if (c.critDraw >= 0) ForceDraw(c.critDraw);
        mine->DoPhysicalDamage(attacker.entity, *theirs);
        EXPECT_EQ(health - theirs->currentHealth.TotalValue(), c.lost) << c.evasionDraw << "/" << c.critDraw;
        // Health is carried from case to case on the same target, so each loss is measured against
        // the previous result.
        health = theirs->currentHealth.TotalValue();
    }
    EXPECT_EQ(log.Count("Target 闪避成功"), 1u) << "the target's name: it is the target that evades";
    EXPECT_EQ(theirs->currentHealth.ModifierValue(), 0) << "stat-against-stat damage lowers the base";
}

TEST_F(EntityStatsTest, CriticalDamageScalesByCritPowerPlusStrengthInSinglePrecision) {
    struct Case {
        int32_t strength, damage, expected;
    };
    // The factor is (150 + strength) / 100. The last row has a factor of 0.15 and guards the
    // precision: exact arithmetic would give 1.5 and round to 2, while single precision falls just
    // short and gives 1.
    const Case cases[] = {
        {10, 10, 16},   // 1.6 x 10
        {0, 5, 8},      // 7.5 -> 8
        {0, 3, 4},      // 4.5 -> 4, half to even
        {-135, 10, 1},  // 15 x 0.01f is just below 0.15, so 1.4999999 -> 1
    };
    for (const Case& c : cases) {
        EntityRig rig = Make("Brute", {.strength = c.strength});
        EXPECT_EQ(rig.Get<EntityStats>()->CalculateCriticalDamage(c.damage), c.expected)
            << c.strength << " " << c.damage;
    }
}

TEST_F(EntityStatsTest, MagicalAttackAddsTheTypeBonusAndMeetsResistancePlusIntelligence) {
    EntityRig attacker = Make("Mage", {.intelligence = 5});
    EntityRig target = Make("Target", {.intelligence = 1, .magicResistance = 2});
    auto* mine = attacker.Get<EntityStats>();
    auto* theirs = target.Get<EntityStats>();
    // Only Fire gets an entry, worth 7 on top of the attacker's intelligence of 5. Ice has none
    // and must count as a bonus of 0. The target resists with 2 plus 3 for its one point of
    // intelligence.
    mine->magicAttackDict[MagicAttackType::Fire] = Stat(7, 0);
    mine->DoMagicalDamage(attacker.entity, *theirs, MagicAttackType::Fire);  // 12 - (2 + 3)
    EXPECT_EQ(theirs->currentHealth.TotalValue(), 93);
    mine->DoMagicalDamage(attacker.entity, *theirs, MagicAttackType::Ice);  // 5 - 5
    EXPECT_EQ(theirs->currentHealth.TotalValue(), 93);
    // 1 - 5 would be -4, and a negative result would heal the target, so it stops at 0. The armor
    // check below has the same floor for negative damage.
    EXPECT_EQ(mine->CheckTargetResistance(*theirs, 1), 0) << "never negative";
    EXPECT_EQ(mine->CheckTargetArmor(*theirs, -3), 0);
}

TEST_F(EntityStatsTest, HugeHitsLeaveADeadEntityDeadInsteadOfWrappingItsHealthRound) {
    EntityRig rig = Make("Giant", {});
    auto* stats = rig.Get<EntityStats>();
    int deaths = 0;
    rig.Get<Death>()->OnDeathEvent.Add([&] { ++deaths; });
    DamageData hit;
    // 3e9 is beyond the int32 maximum of 2147483647, so the conversion to whole damage has to be
    // limited before it is subtracted.
    hit.SetData(nullptr, 3e9f, DamageType::Physical);
    for (int i = 0; i < 2; ++i) {
        ForceDraw(99);
        stats->GetDamageFrom(hit);
        // The cached total is read as well as the computed one further down, since a wrapped value
        // could show up as positive in either.
        EXPECT_LT(stats->currentHealth.CachedTotalValue(), 0) << "hit " << i;
    }
    // The death event is raised for each of the two hits, so listeners must expect it again on an
    // entity that is already dead.
    EXPECT_EQ(deaths, 2);
    // Even from 0 health, two such hits would reach -4294967294. The base value has to stop at the
    // int32 minimum, because wrapping round would bring the entity back to life.
    stats->TakeDamage(nullptr, std::numeric_limits<int32_t>::max());
    stats->TakeDamage(nullptr, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(stats->currentHealth.baseValue, std::numeric_limits<int32_t>::min());
    EXPECT_LT(stats->currentHealth.TotalValue(), 0);
    EXPECT_TRUE(stats->isDead());
}

TEST_F(EntityStatsTest, TakeDamageKillsOnlyBelowZero) {
    EntityRig rig = Make("Victim", {});
    auto* stats = rig.Get<EntityStats>();
    int healthChanged = 0;
    stats->onHealthChanged.Add([&] { ++healthChanged; });
    // Takes all of the starting 100 health. Two separate checks react: the stats' own flag needs a
    // value below zero, while the Death component already acts on the health event at zero.
    stats->TakeDamage(nullptr, 100);
    EXPECT_EQ(stats->currentHealth.TotalValue(), 0);
    EXPECT_FALSE(stats->isDead()) << "exactly zero is not below zero";
    EXPECT_TRUE(rig.Get<Death>()->IsDeath()) << "but the health event at zero still kills";
    stats->TakeDamage(nullptr, 1);
    EXPECT_TRUE(stats->isDead());
    EXPECT_EQ(healthChanged, 2);
}

TEST_F(EntityStatsTest, VulnerabilityAddsTenPercentUntilItsTimerEnds) {
    EntityRig rig = Make("Victim", {});
    auto* stats = rig.Get<EntityStats>();
    stats->MakeVulnerableFor(0.5f);
    EXPECT_TRUE(stats->isVulnerable());
    // Both results are ties, and they round to the even number in opposite directions, so the
    // total loss is 6 + 16 = 22.
    stats->DecreaseHealthBy(5);   // 5.5 -> 6
    stats->DecreaseHealthBy(15);  // 16.5 -> 16
    EXPECT_EQ(stats->currentHealth.baseValue, 78);
    // The two frame counts bracket the end of the half second: still vulnerable after 24 frames,
    // no longer after 26.
    Frames(24);
    EXPECT_TRUE(stats->isVulnerable());
    Frames(2);
    EXPECT_FALSE(stats->isVulnerable());
    stats->DecreaseHealthBy(5);
    EXPECT_EQ(stats->currentHealth.baseValue, 73);
}

TEST_F(EntityStatsTest, AnEarlierVulnerabilityTimerEndsALaterOne) {
    EntityRig rig = Make("Victim", {});
    auto* stats = rig.Get<EntityStats>();
    stats->MakeVulnerableFor(0.2f);
    stats->MakeVulnerableFor(1.0f);
    // Enough frames to pass 0.2 s but far short of 1 s. A second call does not replace the first
    // timer; whichever ends first clears the one shared flag.
    Frames(12);
    EXPECT_FALSE(stats->isVulnerable());
}

TEST_F(EntityStatsTest, IncreaseStatByTakesTheModifierBackWhenItsTimeIsUp) {
    EntityRig rig = Make("Buffed", {.strength = 3});
    auto* stats = rig.Get<EntityStats>();
    // Adds 4 as a modifier to a base of 3. The first 10 frames stay inside the 0.3 s, and the next
    // 10 go past its end.
    stats->IncreaseStatBy(4, 0.3f, stats->strength);
    EXPECT_EQ(stats->strength.TotalValue(), 7);
    Frames(10);
    EXPECT_EQ(stats->strength.TotalValue(), 7);
    Frames(10);
    EXPECT_EQ(stats->strength.TotalValue(), 3);
    // The entry itself must be gone from the list, not merely balanced by an opposite one.
    EXPECT_TRUE(stats->strength.ModifierList().empty());
}

// The timer belongs to the stat, not to the component that started it: a stat that dies first is left
// alone, and a stat whose buffer dies first still loses the modifier.
TEST_F(EntityStatsTest, IncreaseStatByOnAnotherEntitysStatOutlivesEitherSide) {
    {
        EntityRig buffer = Make("Shaman", {});
        EntityRig buffed = Make("Ally", {.strength = 3});
        buffer.Get<EntityStats>()->IncreaseStatBy(4, 0.1f, buffed.Get<EntityStats>()->strength);
        // The buffed stat dies while its timer is still running. The frames that follow pass the
        // 0.1 s mark, where a timer holding on to the dead stat would touch freed memory.
        DestroyImmediate(buffed.root);
        Frames(10);
        // The caster's own strength must not have received the modifier meant for the ally.
        EXPECT_TRUE(buffer.Get<EntityStats>()->strength.ModifierList().empty());
    }
    {
        EntityRig buffer = Make("Shaman", {});
        EntityRig buffed = Make("Ally", {.strength = 3});
        auto* stats = buffed.Get<EntityStats>();
        buffer.Get<EntityStats>()->IncreaseStatBy(4, 0.1f, stats->strength);
        EXPECT_EQ(stats->strength.TotalValue(), 7);
        // This time the component that started the timer is destroyed, and the total must still
        // fall from 7 back to 3.
        DestroyImmediate(buffer.root);
        Frames(10);
        EXPECT_EQ(stats->strength.TotalValue(), 3);
    }
}

TEST_F(EntityStatsTest, GetStatMapsEveryTypeAndRefusesOthers) {
    EntityRig rig = Make("Sheet", {});
    auto* s = rig.Get<EntityStats>();
    // Addresses are compared, so GetStat has to return a reference to the member itself; a copy
    // with an equal value would fail.
    const std::pair<StatType, Stat*> cases[] = {
        {StatType::Strength, &s->strength},
        {StatType::Agility, &s->agility},
        {StatType::Intelegence, &s->intelligence},
        {StatType::Vitality, &s->vitality},
        {StatType::PhysicalDamage, &s->PhysicalDamage},
        {StatType::CritChance, &s->critChance},
        {StatType::CritPower, &s->CritPower},
        {StatType::Health, &s->MaxHealth},
        {StatType::Armor, &s->Armor},
        {StatType::Evasion, &s->evasion},
        {StatType::MagicRes, &s->MagicResistance},
    };
    for (const auto& [type, stat] : cases)
        EXPECT_EQ(&s->GetStat(type), stat) << ToString(type);
    // The casts produce values that match none of the mapped types. GetStat must throw for them
    // instead of falling back to some stat.
    EXPECT_THROW(s->GetStat(static_cast<StatType>(11)), NotImplementedError);
    EXPECT_THROW(s->GetStat(static_cast<StatType>(-1)), NotImplementedError);
}

TEST_F(EntityStatsTest, AHitOnStatsWithoutADamageComponentLogsTheMissingSibling) {
    EntityRig rig = MakeEntity({.name = "Lone", .body = false},
                               [](EntityRig& r) { r.coreNode->AddComponent<EntityStats>(); });
    DamageData hit;
    hit.SetData(nullptr, 10, DamageType::Physical);
    ForceDraw(99);
    // The missing sibling does not stop the hit: 10 health is lost and the problem is only logged.
    // The log line starts with the entity's name, which is how the source can be found.
    rig.Get<EntityStats>()->GetDamageFrom(hit);
    EXPECT_EQ(rig.Get<EntityStats>()->currentHealth.TotalValue(), 90);
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"Lone 没有找到DamageComponent"}));
}

}  // namespace
}  // namespace tumble
