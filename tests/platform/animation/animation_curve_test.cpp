#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/animation_curve.h"
#include "platform/serialization/json_utility.h"

namespace tumble {
namespace {

struct CurvePoint {
    float t;
    float expected;
};

void ExpectPoints(const AnimationCurve& curve, std::initializer_list<CurvePoint> points) {
    for (const CurvePoint& p : points)
        EXPECT_NEAR(curve.Evaluate(p.t), p.expected, 1e-5f) << "at t = " << p.t;
}

TEST(AnimationCurve, ALinearCurveIsAStraightLineAndClampsPastItsEnds) {
    // The width curve of an aiming line: (0, 0.05) to (1, 0.01).
    ExpectPoints(
        AnimationCurve::Linear(0, 0.05f, 1, 0.01f),
        {{-1, 0.05f}, {0, 0.05f}, {0.25f, 0.04f}, {0.5f, 0.03f}, {1, 0.01f}, {1.5f, 0.01f}, {100, 0.01f}});
}

TEST(AnimationCurve, SmoothKeysAreFlatAtTheEndsAndFollowTheirNeighboursBetween) {
    AnimationCurve hill{{0, 0}, {0.5f, 1}, {1, 0}};
    // The middle key's tangent is the slope between its neighbours (0 here), the ends are flat: a symmetric
    // hill.
    ExpectPoints(hill, {{0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {1, 0}});
    AnimationCurve ramp{{0, 0}, {1, 1}, {2, 2}};
    // The middle key of a straight run keeps its slope: the curve passes it without a bend.
    EXPECT_NEAR(ramp.Evaluate(0.9f) + ramp.Evaluate(1.1f), 2.0f, 1e-5f);
    EXPECT_GT(ramp.Evaluate(1.1f), ramp.Evaluate(1.0f));
}

TEST(AnimationCurve, FreeTangentsConstantKeysAndEaseInOut) {
    AnimationCurve free{{0, 0, 0, 1, TangentMode::Free}, {1, 1, 1, 0, TangentMode::Free}};
    ExpectPoints(free, {{0.3f, 0.3f}, {0.8f, 0.8f}});  // slopes 1 at both ends of a unit rise: a line
    AnimationCurve steps{{0, 1, 0, 0, TangentMode::Constant}, {0.5f, 3, 0, 0, TangentMode::Constant}, {1, 5}};
    ExpectPoints(steps, {{0.1f, 1}, {0.49f, 1}, {0.5f, 3}, {0.99f, 3}, {1, 5}});
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    ExpectPoints(ease, {{0, 0}, {1, 5}, {2, 10}, {3, 10}});
    EXPECT_LT(ease.Evaluate(0.2f), 1.0f);  // slower than the straight line near the start
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    ExpectPoints(AnimationCurve{}, {{-1, 0}, {0, 0}, {5, 0}});
    ExpectPoints(AnimationCurve{{0.5f, 7}}, {{-1, 7}, {0.5f, 7}, {5, 7}});
}

TEST(AnimationCurve, WrapModesDecideOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.postWrapMode = CurveWrapMode::Loop;
    curve.preWrapMode = CurveWrapMode::PingPong;
    ExpectPoints(curve, {{1.25f, 0.25f}, {2.5f, 0.5f}, {-0.25f, 0.25f}, {-1.75f, 0.25f}});
}

TEST(AnimationCurve, ATimeWithoutAPlaceOnTheCurveGivesNaN) {
    // 0/0 progress, or an endless time wrapped by a loop, has no segment to stand in.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        CurveWrapMode mode;
        float t;
    };
    const Case cases[] = {{CurveWrapMode::Clamp, nan},    {CurveWrapMode::Loop, nan},
                          {CurveWrapMode::PingPong, nan}, {CurveWrapMode::Loop, inf},
                          {CurveWrapMode::Loop, -inf},    {CurveWrapMode::PingPong, inf}};
    for (const Case& c : cases) {
        AnimationCurve curve{{0, 1}, {0.5f, 2}, {1, 3}};
        curve.preWrapMode = curve.postWrapMode = c.mode;
        EXPECT_TRUE(std::isnan(curve.Evaluate(c.t)))
            << "t = " << c.t << ", mode " << static_cast<int>(c.mode);
    }
    // Clamping still gives infinite times the end values.
    ExpectPoints(AnimationCurve{{0, 1}, {1, 3}}, {{inf, 3}, {-inf, 1}});
}

TEST(AnimationCurve, KeysOutOfOrderEvaluateAsSortedAndAddKeyKeepsTheOrder) {
    AnimationCurve curve{{1, 1, 0, 0, TangentMode::Linear}, {0, 0, 0, 0, TangentMode::Linear}};
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, 1e-5f);
    EXPECT_EQ(curve.AddKey(0.5f, 9), 1u);
    EXPECT_EQ(curve.AddKey(Keyframe{0.5f, 0.5f, 0, 0, TangentMode::Linear}), 1u);  // same time: replaced
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.keys[0].time, 0);
    EXPECT_EQ(curve.keys[1].value, 0.5f);
    EXPECT_EQ(curve.keys[2].time, 1);
    EXPECT_NEAR(curve.Evaluate(0.75f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, ReadsAndWritesItsContentForm) {
    auto curve = JsonUtility::FromJson<AnimationCurve>(
        R"({"keys": [{"time": 0, "value": 0.05, "tangentMode": "Linear"}, {"time": 1, "value": 0.01, "tangentMode": "Linear"}],
            "postWrapMode": "Loop"})");
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_EQ(curve.postWrapMode, CurveWrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.03f, 1e-6f);
    auto again = JsonUtility::FromJson<AnimationCurve>(JsonUtility::ToJson(curve));
    EXPECT_NEAR(again.Evaluate(1.5f), 0.03f, 1e-6f);
}

}  // namespace
}  // namespace tumble
