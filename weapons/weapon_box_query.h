#pragma once

#include <vector>

#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Collider2D;
class SceneNode;

// The box queries of weapons (hit box, parry box, targeting): every 2D collider overlapping the
// axis-aligned box of `size` centred at the weapon's position plus (offset.x x facing, offset.y), on `mask`,
// in the physics engine's order. Fills `detected` with Refs (through `scratch`, kept by the caller so a
// steady query allocates nothing) and returns the centre.
Vector2 QueryWeaponBox(const SceneNode& weaponNode, int32_t facing, Vector2 offset, Vector2 size,
                       LayerMask mask, std::vector<Collider2D*>& scratch,
                       std::vector<Ref<Collider2D>>& detected);

}  // namespace tumble
