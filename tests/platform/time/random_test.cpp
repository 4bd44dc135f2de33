/*
 * Checks a seeded random generator whose draws must repeat exactly for a given seed. Tests often
 * run two generators with the same seed side by side: if both give the same next draw, whatever
 * was done to one of them used up nothing from the sequence. Integer ranges leave out their
 * maximum, while float ranges may include both ends. Forced values wait in separate queues for
 * integers and floats and are handed out before the sequence goes on.
 */
#include "platform/time/random.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace tumble {
namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Pinned draws, computed by a separate implementation of xorshift128 and of the conversions. A change here
// changes every seeded run of the game.
TEST(RandomGenerator, SeedGivesTheSameDrawsOnEveryMachine) {
    RandomGenerator random(42);
    // Exact equality is meant here: a tolerance would let a changed conversion from raw bits to
    // float pass.
    EXPECT_EQ(random.Value(), 0.9081346988677979f);
    EXPECT_EQ(random.Value(), 0.7082350850105286f);
    EXPECT_EQ(random.Value(), 0.8050107955932617f);
    EXPECT_EQ(random.Value(), 0.9381629228591919f);

    random.Seed(42);
    std::vector<int32_t> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(random.Range(-5, 6));
    // The range is -5 to 5, since 6 is excluded; the list includes the top value 5.
    EXPECT_EQ(ints, (std::vector<int32_t>{-4, 3, 1, -1, 0, 5}));
}

TEST(RandomGenerator, SameSeedRepeatsAndReseedingRestarts) {
    auto draws = [](RandomGenerator& random) {
        std::vector<float> out;
        // Alternates integer and float draws so that both conversions share one sequence. The
        // integers are below 1000 and fit a float exactly.
        for (int i = 0; i < 50; ++i)
            out.push_back(i % 2 ? random.Value() : static_cast<float>(random.Range(0, 1000)));
        return out;
    };
    for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        RandomGenerator a(seed), b(seed);
        const std::vector<float> first = draws(a);
        EXPECT_EQ(first, draws(b));
        a.Seed(seed);
        EXPECT_EQ(draws(a), first);
        // For the last seed the addition wraps to 0, which is well defined for an unsigned value
        // and still a different seed.
        RandomGenerator other(seed + 1);
        EXPECT_NE(draws(other), first);
    }
    // A generator built without a seed behaves as one seeded with 0.
    RandomGenerator unseeded, zero(0);
    EXPECT_EQ(draws(unseeded), draws(zero));
}

TEST(RandomGenerator, IntRangeStaysInsideAndReachesBothEnds) {
    struct Case {
        int32_t min, max;
    };
    const std::vector<Case> cases = {{0, 2}, {-3, 3}, {5, 6}, {0, 10}, {-100, -90}, {kIntMax - 3, kIntMax}};
    RandomGenerator random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::map<int32_t, int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int32_t v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v];
        }
        // The widest of these ranges has ten values, so 5000 draws missing one of them would point
        // to a fault, not to chance.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));  // every value, so both ends
    }
    for (int i = 0; i < 5000; ++i) {
        // The span is 2 to the 32nd minus 1, too wide for int32_t, so max - min must not be
        // computed in that type. The lower limit needs no check because no int32_t lies below it.
        const int32_t v = random.Range(kIntMin, kIntMax);
        ASSERT_LT(v, kIntMax);
    }
}

