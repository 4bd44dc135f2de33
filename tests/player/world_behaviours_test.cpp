/*
 * Checks the small components that turn, place, reset, label, switch or destroy a scene node. Most
 * tests build a node, add the component, set its fields and run frames of 0.02 s, then compare the
 * node's transform with values worked out by hand. The timed ones also set the time scale to 0 to
 * show that their waits and turns run in game time. When a component records its starting state
 * matters: some take it as they are added, so nodes are placed first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/time.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/text.h"
#include "platform/ui/world_text.h"
#include "player/destory_self_delay.h"
#include "player/dont_follow.h"
#include "player/follow_target.h"
#include "player/object_activator.h"
#include "player/reset_transform.h"
#include "player/rotate_mono.h"
#include "player/text_with_go_name.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using testing::EngineFixture;

// The angle in degrees between two rotations (0 when they are the same).
float Between(Quaternion a, Quaternion b) {
    // Comparing by angle lets the tests give their tolerance in degrees and accept the rounding of
    // many small turns.
    return math::Angle(a, b);
}

class RotateMonoTest : public EngineFixture {
protected:
    // The node is turned before the component is added, because ping-pong swings around the
    // rotation kept in originalRotation. The fields can follow, since no frame runs in between.
    RotateMono* Make(RotateMode mode, Vector3 rates, float speed, float maxAngle = 45) {
        SceneNode* node = SceneNode::Create("Spinner");
        node->SetLocalRotation(start);
        auto* rotate = node->AddComponent<RotateMono>();
        rotate->rotateMode = mode;
        rotate->rotateX = rates.x;
        rotate->rotateY = rates.y;
        rotate->rotateZ = rates.z;
        rotate->rotateSpeed = speed;
        rotate->maxAngle = maxAngle;
        return rotate;
    }
    // Not the identity on purpose: with a tilted start, start * turn and turn * start differ, so
    // the tests also fix that the spin is about the node's own axes.
    const Quaternion start = math::Euler(10, 20, 0);
};

TEST_F(RotateMonoTest, ContinuousSpinsByTheRatesTimesTheSpeedEachFrame) {
    RotateMono* rotate = Make(RotateMode::Continuous, {0, 90, 0}, 1);
    Frames(25);  // 0.5 s: a quarter turn at 90 degrees a second is 45 degrees
    const Quaternion expected = start * math::Euler(0, 45, 0);
    EXPECT_LT(Between(rotate->Node().LocalRotation(), expected), 0.05f);
    Frames(25);
    EXPECT_LT(Between(rotate->Node().LocalRotation(), start * math::Euler(0, 90, 0)), 0.05f);
}

// Thousands of quaternion products in float drift away from unit length, and a quaternion that
// isn't of unit length would show up as a scale. 6000 frames are 120 s, here at up to 270 degrees
// a second on y.
TEST_F(RotateMonoTest, ALongContinuousSpinKeepsTheNodesScale) {
    RotateMono* rotate = Make(RotateMode::Continuous, {17, 90, 5}, 3);
    Frames(6000);  // two minutes of a level's coin, faster
    const Quaternion q = rotate->Node().LocalRotation();
    EXPECT_NEAR(glm::length(q), 1, 1e-6f);
    const Vector3 scale = rotate->Node().LossyScale();
    EXPECT_NEAR(scale.x, 1, 1e-5f);
    EXPECT_NEAR(scale.y, 1, 1e-5f);
    EXPECT_NEAR(scale.z, 1, 1e-5f);
}

// At 30 degrees a second the angle moves 0.6 a frame, so 45 takes 75 frames and the way from +45
// to -45 takes 90 / 0.6 = 150. The direction flips in the same frame in which the limit is
// reached.
TEST_F(RotateMonoTest, PingPongReachesTheLimitReversesAndSwingsToTheOtherSide) {
    RotateMono* rotate = Make(RotateMode::PingPong, {0, 1, 0}, 30);
    Frames(75);  // 1.5 s at 30 degrees a second, short of 45 by the rounding of 75 sums
    EXPECT_NEAR(rotate->currentAngle, 45, 1e-3f);
    Frame();
    EXPECT_EQ(rotate->currentAngle, 45.0f) << "clamped to the limit exactly";
    EXPECT_EQ(rotate->pingPongDirection, -1);
    EXPECT_LT(Between(rotate->Node().LocalRotation(), start * math::Euler(0, 45, 0)), 0.05f);
    const int32_t frames = FramesUntil([&] { return rotate->pingPongDirection == 1; }, 200);
    EXPECT_NEAR(frames, 150, 1);  // 3 s from +45 to -45
    // Exact equality holds only because the angle is set to the limit; a sum of 0.6 steps would
    // miss it by rounding.
    EXPECT_EQ(rotate->currentAngle, -45.0f);
    EXPECT_LT(Between(rotate->Node().LocalRotation(), start * math::Euler(0, -45, 0)), 0.05f);
}

TEST_F(RotateMonoTest, AFrameThatOvershootsClampsToExactlyTheLimit) {
    RotateMono* rotate = Make(RotateMode::PingPong, {0, 2, 0}, 30);
    Frame();  // the first frame starts it
    // Placed by hand just short of the limit, so that a single long frame of 0.1 s, 30 * 0.1 = 3
    // degrees, must pass it.
    rotate->currentAngle = 44;
    engine.Frame(0.1f);  // +3 degrees would be 47
    EXPECT_EQ(rotate->currentAngle, 45.0f);
    EXPECT_EQ(rotate->pingPongDirection, -1);
    // The direction is already -1 from the clamp above, so this step goes to -47 and is held at
    // -45.
    rotate->currentAngle = -44;
    engine.Frame(0.1f);
    EXPECT_EQ(rotate->currentAngle, -45.0f);
    EXPECT_EQ(rotate->pingPongDirection, 1);
}

// The rates scale the swing on each axis, so with three zeros the angle still runs, to 40 * 0.6 =
// 24, but turns nothing.
TEST_F(RotateMonoTest, PingPongWithoutRatesKeepsTheStartingRotation) {
    RotateMono* rotate = Make(RotateMode::PingPong, {0, 0, 0}, 30);
    Frames(40);
    EXPECT_NE(rotate->currentAngle, 0);  // the angle moves, the node does not
    EXPECT_LT(Between(rotate->Node().LocalRotation(), start), 1e-3f);
    EXPECT_LT(Between(rotate->originalRotation, start), 1e-3f);
}

TEST_F(RotateMonoTest, ATimeScaleOfZeroHoldsIt) {
    RotateMono* rotate = Make(RotateMode::Continuous, {0, 90, 0}, 1);
    // One frame at normal speed first, so that the component has started and has a turn to hold.
    Frame();
    const Quaternion before = rotate->Node().LocalRotation();
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_LT(Between(rotate->Node().LocalRotation(), before), 1e-4f);
}

class PlacementTest : public EngineFixture {};

// Depth is never copied: the follower stays at z = 3 in the four cases while the target is at 9.
TEST_F(PlacementTest, FollowTargetCopiesOnlyTheChosenAxes) {
    struct Case {
        bool followX, followY;
        Vector3 expected;
    };
    const Case cases[] = {
        {false, true, {1, 7, 3}},
        {true, false, {5, 2, 3}},
        {true, true, {5, 7, 3}},
        {false, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SceneNode* target = SceneNode::Create("Target");
        target->SetPosition({5, 7, 9});
        SceneNode* node = SceneNode::Create("Follower");
        node->SetPosition({1, 2, 3});
        auto* follow = node->AddComponent<FollowTarget>();
        follow->target = target;
        follow->followX = c.followX;
        follow->followY = c.followY;
        Frame();
        EXPECT_EQ(node->Position(), c.expected) << c.followX << c.followY;
        target->SetPosition({5, 8, 9});
        Frame();
        if (c.followY) {
            EXPECT_EQ(node->Position().y, 8);
        }
        Destroy(target);
        // Destroy takes effect with the frame, so the position to compare with is read after it.
        Frame();
        const Vector3 kept = node->Position();
        Frame();  // a destroyed target is no target
        EXPECT_EQ(node->Position(), kept);
        // The follower goes too, so the next case starts without it.
        Destroy(node);
        Frame();
    }
}

// The fields hold world coordinates despite their names, and they are taken while the component is
// being added: the checks run before the first frame. Place the node first, or it will be held at
// the wrong spot.
TEST_F(PlacementTest, DontFollowKeepsTheWorldCoordinatesOfItsCreation) {
    SceneNode* parent = SceneNode::Create("Parent");
    parent->SetPosition({1, 1, 1});
    SceneNode* child = SceneNode::Create("Child", parent);
    child->SetLocalPosition({2, 3, 4});  // world (3, 4, 5)
    auto* dontFollow = child->AddComponent<DontFollow>();
    dontFollow->dontFollowX = true;
    dontFollow->dontFollowY = true;
    EXPECT_EQ(dontFollow->xLocalPos, 3);
    EXPECT_EQ(dontFollow->yLocalPos, 4);
    // The parent moves by (10, 20, 30). x and y are put back to 3 and 4, while z becomes 31 + 4 =
    // 35.
    parent->SetPosition({11, 21, 31});
    Frame();
    EXPECT_EQ(child->Position(), Vector3(3, 4, 35));  // z follows the parent
    // Letting y go doesn't restore the old local value: holding it at 4 under a parent at 21 has
    // left a local y of -17, and that now follows the parent.
    dontFollow->dontFollowY = false;
    parent->SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(child->Position(), Vector3(3, -17, 4));  // local (-8, -17, 4) under the parent, x held
}

// The reset is local: position zero, no rotation and scale one under the parent, so the node ends
// at the parent's world position of (10, 0, 0).
TEST_F(PlacementTest, ResetTransformPutsTheNodeBackAtOnceAndAfterADelayInGameTime) {
    SceneNode* parent = SceneNode::Create("Parent");
    parent->SetPosition({10, 0, 0});
    SceneNode* node = SceneNode::Create("Node", parent);
    auto* reset = node->AddComponent<ResetTransform>();
    const auto displace = [&] {
        node->SetLocalPosition({1, 2, 3});
        node->SetLocalRotation(math::Euler(0, 30, 0));
        node->SetLocalScale({2, 2, 2});
    };
    const auto isReset = [&] {
        return node->LocalPosition() == Vector3(0, 0, 0) && node->LocalRotation() == Quaternion(1, 0, 0, 0) &&
               node->LocalScale() == Vector3(1, 1, 1);
    };
    displace();
    reset->ResetTransformFunc();
    EXPECT_TRUE(isReset());
    EXPECT_EQ(node->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(log.Count("ResetTransformFunc"), 1u);

    displace();
    Frame();
    // 2 s are 100 frames. After 99 the reset is still due, 50 frames at time scale 0 bring it no
    // closer, and two more finish it.
    reset->ResetTransformWithDelay(2);
    Frames(99);  // 1.98 s
    EXPECT_FALSE(isReset());
    Time::SetTimeScale(0);
    Frames(50);  // frozen game time holds the wait
    EXPECT_FALSE(isReset());
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_TRUE(isReset());
    // One immediate and one delayed reset; the wait fires a single time.
    EXPECT_EQ(log.Count("ResetTransformFunc"), 2u);
}

// The wait belongs to the component, not to the node: the node lives on, 10 frames pass the 5 of
// the delay, and nothing is moved or logged.
TEST_F(PlacementTest, ADelayedResetEndsWithItsComponent) {
    SceneNode* node = SceneNode::Create("Node");
    auto* reset = node->AddComponent<ResetTransform>();
    node->SetLocalPosition({1, 2, 3});
    Frame();
    reset->ResetTransformWithDelay(0.1f);
    Destroy(reset);
    Frames(10);
    EXPECT_EQ(node->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count("ResetTransformFunc"), 0u);
}

TEST_F(PlacementTest, DestorySelfDelayDestroysItsNodeAfterTheDelayInGameTime) {
    SceneNode* node = SceneNode::Create("Doomed");
    // 1 s is 50 frames, so the node survives the first 45. If the 20 frozen frames counted, it
    // would be gone before the second check.
    node->AddComponent<DestorySelfDelay>()->delay = 1;
    const Ref<SceneNode> ref(node);
    Frames(45);
    ASSERT_TRUE(ref);
    Time::SetTimeScale(0);
    Frames(20);
    ASSERT_TRUE(ref);
    Time::SetTimeScale(1);
    FramesUntil([&] { return !ref; }, 10);
}

TEST_F(PlacementTest, TextWithGoNameLabelsOnlyWhenItsAuthoringStepsRun) {
    SceneNode* target = SceneNode::Create("Lever A");
    SceneNode* label = SceneNode::Create("Label");
    auto* ui = label->AddComponent<Text>();
    auto* world = label->AddComponent<WorldText>();
    auto* tool = label->AddComponent<TextWithGoName>();
    tool->withTargetGo = target;
    Frames(3);
    EXPECT_EQ(ui->text, "");  // nothing at run time
    // Reset looks up the two text components on the tool's own node; OnValidate then copies the
    // target's name into both, so Reset comes first.
    tool->Reset();
    EXPECT_EQ(tool->text.get(), ui);
    EXPECT_EQ(tool->rendererText.get(), world);
    tool->OnValidate();
    EXPECT_EQ(ui->text, "Lever A");
    EXPECT_EQ(world->text, "Lever A");
    // Without a target the present text is left alone, not cleared.
    tool->withTargetGo = {};
    ui->text = "kept";
    tool->OnValidate();
    EXPECT_EQ(ui->text, "kept");
}

TEST_F(PlacementTest, AnObjectActivatorOpensAndClosesItsTargetAndIgnoresAMissingOne) {
    SceneNode* door = SceneNode::Create("Door");
    // The activator sits on its own node, apart from the door, so closing the door doesn't switch
    // off the activator as well.
    auto* activator = SceneNode::Create("Hinge")->AddComponent<ObjectActivator>();
    activator->target = door;
    activator->Deactivate();
    EXPECT_FALSE(door->ActiveSelf());
    activator->SetTargetActive(true);
    EXPECT_TRUE(door->ActiveSelf());
    activator->Deactivate();
    activator->Activate();
    EXPECT_TRUE(door->ActiveSelf());
    Destroy(door);
    // The frame completes the destruction; from then on the activator's reference reads as empty
    // and the call below has nothing to act on.
    Frame();
    activator->Deactivate();  // a target that is gone: nothing
    EXPECT_FALSE(activator->target);
}

}  // namespace
}  // namespace tumble
