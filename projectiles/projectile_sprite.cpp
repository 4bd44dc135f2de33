/*
 * Looks up the picture's renderer by child name for the components that change it.
 */
#include "projectiles/projectile_sprite.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace tumble {

SpriteRenderer* ProjectileSpriteOf(Component& component) {
    SceneNode& node = component.Node();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        SceneNode* child = node.Child(i);
        if (child->Name() != "Sprite") continue;
        // A "Sprite" child without a renderer does not end the search: a later sibling of the same
        // name can still supply it.
        if (auto* renderer = child->GetComponent<SpriteRenderer>()) return renderer;
    }
    Log::Error(fmt::format("{}: the projectile has no child \"Sprite\" with a sprite renderer",
                           component.ToString()),
               &component);
    return nullptr;
}

}  // namespace tumble
