/*
 * Checks which layer decides whether a raycast hit lies in a mask, and what happens when the hit
 * has no collider. Real hits come from a Physics2D ray shot at a box in a live Engine, so the
 * Engine must exist before the nodes are made.
 */
#include <gtest/gtest.h>

#include "foundation/layer_mask_utilities.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/scene/scene_node.h"

namespace tumble {
namespace {

TEST(LayerMaskUtilities, AHitIsJudgedByTheLayerOfItsCollidersNode) {
    Engine engine;
    // The body's node is on layer 0, the hit child collider on layer 8.
    SceneNode* body = SceneNode::Create("body");
    body->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    SceneNode* child = SceneNode::Create("child", body);
    child->SetLayer(8);
    child->AddComponent<BoxCollider2D>();
    const RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0}, 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    struct Case {
        int32_t mask;
        bool inMask;
    };
    // Bit n stands for layer n. The hit is on layer 8, so 1 << 8 matches and ~(1 << 8) does not; 1
    // << 0 would match if the body's layer were used.
    const Case cases[] = {{1 << 8, true}, {~0, true}, {1 << 0, false}, {~(1 << 8), false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(LayerMaskUtilities::IsLayerInLayerMask(hit, LayerMask(c.mask)), c.inMask);
    }
    // Layer 31 is never in a mask, as for plain layers.
    child->SetLayer(31);
    // The hit was taken on layer 8, so the layer is read at the call, not stored by the raycast.
    EXPECT_FALSE(LayerMaskUtilities::IsLayerInLayerMask(hit, LayerMask::Everything()));
}

TEST(LayerMaskUtilities, AHitWithoutAColliderIsInNoMask) {
    Engine engine;
    EXPECT_FALSE(LayerMaskUtilities::IsLayerInLayerMask(RaycastHit2D{}, LayerMask::Everything()));
    SceneNode* node = SceneNode::Create("gone");
    node->AddComponent<BoxCollider2D>();
    const RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0}, 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    DestroyImmediate(node);
    EXPECT_FALSE(LayerMaskUtilities::IsLayerInLayerMask(hit, LayerMask::Everything()));
}

}  // namespace
}  // namespace tumble
