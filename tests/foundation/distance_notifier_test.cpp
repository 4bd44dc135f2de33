/*
 * Checks when a DistanceNotifier fires OnTarget as positions are fed to it. Tick picks the inside
 * or the outside check by the third constructor argument, both can also be called directly, and
 * the fourth argument limits the notifier to one firing, after which canTriggerEvent is false.
 */
#include "foundation/distance_notifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumble {
namespace {

// Away from the origin, so measuring from zero would fail: offset {3, 4, 0} would then give about
// 7.8 instead of 5.
const Vector3 kTarget{1, 2, 3};

TEST(DistanceNotifier, FiresByStraightLineDistanceInThreeDimensions) {
    struct Case {
        const char* what;
        Vector3 offset;  // from the target; the notifier's distance is 5
        bool insideFires;
        bool outsideFires;
    };
    // The limit belongs to both sides: at exactly 5, inside and outside each fire. {3, 4, 1} is
    // about 5.1 away, so a check that ignored z would take it for 5.
    const Case cases[] = {
        {"at the target", {0, 0, 0}, true, false},
        {"within", {1, 2, 2}, true, false},
        {"exactly at the distance", {3, 4, 0}, true, true},
        {"exactly at the distance along z", {0, 0, -5}, true, true},
        {"beyond only through z", {3, 4, 1}, false, true},
        {"far", {-10, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            DistanceNotifier notifier(kTarget, 5.0f, inside, false);
            int32_t fired = 0;
            notifier.OnTarget.Add([&fired] { ++fired; });
            notifier.Tick(kTarget + c.offset);
            EXPECT_EQ(fired, (inside ? c.insideFires : c.outsideFires) ? 1 : 0)
                << c.what << (inside ? " (inside)" : " (outside)");
        }
    }
}

TEST(DistanceNotifier, ChecksWorkWhicheverWayTheNotifierTicks) {
    DistanceNotifier notifier(kTarget, 5.0f, true, false);
    int32_t fired = 0;
    notifier.OnTarget.Add([&fired] { ++fired; });
    // At 6 units only the outside check may fire, although the notifier was built for inside.
    notifier.CheckOutside(kTarget + Vector3{0, 6, 0});
    notifier.CheckInside(kTarget + Vector3{0, 6, 0});
    EXPECT_EQ(fired, 1);
}

TEST(DistanceNotifier, WithoutTriggerOnceFiresOnEveryTickWhileTheConditionHolds) {
    DistanceNotifier notifier(kTarget, 2.0f, true, false);
    std::vector<float> firedAt;
    float current = 0;
    notifier.OnTarget.Add([&] { firedAt.push_back(current); });
    for (float x : {5.0f, 1.0f, 0.0f, 3.0f, 2.0f}) {
        current = x;
        notifier.Tick(kTarget + Vector3{x, 0, 0});
    }
    EXPECT_EQ(firedAt, (std::vector<float>{1.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(notifier.canTriggerEvent);
}

TEST(DistanceNotifier, TriggerOnceFiresOnTheFirstTickThatMeetsTheConditionOnly) {
    for (bool inside : {true, false}) {
        DistanceNotifier notifier(kTarget, 5.0f, inside, true);
        std::vector<float> firedAt;
        float current = 0;
        notifier.OnTarget.Add([&] { firedAt.push_back(current); });
        // Each path meets the limit at 5, later leaves the range and returns; the return must not
        // fire, so leaving does not rearm the notifier.
        const std::vector<float> path =
            inside ? std::vector<float>{9, 7, 5, 2, 8, 1} : std::vector<float>{1, 3, 5, 7, 2, 9};
        for (float x : path) {
            current = x;
            notifier.Tick(kTarget + Vector3{0, 0, x});
        }
        EXPECT_EQ(firedAt, std::vector<float>{5.0f}) << (inside ? "inside" : "outside");
        EXPECT_FALSE(notifier.canTriggerEvent);
    }
}

TEST(DistanceNotifier, DisarmedNotifierStaysSilent) {
    DistanceNotifier notifier(kTarget, 5.0f, true, false);
    int32_t fired = 0;
    notifier.OnTarget.Add([&fired] { ++fired; });
    notifier.canTriggerEvent = false;
    // Both calls meet their condition, at 0 and at 10 units, so the flag alone keeps them silent.
    notifier.Tick(kTarget);
    notifier.CheckOutside(kTarget + Vector3{10, 0, 0});
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace tumble
