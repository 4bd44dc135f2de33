/*
 * Places a box relative to a weapon, mirrored by its facing, and reports the colliders that
 * overlap it.
 */
#include "weapons/weapon_box_query.h"

#include "platform/physics2d/physics2d.h"
#include "platform/scene/scene_node.h"

namespace tumble {

Vector2 QueryWeaponBox(const SceneNode& weaponNode, int32_t facing, Vector2 offset, Vector2 size,
                       LayerMask mask, std::vector<Collider2D*>& scratch,
                       std::vector<Ref<Collider2D>>& detected) {
    const Vector3 position = weaponNode.Position();
    // Only x follows the facing: at x 10 with offset.x 1.5, facing 1 centres the box at 11.5,
    // facing -1 at 8.5.
    const Vector2 centre(position.x + offset.x * static_cast<float>(facing), position.y + offset.y);
    Physics2D::OverlapBoxAll(centre, size, 0.0f, mask, scratch);
    detected.clear();
    for (Collider2D* collider : scratch)
        detected.emplace_back(collider);
    return centre;
}

}  // namespace tumble
