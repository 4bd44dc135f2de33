#pragma once

namespace tumble {

class SpriteRenderer;
class Component;

// The sprite renderer on the projectile's direct child named "Sprite", which the sprite components set
// up; null (logged, naming the projectile) when the template lacks it.
SpriteRenderer* ProjectileSpriteOf(Component& component);

}  // namespace tumble