TEST(RandomGenerator, IntRangeIsEvenAcrossValues) {
    RandomGenerator random(2024);
    constexpr int kDraws = 100000;
    std::vector<int> counts(10);
    for (int i = 0; i < kDraws; ++i)
        ++counts[static_cast<size_t>(random.Range(0, 10))];
    for (size_t v = 0; v < counts.size(); ++v) {
        SCOPED_TRACE(v);
        // About 10000 hits are expected per value, give or take 1000. The seed is fixed, so the
        // counts are the same on each run.
        EXPECT_NEAR(counts[v], kDraws / 10, kDraws / 100);
    }
    // A span of 3 * 2^30 does not divide the 2^32 raw draws: reducing them modulo the span alone would give
    // the lowest third of the range half of all draws instead of a third.
    constexpr int32_t kLowThirdEnd = kIntMin + (1 << 30);
    int low = 0;
    for (int i = 0; i < 30000; ++i)
        low += random.Range(kIntMin, 1 << 30) < kLowThirdEnd;
    // The tolerance of 0.02 is far smaller than the gap between a third and a half, so a plain
    // modulo would fail here.
    EXPECT_NEAR(low / 30000.0, 1.0 / 3.0, 0.02);
}

TEST(RandomGenerator, EmptyIntRangeGivesMinWithoutDrawing) {
    RandomGenerator random(9), reference(9);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, -3), 5);
    EXPECT_EQ(random.Range(kIntMax, kIntMin), kIntMax);
    // Both generators still agree on their first draw, so the three empty ranges took nothing from
    // the sequence.
    EXPECT_EQ(random.Value(), reference.Value());
}

TEST(RandomGenerator, FloatDrawsStayInsideTheirClosedRange) {
    struct Case {
        float min, max;
    };
    const float big = std::numeric_limits<float>::max();
    // {5, -5} shows that reversed float limits still span the range, unlike reversed integer
    // limits, which give min. For {-big, big} the width overflows a float to infinity, which is
    // why each draw is checked for being finite.
    const std::vector<Case> cases = {{0, 1},  {-1, 1},     {-0.1f, 0.3f},   {2, 2},
                                     {5, -5}, {-big, big}, {1e-30f, 2e-30f}};
    RandomGenerator random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        // Summed as a double, because a few draws near the largest float would overflow a float
        // total.
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            sum += v;
        }
        const double mid = (static_cast<double>(low) + high) / 2;
        EXPECT_NEAR(sum / 5000, mid, (static_cast<double>(high) - low) * 0.02 + 1e-36);
    }
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(RandomGenerator, ForcedValuesComeFirstInOrderThenTheSequenceResumes) {
    RandomGenerator random(11), reference(11);
    random.ForceInt(7);
    random.ForceInt(-100);  // outside the range asked for: returned as is
    random.ForceFloat(2.5f);
    random.ForceFloat(0.25f);

    // Forced integers come back in the order they were queued, and the range is not applied to
    // them.
    EXPECT_EQ(random.Range(0, 10), 7);
    EXPECT_EQ(random.Value(), 2.5f);  // floats are their own queue
    EXPECT_EQ(random.Range(0, 10), -100);
    EXPECT_EQ(random.Range(-1.0f, 1.0f), 0.25f);  // a float range takes a forced float too
    // Forcing did not advance the sequence.
    EXPECT_EQ(random.Range(0, 10), reference.Range(0, 10));
    EXPECT_EQ(random.Value(), reference.Value());
    EXPECT_EQ(random.Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
}

TEST(RandomGenerator, ForcedValuesSurviveReseedingButNotClearing) {
    RandomGenerator random(1), reference(5);
    random.ForceInt(3);
    random.ForceFloat(0.75f);
    // Reseeding restarts the sequence but leaves both queues filled. The forced draws then use
    // none of it, so the next real draw equals the first one of a fresh generator seeded with 5.
    random.Seed(5);
    EXPECT_EQ(random.Range(100, 200), 3);
    EXPECT_EQ(random.Value(), 0.75f);
    EXPECT_EQ(random.Value(), reference.Value());

    random.ForceInt(1);
    random.ForceInt(2);
    random.ForceFloat(0.5f);
    // Empties both queues without moving the sequence: each generator has made one real draw so
    // far, and they go on in step.
    random.ClearForced();
    EXPECT_EQ(random.Range(100, 200), reference.Range(100, 200));
    EXPECT_EQ(random.Value(), reference.Value());
}

}  // namespace
}  // namespace tumble
