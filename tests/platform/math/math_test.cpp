/*
 * Checks vector, scalar, angle, quaternion and damping functions against results worked out by
 * hand or by a second route. Tests are mostly tables: each row is fed through the function in a
 * loop, with a SCOPED_TRACE naming the row that failed. Quaternion tests look at what a rotation
 * does to a vector, or at the angle between two rotations, because q and -q stand for the same
 * turn. Exact comparison is kept for results that must be a fixed value, such as the identity
 * returned for a zero axis or direction. The SmoothDamp tests carry a velocity variable from call
 * to call, since the function both reads and updates it.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tumble {
namespace {

using namespace math;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Also serves as the "no speed limit" argument in the SmoothDamp tests.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tolerance applies to each component separately, not to the distance between the vectors. The
// checks are non-fatal, so one bad vector reports all of its wrong components.
void ExpectVecNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q and -q both count.
void ExpectSameRotation(Quaternion a, Quaternion b, float toleranceDegrees = 1e-3f) {
    // Relies on Angle giving the same result for b and -b, which has its own test below. A NaN
    // angle fails too, because a comparison with NaN is false.
    EXPECT_LT(Angle(a, b), toleranceDegrees)
        << "a=(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") b=(" << b.w << ", " << b.x << ", "
        << b.y << ", " << b.z << ")";
}

// The threshold itself belongs to the zero side: a vector of exactly kNormalizeEpsilon gives zero,
// the next longer one gives a unit vector.
TEST(Math, NormalizedIsZeroAtOrBelowTheThresholdAndUnitAbove) {
    // The very next float after the threshold, so a change from <= to < or a slightly different
    // constant shows up.
    const float above = std::nextafter(kNormalizeEpsilon, 1.0f);
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{kNormalizeEpsilon, 0, 0}, {0, 0, 0}},
        {{0, -kNormalizeEpsilon, 0}, {0, 0, 0}},
        {{6e-6f, 0, 8e-6f}, {0, 0, 0}},  // length 1e-5 from components
        {{above, 0, 0}, {1, 0, 0}},
        {{0, 0, -above}, {0, 0, -1}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{-2e6f, 2e6f, 0}, {-0.70710678f, 0.70710678f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "input (" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")");
        ExpectVecNear(Normalized(c.input), c.expected, 1e-6f);
        // The 2D overload has to agree with the 3D one once y is dropped. For (-2e6, 2e6, 0) both
        // see only x and give -1; for a row with nothing but y both see a zero vector.
        const Vector2 flat = Normalized(Vector2(c.input.x, c.input.z));
        EXPECT_NEAR(flat.x, Normalized(Vector3(c.input.x, 0, c.input.z)).x, 1e-6f);
        EXPECT_NEAR(flat.y, Normalized(Vector3(c.input.x, 0, c.input.z)).z, 1e-6f);
    }
}

// Inputs are picked for whole-number answers: 4 + 9 + 36 = 49 gives length 7, and the differences
// (3, 4) and (2, 3, 6) give distances 5 and 7.
TEST(Math, VectorBasicsAgreeWithHandResults) {
    EXPECT_FLOAT_EQ(Magnitude(Vector3(2, 3, 6)), 7.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(2, 3, 6)), 49.0f);
    EXPECT_FLOAT_EQ(Magnitude(Vector2(-3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector2(-3, 4)), 25.0f);
    EXPECT_FLOAT_EQ(Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 2, 3), Vector3(3, 5, 9)), 7.0f);
    EXPECT_FLOAT_EQ(Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    EXPECT_FLOAT_EQ(Dot(Vector2(1, 2), Vector2(-3, 4)), 5.0f);
    // The 2D cross is the z of the 3D one: positive when b lies counter-clockwise of a in the xy plane.
    EXPECT_FLOAT_EQ(Cross(Vector2(1, 0), Vector2(0, 1)), 1.0f);
    EXPECT_FLOAT_EQ(Cross(Vector2(0, 1), Vector2(1, 0)), -1.0f);
    // Both sides are 2 * 5 - 3 * 4 = -2, which ties the 2D sign convention to the 3D one for
    // vectors off the axes.
    EXPECT_FLOAT_EQ(Cross(Vector2(2, 3), Vector2(4, 5)), Cross(Vector3(2, 3, 0), Vector3(4, 5, 0)).z);
    // x cross y gives +z and y cross z gives +x; swapped operands would flip the sign.
    ExpectVecNear(Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    ExpectVecNear(Cross(Vector3(0, 1, 0), Vector3(0, 0, 1)), Vector3(1, 0, 0));
}

// A t outside [0, 1] must stop at the nearer end instead of extrapolating: t = -1 gives 10, not 0,
// and t = 3 gives 20, not 40.
TEST(Math, LerpClampsTAndClampKeepsBounds) {
    struct Case {
        float t;
        float expected;  // between 10 and 20
    };
    const std::vector<Case> cases = {{-1, 10}, {0, 10}, {0.25f, 12.5f}, {1, 20}, {3, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, c.t), c.expected);
        // This y runs from -10 to -20, so the expected value is the negated one: t = 0.25 gives
        // -12.5. It also covers interpolation towards a smaller number.
        EXPECT_FLOAT_EQ(Lerp(Vector2(10, -10), Vector2(20, -20), c.t).y, -c.expected);
        ExpectVecNear(Lerp(Vector3(10, 0, 10), Vector3(20, 0, 20), c.t), Vector3(c.expected, 0, c.expected));
    }
    EXPECT_FLOAT_EQ(Clamp(-5.0f, -1.0f, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(Clamp(0.5f, -1.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Clamp(5.0f, -1.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5, -1, 1), -1);
    EXPECT_EQ(Clamp(0, -1, 1), 0);
    // The largest int would overflow if clamping were done by adding or subtracting a bound rather
    // than by comparing.
    EXPECT_EQ(Clamp(std::numeric_limits<int32_t>::max(), -1, 1), 1);
    EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Clamp01(0.7f), 0.7f);
    EXPECT_FLOAT_EQ(Clamp01(1.1f), 1.0f);
}

// The result is in degrees with y as the first argument. The origin has no direction and is
// defined as 0.
TEST(Math, Atan2DegCoversTheHalfOpenCircle) {
    struct Case {
        float y, x, expected;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},
        {0, 1, 0},
        {1, 1, 45},
        {1, 0, 90},
        {0, -1, 180},
        {-0.0f, -1, 180},  // atan2 gives -180 here; the range is (-180, 180]
        {-1, 0, -90},
        {-1, -1, -135},
        {-1e-3f, -1, -179.94270f},
        {1, -1, 135},
        {-1e-30f, -1, 180},  // closer to -180 than a float can tell, so it is the half turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y=" << c.y << " x=" << c.x);
        const float result = Atan2Deg(c.y, c.x);
        EXPECT_FLOAT_EQ(result, c.expected);
        // The open lower end leaves one value for each direction: the half turn reads as 180,
        // whichever side of it the input came from.
        EXPECT_GT(result, -180.0f);
        EXPECT_LE(result, 180.0f);
    }
    // An equality check cannot tell -0 from 0, so the sign bit is inspected. std::atan2(-0, +0)
    // returns -0, which must not leak out.
    EXPECT_FALSE(std::signbit(Atan2Deg(-0.0f, 0.0f)));
}

// Ties go to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Values beyond the
// int32 range stop at its ends and NaN gives 0; a plain cast of those would be undefined
// behaviour.
TEST(Math, RoundingToIntRoundsHalfToEvenAndSaturates) {
    struct Case {
        float value;
        int32_t round, ceil, floor;
    };
    // Some rows sit on float limits. 16777215 is 2^24 - 1, where adding 0.5 already rounds up to
    // 16777216. 2147483648 is one more than INT32_MAX, which itself has no exact float, while
    // -2147483648 is exactly INT32_MIN.
    const std::vector<Case> cases = {
        {0.5f, 0, 1, 0},
        {1.5f, 2, 2, 1},
        {2.5f, 2, 3, 2},
        {3.5f, 4, 4, 3},
        {-0.5f, 0, 0, -1},
        {-1.5f, -2, -1, -2},
        {-2.5f, -2, -2, -3},
        {0.49999997f, 0, 1, 0},  // the float just below one half: adding 0.5 and flooring would give 1
        {2.7f, 3, 3, 2},
        {-2.7f, -3, -2, -3},
        {0.0f, 0, 0, 0},
        {-0.0f, 0, 0, 0},
        {16777215.0f, 16777215, 16777215, 16777215},
        {3e9f, INT32_MAX, INT32_MAX, INT32_MAX},
        {-3e9f, INT32_MIN, INT32_MIN, INT32_MIN},
        {-2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN},
        {2147483648.0f, INT32_MAX, INT32_MAX, INT32_MAX},
        {kInf, INT32_MAX, INT32_MAX, INT32_MAX},
        {-kInf, INT32_MIN, INT32_MIN, INT32_MIN},
        {kNaN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value=" << c.value);
        EXPECT_EQ(RoundToInt(c.value), c.round);
        EXPECT_EQ(CeilToInt(c.value), c.ceil);
        EXPECT_EQ(FloorToInt(c.value), c.floor);
    }
}

// Whole turns are removed until the angle lies in (-180, 180]: 190 - 360 = -170, and -540 + 720 =
// 180. Both -180 and 180 read as 180, the same convention as Atan2Deg.
TEST(Math, SignedAngle180WrapsIntoHalfOpenRange) {
    struct Case {
        float in, out;
    };
    const std::vector<Case> cases = {{0, 0},      {90, 90},  {180, 180}, {-180, 180}, {190, -170},
                                     {-190, 170}, {359, -1}, {540, 180}, {-540, 180}, {720, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in=" << c.in);
        EXPECT_FLOAT_EQ(SignedAngle180(c.in), c.out);
    }
}

// Rows with one angle fix the direction of each axis turn; rows with two angles fix the order. For
// (90, 0, 90) the z turn takes (1, 0, 0) to (0, 1, 0), then the x turn takes that to (0, 0, 1).
TEST(Math, EulerRotatesClockwiseLookingAlongEachAxisAndAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right: forward turns to right
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // and right turns to back
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll: right turns to up
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch: forward turns to down
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        // Order: z first (right -> up), then x (up -> forward). Applying x first would leave up.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        // Order: z first (right -> up), then y (up stays). Applying y first would give back.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // x before y: forward -> down (x), down stays under y. y first would give right and then right.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 0}, {0.3f, -0.4f, 0.5f}, {0.3f, -0.4f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectVecNear(Rotate(Euler(c.euler), c.input), c.expected);
        // The three-float overload must read its arguments in the same x, y, z order as the vector
        // one.
        ExpectVecNear(Rotate(Euler(c.euler.x, c.euler.y, c.euler.z), c.input), c.expected);
    }
}

TEST(Math, EulerEqualsTheProductOfAxisRotations) {
    // Unequal angles that are not multiples of 90, so a swapped order or a wrong sign cannot
    // cancel out.
    const Vector3 angles(31, -47, 122);
    // In a quaternion product the rightmost factor acts first, so y * x * z turns about z, then x,
    // then y.
    const Quaternion expected = AngleAxis(angles.y, Vector3(0, 1, 0)) *
                                AngleAxis(angles.x, Vector3(1, 0, 0)) * AngleAxis(angles.z, Vector3(0, 0, 1));
    ExpectSameRotation(Euler(angles), expected, 1e-4f);
    const Quaternion identity = Euler(0, 0, 0);
    // Compared by component because the sign matters here: -1 for w would be the same rotation,
    // and ExpectSameRotation would accept it.
    EXPECT_FLOAT_EQ(identity.w, 1.0f);
    EXPECT_FLOAT_EQ(identity.x, 0.0f);
    EXPECT_FLOAT_EQ(identity.y, 0.0f);
    EXPECT_FLOAT_EQ(identity.z, 0.0f);
}

TEST(Math, AngleAxisNormalisesTheAxisAndTreatsZeroAsIdentity) {
    // The axis has length 5, yet the turn stays 90 degrees: only the direction of the axis counts.
    ExpectVecNear(Rotate(AngleAxis(90, Vector3(0, 5, 0)), Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectVecNear(Rotate(AngleAxis(-90, Vector3(0, 0, 2)), Vector3(1, 0, 0)), Vector3(0, -1, 0));
    // A third of a turn about the diagonal cycles the axes x -> y -> z.
    ExpectVecNear(Rotate(AngleAxis(120, Vector3(1, 1, 1)), Vector3(1, 0, 0)), Vector3(0, 1, 0));
    // A zero axis gives no direction to turn about, so the 45 degrees are dropped and the exact
    // identity comes back.
    const Quaternion none = AngleAxis(45, Vector3(0, 0, 0));
    EXPECT_EQ(none, Quaternion(1, 0, 0, 0));
    // Measured from the identity, a rotation's angle is the one it was built with, whatever its
    // axis.
    EXPECT_NEAR(Angle(Quaternion(1, 0, 0, 0), AngleAxis(37, Vector3(0.2f, -1, 0.4f))), 37.0f, 1e-3f);
}

// Runs all 8 * 9 * 7 = 504 combinations. Pitch stays within 89 degrees of level, where one triple
// in [0, 360) stands for each rotation, so the input can be expected back.
TEST(Math, EulerAnglesRecoversTheAnglesAwayFromGimbalLock) {
    const std::vector<float> pitches = {-89, -60, -12.5f, 0, 0.001f, 33, 75, 89};
    const std::vector<float> yaws = {-170, -30, 0, 45, 90, 179, 181, 270, 359.5f};
    const std::vector<float> rolls = {-135, -1, 0, 10, 90, 180, 300};
    // One added turn is enough, as the angles in the lists all lie above -360.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    // Distance around the circle, so 359.9999 counts as near 0.
    auto circular = [](float a, float b) {
        const float d = std::fmod(std::abs(a - b), 360.0f);
        return std::min(d, 360.0f - d);
    };
    for (float x : pitches) {
        for (float y : yaws) {
            for (float z : rolls) {
                SCOPED_TRACE(testing::Message() << "euler (" << x << ", " << y << ", " << z << ")");
                const Vector3 back = EulerAngles(Euler(x, y, z));
                // Pitch is compared directly, not around the circle, so a pitch of 0 has to come
                // back near 0 and not as 359.999.
                EXPECT_NEAR(back.x, wrap(x), 2e-3f);
                EXPECT_LT(circular(back.y, wrap(y)), 2e-3f) << back.y;
                EXPECT_LT(circular(back.z, wrap(z)), 2e-3f) << back.z;
                for (float component : {back.x, back.y, back.z}) {
                    EXPECT_GE(component, 0.0f);
                    EXPECT_LT(component, 360.0f);
                }
            }
        }
    }
}

TEST(Math, EulerAnglesIsAnInverseForEveryRotation) {
    // Pitches outside [-90, 90] come back as the equivalent triple; at +-90 the roll folds into the yaw.
    struct Case {
        Vector3 euler;
        Vector3 expected;  // what EulerAngles reads back
    };
    // Past the pole the pitch is mirrored and the other two angles gain half a turn: (120, 10, 20)
    // becomes (180 - 120, 10 + 180, 20 + 180). At pitch 90 the yaw takes 30 - 40 = -10, which
    // reads as 350; at -90 it takes 30 + 40 = 70.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},        {{120, 10, 20}, {60, 190, 200}},   {{-120, 0, 0}, {300, 180, 180}},
        {{90, 30, 0}, {90, 30, 0}},    {{90, 30, 40}, {90, 350, 0}},  // pitch down: roll turns against yaw
        {{-90, 30, 40}, {270, 70, 0}},                                // pitch up: roll adds to yaw
        {{270, 0, 15}, {270, 15, 0}},  {{0, 720.5f, -360}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const Quaternion q = Euler(c.euler);
        const Vector3 back = EulerAngles(q);
        ExpectVecNear(back, c.expected, 2e-3f);
        // Even where the triple differs from the input, building a rotation from it must lead back
        // to the same one.
        ExpectSameRotation(Euler(back), q);
    }
    // A yaw a hair below zero wraps to just under 360, never to 360 itself.
    const float nearlyZero = EulerAngles(Euler(0, -1e-6f, 0)).y;
    EXPECT_GE(nearlyZero, 0.0f);
    EXPECT_LT(nearlyZero, 360.0f);
    // A non-unit quaternion reads as the rotation it stands for.
    const Quaternion scaled = Euler(10, 20, 30) * 3.0f;
    ExpectVecNear(EulerAngles(scaled), Vector3(10, 20, 30), 2e-3f);
}

TEST(Math, FromToRotationTakesTheShortestTurnBetweenDirections) {
    // Inputs need not be unit length. For opposite directions many axes give a valid half turn, so
    // the test checks where the vector lands and how far it turned, not the axis.
    struct Case {
        Vector3 from, to;
        float expectedDegrees;  // negative when there is no round figure
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{0, 0, 2}, {3, 0, 0}, 90},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{1, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{0, -1, 0}, {0, 4, 0}, 180},
        {{1, 2, 3}, {-1, -2, -3}, 180},
        {{0.3f, -0.5f, 0.8f}, {-0.6f, 0.1f, 0.2f}, -1},  // -1: no round figure to compare with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z
                                        << ") to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")");
        const Quaternion q = FromToRotation(c.from, c.to);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVecNear(Rotate(q, Normalized(c.from)), Normalized(c.to));
        const glm::dvec3 from = glm::normalize(glm::dvec3(c.from)), to = glm::normalize(glm::dvec3(c.to));
        // The reference angle is computed in double, apart from the functions under test. The
        // clamp keeps a dot product that rounds slightly past 1 from making acos return NaN.
        const float between = static_cast<float>(std::acos(std::clamp(glm::dot(from, to), -1.0, 1.0)) *
                                                 180.0 / 3.14159265358979323846);
        // Landing on the target is not enough, since a longer way round would also get there; the
        // total turn must equal the angle between the directions.
        EXPECT_NEAR(Angle(Quaternion(1, 0, 0, 0), q), between, 1e-2f);
        if (c.expectedDegrees >= 0) {
            // Checks the reference angle itself against the hand-written figure.
            EXPECT_NEAR(between, c.expectedDegrees, 1e-3f);
        }
    }
    // With either direction zero there is nothing to turn towards, and the result is the exact
    // identity.
    EXPECT_EQ(FromToRotation(Vector3(0), Vector3(1, 0, 0)), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(FromToRotation(Vector3(1, 0, 0), Vector3(0)), Quaternion(1, 0, 0, 0));
}

TEST(Math, LookRotationPointsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward, up;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}},           {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -3}, {0, 1, 0}},          {{1, 1, 1}, {0, 1, 0}},
        {{0.2f, -0.7f, 0.1f}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},
        {{1, 0, 0}, {0, 0, -2}},          {{0, 1, 0}, {0, 1, 0}},
        {{0, -5, 0}, {0, 1, 0}},  // up along forward
        {{1, 0, 0}, {0, 0, 0}},   // no up given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ") up ("
                     << c.up.x << ", " << c.up.y << ", " << c.up.z << ")");
        const Quaternion q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const Vector3 f = Normalized(c.forward);
        ExpectVecNear(Rotate(q, Vector3(0, 0, 1)), f);
        const Vector3 rotatedUp = Rotate(q, Vector3(0, 1, 0));
        // The up direction that can be honoured is the given one minus its part along forward:
        // forward (0, 0, 1) with up (1, 1, 0) gives (0.707, 0.707, 0).
        const Vector3 wanted = Normalized(c.up - Dot(c.up, f) * f);
        // The wanted up is zero when up lies along forward or was not given. The roll is then
        // free, and only the forward direction and unit length are checked.
        if (wanted != Vector3(0)) ExpectVecNear(rotatedUp, wanted);
    }
    ExpectSameRotation(LookRotation(Vector3(1, 0, 0)), Euler(0, 90, 0));
    // Straight down leaves no part of a vertical up to follow, yet the single-argument call must
    // still give this particular roll.
    ExpectSameRotation(LookRotation(Vector3(0, -1, 0)), Euler(90, 0, 0));
    EXPECT_EQ(LookRotation(Vector3(0)), Quaternion(1, 0, 0, 0));
}

// The result lies between 0 and 180, so a turn of 200 reads as 360 - 200 = 160. The 0.01 degree
// row catches a float arccosine: the cosine of half that angle rounds to 1, which would read as 0.
// Multiplying the extra turn on the left or on the right must not matter.
TEST(Math, AngleBetweenRotationsIgnoresSignAndStaysAccurateWhenSmall) {
    const Quaternion a = Euler(10, 20, 30);
    struct Case {
        Quaternion b;
        float expected;
    };
    const std::vector<Case> cases = {
        {a, 0},
        {-a, 0},  // the same rotation
        {a * AngleAxis(90, Vector3(0, 1, 0)), 90},
        {AngleAxis(179, Vector3(1, 0, 0)) * a, 179},
        {AngleAxis(200, Vector3(1, 0, 0)) * a, 160},
        {a * AngleAxis(0.01f, Vector3(0, 0, 1)), 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_NEAR(Angle(a, c.b), c.expected, 2e-3f);
        EXPECT_NEAR(Angle(c.b, a), c.expected, 2e-3f);
    }
}

TEST(Math, SmoothDampFollowsTheSpringFormula) {
    // One step from rest, worked by hand: omega 2, x 0.2, decay 1 / 1.22108.
    float velocity = 0;
    // The arithmetic: the first move is 2 * (0 - 1) * 0.1 = -0.2, so the offset from the target
    // becomes (-1 - 0.2) * decay and the new velocity 2 * 0.2 * decay. That puts out near 0.0173.
    // The infinite limit keeps the speed clamp out of it.
    const float out = SmoothDamp(0, 1, velocity, 1.0f, kInf, 0.1f);
    const float decay = 1.0f / 1.22108f;
    EXPECT_NEAR(out, 1.0f - 1.2f * decay, 1e-5f);
    EXPECT_NEAR(velocity, 0.4f * decay, 1e-5f);
}

// Each row runs 2000 steps and is checked at every one. The assertions inside are fatal, so the
// first bad step ends the whole test, later rows included.
TEST(Math, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
    struct Case {
        float current, target, velocity, smoothTime, maxSpeed, dt;
    };
    const std::vector<Case> cases = {
        {0, 10, 0, 0.3f, kInf, 0.02f},  {10, -4, 0, 1.0f, kInf, 0.1f}, {0, 100, 0, 0.5f, 20, 0.02f},
        {0, 1, 50, 0.2f, kInf, 0.02f},   // starts too fast: must stop at the target
        {5, 0, -80, 0.1f, kInf, 0.05f},  // rushing down at the target: must stop on it
        {0, 3, 0, 0.0f, kInf, 0.02f},    // smooth time clamped up, not divided by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.current << " to " << c.target << " v " << c.velocity);
        float current = c.current, velocity = c.velocity;
        const bool up = c.target > c.current;
        for (int i = 0; i < 2000; ++i) {
            const float previous = current;
            current = SmoothDamp(current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_TRUE(std::isfinite(current));
            if (up) {
                // No tolerance on purpose: even a rounding error past the target counts as
                // overshoot.
                ASSERT_LE(current, c.target);
            } else {
                ASSERT_GE(current, c.target);
            }
            // Rows that start with a velocity are left out, because this check is stated only for
            // motion from rest.
            if (c.velocity == 0) {
                // From rest the spring only ever moves towards the target.
                if (up) {
                    ASSERT_GE(current, previous);
                } else {
                    ASSERT_LE(current, previous);
                }
            }
            if (c.maxSpeed != kInf) {
                // With limit 20 and steps of 0.02 a step may cover 0.4; the factor 1.001 leaves
                // room for float rounding.
                ASSERT_LE(std::abs(current - previous), c.maxSpeed * c.dt * 1.001f);
            }
        }
        EXPECT_NEAR(current, c.target, 1e-3f);
    }
}

TEST(Math, SmoothDampStopsAtTheTargetAndIdlesWithoutTime) {
    float velocity = 100;
    // At velocity 100 this 0.1 step would run far past 1, so the result is the target exactly and
    // the velocity is cleared.
    EXPECT_EQ(SmoothDamp(0, 1, velocity, 0.5f, kInf, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = 0;
    // Already there with no time passing: a velocity derived by dividing by the time step would be
    // 0 / 0.
    EXPECT_EQ(SmoothDamp(1, 1, velocity, 0.5f, kInf, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = 3;
    // With no time passing, neither the position nor the velocity may change, even away from the
    // target.
    EXPECT_EQ(SmoothDamp(0, 5, velocity, 0.5f, kInf, 0.0f), 0.0f);
    EXPECT_EQ(velocity, 3.0f);

    // From rest, one huge step moves no further than maxSpeed * smoothTime.
    velocity = 0;
    // The remaining distance of 1000 is cut to 10 * 0.5 = 5 before the step, so even 100 seconds
    // cannot carry it further.
    const float out = SmoothDamp(0, 1000, velocity, 0.5f, 10, 100.0f);
    EXPECT_GT(out, 0.0f);
    EXPECT_LE(out, 5.0f);
}

// Both vectors are passed by reference and rewritten. The normal keeps its direction and the
// tangent gives way: normal (0, 2, 0) with tangent (1, 1, 0) becomes (0, 1, 0) and (1, 0, 0).
TEST(Math, OrthoNormalizeMakesAnOrthonormalPair) {
    struct Case {
        Vector3 normal, tangent;
        // False where the tangent has no part across the normal; the replacement may then point
        // anywhere perpendicular to it.
        bool tangentKeepsItsPlane;
    };
    const std::vector<Case> cases = {
        {{0, 2, 0}, {1, 1, 0}, true},
        {{1, 1, 1}, {0, 0, 5}, true},
        {{0.3f, -0.2f, 4}, {-1, 0.5f, 0.1f}, true},
        {{0, 0, 3}, {0, 0, -1}, false},  // tangent along the normal
        {{1, 0, 0}, {0, 0, 0}, false},   // no tangent
        {{0, 0, 0}, {0, 1, 0}, true},    // no normal: it becomes (1, 0, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "normal (" << c.normal.x << ", " << c.normal.y << ", " << c.normal.z << ") tangent ("
                     << c.tangent.x << ", " << c.tangent.y << ", " << c.tangent.z << ")");
        Vector3 n = c.normal, t = c.tangent;
        OrthoNormalize(n, t);
        EXPECT_NEAR(Magnitude(n), 1.0f, 1e-5f);
        EXPECT_NEAR(Magnitude(t), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(n, t), 0.0f, 1e-5f);
        const Vector3 expectedNormal = c.normal == Vector3(0) ? Vector3(1, 0, 0) : Normalized(c.normal);
        ExpectVecNear(n, expectedNormal);
        if (c.tangentKeepsItsPlane) {
            // The tangent only loses its component along the normal.
            EXPECT_GT(Dot(t, c.tangent), 0.0f);
            // The cross product is perpendicular to the plane of normal and old tangent, so a zero
            // dot product means the new tangent is still in that plane.
            EXPECT_NEAR(Dot(Cross(n, Normalized(c.tangent)), t), 0.0f, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace tumble
