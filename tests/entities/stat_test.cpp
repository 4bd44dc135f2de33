/*
 * Checks Stat, an integer made of a base value and a modifier sum, together with the events it
 * raises. An evaluation adds the two, caches the total, and raises the at-or-below-zero event and
 * then the zero event where they apply; modifier changes raise ValueChange after that. Reading
 * TotalValue() evaluates too, so a plain read can raise events. Flat and percent modifiers are
 * kept in lists of their own but feed the same sum, which stops at the 32-bit limits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "entities/stat.h"

namespace tumble {
namespace {

// Records the stat's events in order.
struct StatEvents {
    std::vector<std::string> seen;
    // The handlers capture this object, so it must stay in place for as long as the stat can raise
    // events.
    void Watch(Stat& stat) {
        stat.TotalValueLess_thanOrEqualZeroEvent.Add([this] { seen.push_back("<=0"); });
        stat.TotalValueZeroEvent.Add([this] { seen.push_back("==0"); });
        stat.ValueChange.Add([this] { seen.push_back("change"); });
    }
};

TEST(Stat, ConstructionEvaluatesOnceAndTotalIsBasePlusModifiers) {
    Stat stat(7, 3);
    EXPECT_EQ(stat.CachedTotalValue(), 10);
    EXPECT_EQ(stat.TotalValue(), 10);
    stat.SetBaseValue(1);
    // The cache still holds 7 + 3. The next evaluation, here caused by the modifier write, brings
    // in both changes: 1 + 4 = 5.
    EXPECT_EQ(stat.CachedTotalValue(), 10) << "writing the base does not evaluate";
    stat.SetModifierValue(4);
    EXPECT_EQ(stat.CachedTotalValue(), 5) << "writing the modifier does";
}

TEST(Stat, AtOrBelowZeroEventFiresOnEveryEvaluationIncludingPlainReads) {
    Stat stat(5, 0);
    StatEvents events;
    events.Watch(stat);
    stat.AddModifierValue(-8);  // -3
    EXPECT_EQ(events.seen, (std::vector<std::string>{"<=0", "change"}));
    events.seen.clear();
    EXPECT_EQ(stat.TotalValue(), -3);
    EXPECT_EQ(stat.TotalValue(), -3);
    // Each read raises the event again, but not ValueChange, so handlers must cope with being
    // called repeatedly.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"<=0", "<=0"})) << "level-triggered";
}

TEST(Stat, ExactlyZeroRaisesTheZeroEventAfterTheAtOrBelowZeroHandlers) {
    Stat stat(5, 0);
    StatEvents events;
    events.Watch(stat);
    stat.AddModifierValue(-5);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"<=0", "==0", "change"}));
}

TEST(Stat, HandlersThatLiftTheTotalStopTheZeroEvent) {
    Stat stat(0, 0);
    bool zeroSeen = false;
    stat.TotalValueLess_thanOrEqualZeroEvent.Add([&] { stat.SetModifierValue(2); });
    stat.TotalValueZeroEvent.Add([&] { zeroSeen = true; });
    // The total is 0, the first handler sets the modifier to 2, and the zero check then looks at
    // the new total instead of the old one. The caller gets 2 as well.
    EXPECT_EQ(stat.GetTotalValue(), 2);
    EXPECT_FALSE(zeroSeen);
}

TEST(Stat, ZeroModifiersChangeNothingAndRaiseNothing) {
    // The total is already 0, so any evaluation would raise an event. An empty record shows that
    // these calls return before evaluating.
    Stat stat(0, 0);
    StatEvents events;
    events.Watch(stat);
    stat.AddModifierValue(0);
    stat.RemoveModifierValue(0);
    stat.AddModifierPecent(0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(stat.ModifierList().empty());
    EXPECT_TRUE(stat.ModifierPercentList().empty());
}

TEST(Stat, RemovingAnAbsentFlatModifierStillSubtractsIt) {
    Stat stat(10, 0);
    stat.AddModifierValue(3);
    stat.AddModifierValue(3);
    stat.RemoveModifierValue(3);
    EXPECT_EQ(stat.ModifierList(), (std::vector<int32_t>{3}));
    EXPECT_EQ(stat.TotalValue(), 13);
    // No 4 is in the list, so the list stays as it is, but the sum still drops from 3 to -1 and
    // the total to 9.
    stat.RemoveModifierValue(4);
    EXPECT_EQ(stat.ModifierList(), (std::vector<int32_t>{3}));
    EXPECT_EQ(stat.TotalValue(), 9);
}

TEST(Stat, PercentModifiersRoundHalfToEvenInSinglePrecision) {
    struct Case {
        int32_t base;
        float percent;
        int32_t added;
    };
    // The halves tell this rounding from others: rounding away from zero would give 3 for 2.5 and
    // -3 for -2.5.
    const Case cases[] = {
        {5, 0.5f, 2},     // 2.5 -> 2
        {7, 0.5f, 4},     // 3.5 -> 4
        {10, 0.25f, 2},   // 2.5 -> 2
        {3, 0.5f, 2},     // 1.5 -> 2
        {-5, 0.5f, -2},   // -2.5 -> -2
        {100, 0.1f, 10},  // 10.0000001 in float -> 10
        {9, 0.1f, 1},     // 0.9 -> 1
    };
    for (const Case& c : cases) {
        Stat stat(c.base, 0);
        stat.AddModifierPecent(c.percent);
        EXPECT_EQ(stat.ModifierValue(), c.added) << c.base << " x " << c.percent;
    }
}

TEST(Stat, PercentRemovalUsesTheCurrentBaseAndLeavesARemainder) {
    Stat stat(10, 0);
    int changes = 0;
    stat.ValueChange.Add([&] { ++changes; });
    stat.AddModifierPecent(0.5f);  // +5
    stat.SetBaseValue(20);
    // The amount is worked out afresh from the base of 20, not remembered from the adding, so 5 -
    // 10 leaves -5.
    stat.RemoveModifierPecent(0.5f);  // -10
    EXPECT_EQ(stat.ModifierValue(), -5);
    EXPECT_TRUE(stat.ModifierPercentList().empty());
    // One change for adding and one for removing; writing the base raises none.
    EXPECT_EQ(changes, 2);
}

TEST(Stat, RemoveAllDropsFlatModifiersOnlyAndRaisesNoChange) {
    Stat stat(10, 0);
    stat.AddModifierValue(4);
    stat.AddModifierPecent(0.5f);
    int changes = 0;
    stat.ValueChange.Add([&] { ++changes; });
    stat.RemoveAllModifierValue();
    // The whole sum goes to 0, including the 5 that came from the percent modifier, although its
    // 0.5 stays in the list.
    EXPECT_EQ(stat.ModifierValue(), 0);
    EXPECT_EQ(stat.CachedTotalValue(), 10);
    EXPECT_TRUE(stat.ModifierList().empty());
    EXPECT_EQ(stat.ModifierPercentList(), (std::vector<float>{0.5f}));
    EXPECT_EQ(changes, 0);
}

TEST(Stat, PercentRemovalOnAStatWithoutPercentsStillDoesTheArithmetic) {
    Stat stat(10, 0);
    stat.RemoveModifierPecent(0.3f);
    // As with flat modifiers, no matching entry is needed: 10 * 0.3 = 3 is subtracted from 0.
    EXPECT_EQ(stat.ModifierValue(), -3);
}

// Sums past the 32-bit range stop at its limits: wrapping round would turn a dead entity's health positive.
TEST(Stat, SumsStopAtTheIntegerLimitsInsteadOfWrappingRound) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    Stat health(100, 0);
    health.AddModifierValue(-kMax);
    // The second step would reach -2 * kMax; the sum stops at kMin, so the total of 100 + kMin
    // stays negative.
    health.AddModifierValue(-kMax);
    EXPECT_EQ(health.ModifierValue(), kMin);
    EXPECT_LT(health.TotalValue(), 0);
    health.RemoveModifierValue(kMax);
    // Subtracting from kMin has nowhere to go, so the sum stays put.
    EXPECT_EQ(health.ModifierValue(), kMin);

    Stat strong(kMax, 0);
    strong.AddModifierValue(5);
    EXPECT_EQ(strong.CachedTotalValue(), kMax);
    // Subtracting a negative adds: 5 + kMax passes the limit and is held at kMax.
    strong.RemoveModifierValue(-kMax);
    EXPECT_EQ(strong.ModifierValue(), kMax);
    EXPECT_EQ(strong.TotalValue(), kMax);

    Stat weak(kMin, 0);
    weak.AddModifierPecent(-1.0f);  // round(kMin x -1) saturates to kMax
    EXPECT_EQ(weak.ModifierValue(), kMax);
    weak.RemoveModifierPecent(2.0f);  // round(kMin x 2) saturates to kMin
    // Subtracting kMin adds to a sum that is already at the top. kMin has no positive counterpart
    // in 32 bits, so it can't simply be negated first.
    EXPECT_EQ(weak.ModifierValue(), kMax);
    weak.SetBaseValue(kMax);
    weak.AddModifierValue(kMax);
    // Base and modifier are both at kMax here, so the final addition needs the limit as well.
    EXPECT_EQ(weak.TotalValue(), kMax);
}

}  // namespace
}  // namespace tumble
