/*
 * Checks what colour a Gradient gives at a time t, both blended between keys and in Fixed mode,
 * with keys set in code or read from JSON. Colour and alpha come from two separate key lists, so
 * an expected value has to be worked out from both; ExpectColor then compares the four channels
 * with a small tolerance.
 */
#include <gtest/gtest.h>

#include "platform/render/gradient.h"
#include "platform/serialization/json_utility.h"

namespace tumble {
namespace {

void ExpectColor(Color actual, Color expected, float t) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "r at " << t;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "g at " << t;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "b at " << t;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "a at " << t;
}

TEST(Gradient, ColourAndAlphaKeysBlendSeparately) {
    Gradient g;
    // At t = 0.25 the colour is a quarter of the way from red to blue, (0.75, 0, 0.25), while
    // alpha is halfway from 1 at time 0 to 0 at time 0.5, giving 0.5.
    g.SetKeys({{Color{1, 0, 0, 0.2f}, 0}, {Color{0, 0, 1, 0.9f}, 1}}, {{1, 0}, {0, 0.5f}});
    struct Point {
        float t;
        Color expected;
    };
    // The colour keys' own alpha is not used; alpha comes from the alpha keys (and holds after the last).
    for (const Point& p :
         {Point{-1, {1, 0, 0, 1}}, Point{0, {1, 0, 0, 1}}, Point{0.25f, {0.75f, 0, 0.25f, 0.5f}},
          Point{0.5f, {0.5f, 0, 0.5f, 0}}, Point{1, {0, 0, 1, 0}}, Point{2, {0, 0, 1, 0}}})
        ExpectColor(g.Evaluate(p.t), p.expected, p.t);
}

TEST(Gradient, FixedModeTakesTheNextKeyAndNoKeysGiveOpaqueWhite) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.colorKeys = {{Color{0, 1, 0, 1}, 0.5f}, {Color{1, 1, 1, 1}, 1}, {Color{0, 0, 0, 1}, 0}};  // any order
    // In sorted order the keys are 0, 0.5 and 1, so 0.25 takes the green key at 0.5 and 0.75 takes
    // the white key at 1.
    ExpectColor(g.Evaluate(0.25f), {0, 1, 0, 1}, 0.25f);
    ExpectColor(g.Evaluate(0.75f), {1, 1, 1, 1}, 0.75f);
    ExpectColor(Gradient{}.Evaluate(0.3f), {1, 1, 1, 1}, 0.3f);
}

TEST(Gradient, ReadsItsContentForm) {
    auto g = JsonUtility::FromJson<Gradient>(
        R"({"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#00FF00", "time": 1}],
            "alphaKeys": [{"alpha": 0.5, "time": 0}]})");
    // A single alpha key holds its 0.5 at other times too.
    ExpectColor(g.Evaluate(0.5f), {0.5f, 0.5f, 0, 0.5f}, 0.5f);
}

}  // namespace
}  // namespace tumble
