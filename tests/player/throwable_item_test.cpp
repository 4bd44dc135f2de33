/*
 * Drives a throwable item through its whole life: set-up in its first frame, launch-speed solving,
 * target checks, the preview line, the flight, the contact and the destruction. The fixture lets
 * one frame run before it reads the item's body, then turns gravity off and puts the item back, so
 * that the tests start from rest at (0, 1, 0). A throw passes the target check, then the speed
 * solver, and reaches the body only if both accept it. Results are read from the item's fields,
 * its body, its line renderer and the log. Frames last 0.02 s, which turns the item's delays into
 * frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "player/throwable_item.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Ordered comparisons with NaN are false, so a check written as "beyond the limit" would let it
// through; a case below expects it to be refused by name.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An item held in the air at (0, 1, 0) (its gravity off), set up by its first frame.
class ThrowableItemTest : public testing::EngineFixture {
protected:
    ThrowableItemTest() : EngineFixture(testing::ContentSettings()) {
        SceneNode* node = SceneNode::Create("Crate");
        node->SetPosition({0, 1, 0});
        node->AddComponent<SphereCollider>()->radius = 0.2f;
        item = node->AddComponent<ThrowableItem>();
        item->clipLight = testing::Clip("Audio/Click");
        item->clipMedium = testing::Clip("Audio/Coin");
        item->clipHeavy = testing::Clip("Audio/Fail");
        // The item gets its body in this frame; before it, rb is null, so the pointer can't be
        // taken any earlier.
        Frame();
        body = item->rb.get();
        body->useGravity = false;
        // The frame above may already have pulled the item down, so both the speed and the
        // position are put back.
        body->SetVelocity({0, 0, 0});
        node->SetPosition({0, 1, 0});
    }
    LineRenderer& Line() { return *item->trajectoryLine; }

    ThrowableItem* item = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(ThrowableItemTest, ItsFirstFrameSetsUpItsBodyAndAHiddenTrajectoryLine) {
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 10);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.05f);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(item->GetMass(), 10);
    LineRenderer& line = Line();
    EXPECT_EQ(line.Node().Name(), "TrajectoryLine");
    EXPECT_EQ(line.Node().Parent(), &item->Node());
    EXPECT_FALSE(line.Enabled());
    EXPECT_TRUE(line.useWorldSpace);
    EXPECT_EQ(line.PositionCount(), 50u);
    EXPECT_FLOAT_EQ(line.StartWidth(), 0.05f);
    EXPECT_FLOAT_EQ(line.EndWidth(), 0.02f);
    ASSERT_NE(line.SharedMaterial(), nullptr);
    EXPECT_EQ(line.SharedMaterial()->shader, "Sprites/Default");
    EXPECT_EQ(line.SharedMaterial()->color, (Color{1, 0, 0, 1}));
}

// At 45 degrees the speed is sqrt(g * d * d / (d - h)), with d the horizontal distance and h the
// rise. For 8 across and 2 up that is sqrt(9.8 * 64 / 6); on level ground it shrinks to sqrt(g *
// d). When h is equal to d or greater, the divisor is zero or negative and the solver answers 0,
// its sign for "out of reach".
TEST_F(ThrowableItemTest, TheSpeedReachesTheTargetAtFortyFiveDegrees) {
    item->gravity = 9.8f;
    const Vector3 start{0, 1, 0};
    const struct {
        Vector3 target;
        float speed;
    } cases[] = {
        {{8, 3, 0}, std::sqrt(9.8f * 64 / 6)},  // 8 across, 2 up: about 10.22
        {{0, 1, 8}, std::sqrt(9.8f * 8)},
        {{3, 1, 4}, std::sqrt(9.8f * 5)},
        {{0, 5, 0}, 0},  // straight up: out of reach at this angle
        {{2, 3, 0}, 0},  // as high as it is far
        {{1, 9, 0}, 0},  // steeper than 45 degrees
    };
    for (const auto& c : cases) {
        const float angle = ThrowableItem::SelectLaunchAngle(start, c.target);
        EXPECT_FLOAT_EQ(angle, math::kPi / 4);
        EXPECT_NEAR(item->SolveInitialSpeed(start, c.target, angle), c.speed, 1e-4f) << c.target.x;
    }
    EXPECT_NEAR(item->SolveInitialSpeed(start, {8, 3, 0}, math::kPi / 4), 10.22f, 0.01f);
    // From (0, 1, 0) the target is 3 and 4 away on the ground, a length of 5, so the horizontal
    // heading is (0.6, 0.8). The rise of 6 plays no part: the height of the direction comes from
    // the angle alone.
    const Vector3 direction = ThrowableItem::LaunchDirection(start, {3, 7, 4}, math::kPi / 4);
    EXPECT_NEAR(direction.x, 0.70710677f * 0.6f, 1e-6f);
    EXPECT_NEAR(direction.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.70710677f * 0.8f, 1e-6f);
    // A target straight above has no horizontal heading; x must come out as 0 and not as the NaN
    // of a division by a zero length.
    EXPECT_EQ(ThrowableItem::LaunchDirection(start, {0, 9, 0}, math::kPi / 4).x, 0);
}

// The order of the checks shows here: the origin is 1 away from the item, far enough, and is still
// refused as the zero vector. The last case proves that the boundary holds on z and on the
// negative side too.
TEST_F(ThrowableItemTest, InvalidTargetsAreRefusedWithTheirReason) {
    const struct {
        Vector3 target;
        const char* reason;
    } cases[] = {
        {{0, 0, 0}, "目标位置为零向量"},
        {{kNaN, 1, 4}, "目标位置包含无效数值"},
        {{std::numeric_limits<float>::infinity(), 1, 4}, "目标位置包含无效数值"},
        {{0.4f, 1, 0}, "目标位置过近: 0.4"},
        {{60, 1, 0}, "目标位置超出边界: (60.00, 1.00, 0.00)"},
        {{0, 1, -51}, "目标位置超出边界: (0.00, 1.00, -51.00)"},
    };
    for (const auto& c : cases) {
        // Two cases share one message, so a line left over from the case before would satisfy the
        // check.
        log.Clear();
        EXPECT_FALSE(item->IsValidTargetPosition(c.target));
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason << " in " << ::testing::PrintToString(log.Lines());
    }
    item->enableBoundaryCheck = false;
    EXPECT_TRUE(item->IsValidTargetPosition({60, 1, 0}));
    // Exactly 0.5 is far enough while 0.4 above is not, so the lower limit itself is allowed or
    // lies a little below it.
    EXPECT_TRUE(item->IsValidTargetPosition({0.5f, 1, 0}));
}

// Two refusals at different stages: the first target fails the position check, the second is 3
// away and passes it, but with no horizontal distance the solver returns 0.
TEST_F(ThrowableItemTest, ACancelledThrowLeavesTheItemResting) {
    item->ThrowTo({0, 0, 0});
    EXPECT_TRUE(log.Contains("目标位置无效，取消抛出: (0.00, 0.00, 0.00)"));
    item->ThrowTo({0, 4, 0});  // right above it: speed 0
    EXPECT_TRUE(log.Contains("计算出无效的抛掷速度，取消抛出: 0"));
    EXPECT_FALSE(item->isThrowing);
    EXPECT_EQ(body->Velocity(), Vector3(0, 0, 0));
}

TEST_F(ThrowableItemTest, AThrowLaunchesTheBodyAndLogsIt) {
    item->gravity = 9.8f;
    item->ThrowTo({8, 3, 0});
    EXPECT_TRUE(log.Contains("ThrowTo target=(8.00, 3.00, 0.00), speed=10.22, angleDeg=45.0"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(item->isThrowing);
    EXPECT_FALSE(item->hasCollided);
    EXPECT_NEAR(item->throwSpeed, 10.22f, 0.01f);
    // Read before a frame runs, so neither drag nor gravity has changed the launch velocity yet.
    // With no offset on z, x and y each hold 10.22 * 0.7071, about 7.23.
    const Vector3 velocity = body->Velocity();
    EXPECT_NEAR(velocity.x, velocity.y, 1e-4f) << "45 degrees";
    EXPECT_NEAR(math::Magnitude(velocity), item->throwSpeed, 1e-3f);
}

TEST_F(ThrowableItemTest, ThePreviewEndsAtTheSampleWhereTheArcReachesTheGround) {
    // Without drag the arc is a plain parabola, so the landing time can be worked out by hand:
    // speed 7.1, 5.02 of it across, 6 / 5.02 = 1.2 s.
    item->drag = 0;
    item->gravity = 9.8f;
    // Landing 6 across from a metre up takes about 1.2 s: between samples 19 and 20 of 50 over 3 s.
    item->ShowTrajectory({6, 0, 0});
    EXPECT_TRUE(log.Contains("ShowTrajectory target=(6.00, 0.00, 0.00)"));
    LineRenderer& line = Line();
    EXPECT_TRUE(line.Enabled());
    ASSERT_EQ(line.PositionCount(), 21u);
    // The sample that falls below the ground is kept as the last point with its height set to 0,
    // giving indices 0 to 20.
    EXPECT_EQ(line.GetPosition(20).y, 0);
    EXPECT_GT(line.GetPosition(19).y, 0.1f);
    EXPECT_EQ(line.GetPosition(0), Vector3(0, 1, 0));
    EXPECT_NEAR(line.GetPosition(20).x, 6, 0.5f);
    // The fade: red fading out, narrowing from 0.05 to 0.01.
    EXPECT_EQ(line.StartColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(line.EndColor(), (Color{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(line.StartWidth(), 0.05f);
    EXPECT_FLOAT_EQ(line.EndWidth(), 0.01f);

    item->HideTrajectory();
    EXPECT_FALSE(line.Enabled());
    item->UpdateTrajectory({3, 0, 0});  // hidden: nothing
    EXPECT_FALSE(log.Contains("UpdateTrajectory target=(3.00, 0.00, 0.00)"));
    EXPECT_FALSE(line.Enabled());
}

TEST_F(ThrowableItemTest, ThePreviewStopsAtTheBoundaryAndFromTheGround) {
    item->drag = 0;
    // The target at x = 6 now lies beyond the limit, yet the preview is drawn up to it: the first
    // sample past 2 is kept as the last point.
    item->boundaryX = 2;
    item->ShowTrajectory({6, 0, 0});
    const LineRenderer& line = Line();
    ASSERT_GE(line.PositionCount(), 2u);
    EXPECT_GT(line.GetPosition(line.PositionCount() - 1).x, 2);
    EXPECT_LE(line.GetPosition(line.PositionCount() - 2).x, 2);

    item->Node().SetPosition({0, 0, 0});  // on the ground: the rise from it ends the preview at once
    // Back to a wide boundary, so that x = 6 can't be what cuts the second preview short.
    item->boundaryX = 50;
    item->ShowTrajectory({6, 0, 0});
    EXPECT_EQ(Line().PositionCount(), 2u);
    EXPECT_EQ(Line().GetPosition(1).y, 0);
}

// The clip depends on two lower bounds that belong to the heavier class: below 20 is light, from
// 20 to below 30 medium, from 30 heavy. SetMass must write the item's field and the body alike.
TEST_F(ThrowableItemTest, SettingTheMassRedrawsAndChoosesTheImpactClip) {
    const struct {
        float mass;
        const char* clip;
    } cases[] = {{5, "Audio/Click"}, {19.9f, "Audio/Click"}, {20, "Audio/Coin"},
                 {25, "Audio/Coin"}, {30, "Audio/Fail"},     {80, "Audio/Fail"}};
    for (const auto& c : cases) {
        item->SetMass(c.mass);
        EXPECT_EQ(item->mass, c.mass);
        EXPECT_EQ(body->Mass(), c.mass);
        EXPECT_EQ(item->GetImpactClipByMass(), testing::Clip(c.clip)) << c.mass;
    }
    EXPECT_TRUE(log.Contains("设置物品质量: 25"));
    // UpdateTrajectory does nothing while the line is hidden, so the preview has to be shown
    // before the combined call.
    item->ShowTrajectory({6, 0, 0});
    log.Clear();
    item->SetMassAndUpdateTrajectory(12, {5, 0, 0});
    EXPECT_TRUE(log.Contains("设置物品质量: 12"));
    EXPECT_TRUE(log.Contains("UpdateTrajectory target=(5.00, 0.00, 0.00)"));
}

TEST_F(ThrowableItemTest, WithoutABodyTheMassIsOne) {
    SceneNode* node = SceneNode::Create("Loose");
    auto* loose = node->AddComponent<ThrowableItem>();  // not started: no body yet
    EXPECT_EQ(loose->GetMass(), 1);
    loose->SetMass(40);  // only with a body
    EXPECT_EQ(loose->mass, 10);
    // Written straight to the field, the mass waits there until the first frame hands it to the
    // new body.
    loose->mass = 12;
    Frame();  // its first frame adds the body
    ASSERT_NE(loose->rb.get(), nullptr);
    EXPECT_EQ(loose->rb.get(), node->GetComponent<Rigidbody>());
    EXPECT_EQ(loose->GetMass(), 12);
    EXPECT_TRUE(loose->rb->useGravity);
    EXPECT_EQ(loose->rb->constraints, RigidbodyConstraints::None);
}

// The item, under gravity again, flies against a wall 4 ahead and drops onto a floor below.
class ThrowContactTest : public ThrowableItemTest {
protected:
    // The near face of the wall is at z = 4 - 0.25 = 3.75, so the item, 0.2 in radius, touches it
    // with its centre at about 3.55. The floor's top is at y = 0.
    ThrowContactTest() {
        wall = testing::WorldBox("Wall", {0, 1, 4}, {6, 10, 0.5f});
        testing::WorldBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
        body->useGravity = true;
    }
    BoxCollider* wall = nullptr;
};

TEST_F(ThrowContactTest, TheFirstContactStopsTheItemAndItIsDestroyedAfterTheDelay) {
    // The reference turns false once the node is destroyed, so the end can be watched without
    // touching a dead pointer.
    const Ref<SceneNode> node(&item->Node());
    item->ThrowTo({0, 1, 8});
    FramesUntil([&] { return item->hasCollided; }, 100);
    EXPECT_TRUE(log.Contains("物品碰撞到: Wall"));
    EXPECT_FALSE(item->isThrowing);
    EXPECT_LT(math::Magnitude(body->Velocity()), 0.5f)
        << "stopped at the contact (gravity may pull it after)";
    // The delay of 3 s is 150 frames: one short of it the node must still exist, and it goes
    // within the next three.
    Frames(149);  // 2.98 s
    ASSERT_TRUE(node);
    FramesUntil([&] { return !node; }, 3);
    EXPECT_TRUE(log.Contains("物品碰撞后延迟 3 秒销毁"));
    EXPECT_FALSE(log.Contains("物品达到最大存活时间，自动销毁"));
}

TEST_F(ThrowContactTest, OnlyTheFirstContactStopsTheItemAndEnemiesSoundOnEveryContact) {
    item->enableAutoDestroy = false;
    wall->Node().SetTag("Enemy");
    item->SetMass(25);
    // Mass 25 selects the medium clip here and 30 the heavy one later, so the two contacts can be
    // told apart by their sound.
    item->ThrowTo({0, 1, 8});
    FramesUntil([&] { return item->hasCollided; }, 100);
    EXPECT_EQ(testing::EffectClips(), (std::vector<AudioClip*>{testing::Clip("Audio/Coin")}));
    // Not thrown any more, it still sounds on the next contact with an enemy.
    item->Node().SetPosition({0, 1, 2.5f});
    // About 1 unit at speed 6 takes some 9 frames, well inside the limit of 60.
    body->SetVelocity({0, 0, 6});
    item->SetMass(30);
    FramesUntil([&] { return testing::EffectClips().size() == 2; }, 60);
    ASSERT_EQ(testing::EffectClips().size(), 2u);
    EXPECT_EQ(testing::EffectClips()[1], testing::Clip("Audio/Fail"));
    EXPECT_EQ(log.Count("物品碰撞到: Wall"), 1u) << "stopped once";
}

TEST_F(ThrowableItemTest, AnItemThatTouchesNothingGoesAtItsMaximumLifetime) {
    const Ref<SceneNode> node(&item->Node());
    item->ThrowTo({0, 1, 8});
    // With gravity off and nothing in the way, no contact can start the shorter delay. Alive at
    // 9.9 s and gone by 10.1 s puts the lifetime at 10 s.
    Frames(495);  // 9.9 s
    ASSERT_TRUE(node);
    FramesUntil([&] { return !node; }, 10);
    EXPECT_TRUE(log.Contains("物品达到最大存活时间，自动销毁"));
}

TEST_F(ThrowableItemTest, WithoutPhysicsTheItemOnlyFallsByItsOwnGravity) {
    item->usePhysics = false;
    body->useGravity = false;
    item->ThrowTo({0, 1, 8});
    EXPECT_EQ(body->Velocity(), Vector3(0, 0, 0)) << "not launched";
    Frame();
    // One step of the item's own pull: 9.8 * 0.02 = 0.196 downwards, although the body's gravity
    // is off.
    EXPECT_NEAR(body->Velocity().y, -9.8f * 0.02f, 1e-3f);
    EXPECT_EQ(body->Velocity().z, 0);
}

}  // namespace
}  // namespace tumble
