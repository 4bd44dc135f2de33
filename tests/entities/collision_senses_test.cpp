/*
 * Pins down the geometry of the collision sensors, using fixed boxes and an entity whose probes
 * sit at known offsets. Each case builds the level with Block, places the entity with Sensing and
 * compares the answers with distances worked out by hand. The basic sensors cast when they are
 * asked, so those cases run no frames of their own and see a changed distance, mask or facing at
 * once. The boss's search for a player runs with the frames instead, so its cases step the engine
 * before reading the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "entities/entity_rig.h"
#include "platform/content/project_settings.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using testing::EntityRig;
using testing::MakeEntity;

// Layer indices, not masks: a mask is made by shifting, as in 1 << kGround.
constexpr int32_t kGround = 9;
constexpr int32_t kPlayer = 10;

// A fixed box of the level, given by its centre and size.
BoxCollider2D* Block(const std::string& name, Vector2 centre, Vector2 size, int32_t layer = kGround) {
    SceneNode* node = SceneNode::Create(name);
    node->SetPosition(Vector3(centre, 0));
    node->SetLayer(layer);
    auto* box = node->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

class SensesTest : public testing::EngineFixture {
protected:
    // An entity standing still at `at` (no body: the level does not move it), its probes relative to the Core
    // node: feet 1.1 below, wall and player probes 0.5 ahead, ledge probes at head height, ceiling 1 above.
    template <typename Senses = CollisionSenses>
    EntityRig Sensing(Vector2 at) {
        // The ray lengths are not set here, so the cases rest on the component's defaults: 0.2 for
        // ground and ceiling, 0.5 for walls. Changing a default moves the expected results.
        return MakeEntity({.name = "Walker", .position = at, .body = false}, [](EntityRig& r) {
            auto* senses = r.coreNode->AddComponent<Senses>();
            auto probe = [&](const char* name, Vector2 local) {
                SceneNode* node = SceneNode::Create(name, r.coreNode);
                node->SetLocalPosition(Vector3(local, 0));
                return node;
            };
            senses->groundCheck = probe("GroundCheck", {0, -1.1f});
            senses->edgeCheck = probe("EdgeCheck", {0, -1.1f});
            senses->wallCheck = probe("WallCheck", {0.5f, 0});
            senses->ledgeCheckHorizontal = probe("LedgeH", {0.6f, 1.2f});
            senses->ledgeCheckVertical = probe("LedgeV", {1.2f, 1.6f});
            senses->ceilingCheck = probe("CeilingCheck", {0, 1});
            senses->playerCheck = probe("PlayerCheck", {0.5f, 0});
            senses->whatIsGround = LayerMask(1 << kGround);
            senses->whatIsPlayer = LayerMask(1 << kPlayer);
        });
    }
};

// The feet rays start at y = 0.1 and are 0.2 long, so they reach -0.1 and cross the floor's top at
// 0.
TEST_F(SensesTest, StandingOnTheFloorIsGroundAndNotAnEdge) {
    Block("Floor", {0, -0.5f}, {20, 1});  // top at y = 0
    EntityRig rig = Sensing({0, 1.2f});   // feet probe at 0.1
    auto* senses = rig.Get<CollisionSenses>();
    EXPECT_TRUE(senses->Ground());
    EXPECT_FALSE(senses->OnEdge());
    EXPECT_FALSE(senses->WallFront());
    EXPECT_FALSE(senses->Ceiling());
}

// From 0.3 the rays end at 0.1, short of the floor. OnEdge is true here as well: it reports
// missing floor under an edge ray and does not require the entity to be grounded.
TEST_F(SensesTest, TooHighAboveTheFloorIsNeitherGround) {
    Block("Floor", {0, -0.5f}, {20, 1});
    EntityRig rig = Sensing({0, 1.4f});  // feet probe 0.3 up, rays 0.2 long
    EXPECT_FALSE(rig.Get<CollisionSenses>()->Ground());
    EXPECT_TRUE(rig.Get<CollisionSenses>()->OnEdge());
}

// Ground needs both of its rays to hit, while one missing edge ray is enough for OnEdge. With the
// floor ending at 0.25, both ground rays land but the edge ray at 0.3 misses, so both answers are
// true; at 0.1 the ground ray at 0.2 misses too.
TEST_F(SensesTest, OneFootOverAGapIsAnEdgeAndNotGround) {
    struct Case {
        float floorRight;  // the floor ends here
        bool ground, edge;
    };
    // Ground rays at x +-0.2, edge rays at x +-0.3.
    const Case cases[] = {{5, true, false}, {0.25f, true, true}, {0.1f, false, true}, {-0.5f, false, true}};
    for (const Case& c : cases) {
        BoxCollider2D* floor = Block("Floor", {c.floorRight - 10, -0.5f}, {20, 1});
        EntityRig rig = Sensing({0, 1.2f});
        auto* senses = rig.Get<CollisionSenses>();
        EXPECT_EQ(senses->Ground(), c.ground) << c.floorRight;
        EXPECT_EQ(senses->OnEdge(), c.edge) << c.floorRight;
        // Removed at once, since a floor left over from the first case reaches x = 5 and would
        // support the entity in the later ones.
        DestroyImmediate(&floor->Node());
        DestroyImmediate(rig.root);
    }
}

TEST_F(SensesTest, WallsAheadAndBehindMirrorAtOnceWhenTheEntityFlips) {
    Block("RightWall", {1.2f, 0}, {0.4f, 6});  // face at x = 1.0, 0.5 from the wall probe
    Block("LeftWall", {-0.3f, 0}, {0.4f, 6});  // face at x = -0.1, 0.6 from the wall probe
    EntityRig rig = Sensing({0, 0});
    auto* senses = rig.Get<CollisionSenses>();
    SceneNode* probe = senses->WallCheck();
    const Vector3 before = probe->Position();
    EXPECT_TRUE(senses->WallFront());
    EXPECT_FALSE(senses->WallBack()) << "0.6 away is beyond the 0.5 ray";
    senses->SetWallCheckDistance(0.7f);
    EXPECT_TRUE(senses->WallBack());
    // Back to 0.5 before the flip: at 0.7 the ray that now points left would hit the left wall and
    // WallFront would be true.
    senses->SetWallCheckDistance(0.5f);
    rig.entity->Flip();
    EXPECT_EQ(probe->Position(), before) << "the probes do not move";
    EXPECT_FALSE(senses->WallFront());
    EXPECT_TRUE(senses->WallBack());
}

TEST_F(SensesTest, LedgeAndCeilingRays) {
    Block("Ledge", {1.5f, 0.5f}, {1, 1});  // top at 1.0; its face at x = 1.0
    Block("Roof", {0, 1.35f}, {1, 0.2f});  // bottom at 1.25, 0.25 above the ceiling probe
    EntityRig rig = Sensing({0, 0});
    auto* senses = rig.Get<CollisionSenses>();
    EXPECT_FALSE(senses->LedgeHorizontal()) << "head-height ray passes over the ledge";
    EXPECT_FALSE(senses->LedgeVertical()) << "the downward ray from 1.6 over the ledge is 0.5 long";
    EXPECT_FALSE(senses->Ceiling()) << "0.25 away with a 0.2 ray";
    // The ray now ends at 1.3, past the roof's underside at 1.25.
    senses->SetCeilingCheckDistance(0.3f);
    EXPECT_TRUE(senses->Ceiling());
    // Lowering the probe from 1.6 to 1.4 moves the end of the 0.5 ray from 1.1 to 0.9, below the
    // ledge's top at 1.0.
    senses->LedgeCheckVertical()->SetLocalPosition(Vector3(1.2f, 1.4f, 0));
    EXPECT_TRUE(senses->LedgeVertical());
    // At height 0.6 the ray meets the ledge's face, 0.4 ahead of the probe, instead of passing
    // above it.
    senses->LedgeCheckHorizontal()->SetLocalPosition(Vector3(0.6f, 0.6f, 0));
    EXPECT_TRUE(senses->LedgeHorizontal());
}

// The pose is the one that counts as grounded in the first case; only the layer differs, so the
// mask alone decides the answer.
TEST_F(SensesTest, OnlyTheGroundLayersCountAsLevel) {
    Block("Decor", {0, -0.5f}, {20, 1}, 0);
    EntityRig rig = Sensing({0, 1.2f});
    EXPECT_FALSE(rig.Get<CollisionSenses>()->Ground());
    rig.Get<CollisionSenses>()->SetWhatIsGround(LayerMask(1 << 0));
    EXPECT_TRUE(rig.Get<CollisionSenses>()->Ground());
}

TEST_F(SensesTest, PlayerLineAndCircleFollowTheFacing) {
    Block("Player", {3.5f, 0}, {0.5f, 2}, kPlayer);  // its face 2.75 ahead of the player probe
    EntityRig rig = Sensing({0, 0});
    auto* senses = rig.Get<CollisionSenses>();
    EXPECT_TRUE(senses->PlayerFrontLine());
    EXPECT_FALSE(senses->PlayerCircle()) << "radius 2 around x = 0.5 stops short of 3.25";
    // The circle's centre moves from 0.5 to 1.5, so its edge reaches 3.5, past the player's face
    // at 3.25. After the flip below, the centre is at -0.5 and the edge at 1.5.
    senses->playerCircleOffset = Vector3(1, 0, 0);
    EXPECT_TRUE(senses->PlayerCircle());
    rig.entity->Flip();
    EXPECT_FALSE(senses->PlayerFrontLine());
    EXPECT_FALSE(senses->PlayerCircle()) << "the offset mirrors to x = -0.5";
}

TEST_F(SensesTest, ASensorWithoutItsProbeAnswersFalse) {
    Block("Floor", {0, -0.5f}, {20, 1});
    EntityRig rig = Sensing({0, 1.2f});
    auto* senses = rig.Get<CollisionSenses>();
    // The floor is within reach of the feet, so the missing probe is what makes Ground false.
    senses->SetGroundCheck(nullptr);
    EXPECT_FALSE(senses->Ground());
    senses->playerCheck = nullptr;
    EXPECT_FALSE(senses->PlayerCircle());
}

TEST_F(SensesTest, TheBossFindsThePlayerRecordInItsBoxAndKeepsIt) {
    BoxCollider2D* decoy =
        Block("Decoy", {3, 0}, {0.5f, 2}, kPlayer);  // a player-layer body without a record
    EntityRig rig = Sensing<BossCollisionSenses>({0, 0});
    auto* boss = rig.Get<BossCollisionSenses>();
    EXPECT_EQ(rig.core->GetCoreComponent<CollisionSenses>(), boss) << "answers for its base";
    // Centred on the Core node with an offset of 1 and a width of 8, the box covers x from -3 to
    // 5. Both the decoy at 3 and the hero at 4 lie inside it.
    boss->playerCheck = rig.coreNode;
    boss->checkPlayerSize = Vector3(8, 2, 0);
    boss->checkPlayerOffset = Vector3(1, 0, 0);
    boss->whatIsPlayer = LayerMask(1 << kPlayer);
    Frame();
    EXPECT_EQ(boss->player(), nullptr) << "a collider without a record gives none, and the search goes on";
    // Taken out of the search so that the hero is the one player-layer body left in the box.
    decoy->Node().SetActive(false);
    BoxCollider2D* hero = Block("Hero", {4, 0}, {0.5f, 2}, kPlayer);
    auto* record = hero->Node().AddComponent<PlayerRecord>();
    record->player.MaxHealth = 30;
    Frame();
    ASSERT_NE(boss->player(), nullptr);
    EXPECT_EQ(boss->player()->MaxHealth, 30);
    hero->Node().SetPosition(Vector3(50, 0, 0));
    Frames(2);
    // The same address is expected: player() points into the PlayerRecord component itself, even
    // with the hero at x = 50, far outside the box.
    EXPECT_EQ(boss->player(), &record->player) << "never reset";
}

// The box first reaches x = 4 while the hero's near face is at 9.75. An offset of 7 shifts it to 3
// through 11, and the next frame's search finds him, so earlier misses do not end the search.
TEST_F(SensesTest, TheBossBoxIsOutOfReachOfPlayersBeyondIt) {
    Block("Hero", {10, 0}, {0.5f, 2}, kPlayer)->Node().AddComponent<PlayerRecord>();
    EntityRig rig = Sensing<BossCollisionSenses>({0, 0});
    auto* boss = rig.Get<BossCollisionSenses>();
    boss->playerCheck = rig.coreNode;
    boss->checkPlayerSize = Vector3(8, 2, 0);
    boss->whatIsPlayer = LayerMask(1 << kPlayer);
    Frames(3);
    EXPECT_EQ(boss->player(), nullptr);
    boss->checkPlayerOffset = Vector3(7, 0, 0);
    Frame();
    EXPECT_NE(boss->player(), nullptr);
}

}  // namespace
}  // namespace tumble
