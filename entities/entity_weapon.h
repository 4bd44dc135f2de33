#pragma once

#include "platform/scene/component.h"

namespace tumble {

class Core;

// What an entity needs of each of its weapons: the weapon builds on the entity's core, so the entity only
// knows it through this base, which the weapon class derives from.
class EntityWeapon : public Component {
public:
    // Called before the entity's first frame, once per weapon in array order; a weapon ignores every call
    // after its first.
    virtual void OnInit(Core& _core) = 0;
    // Whether a weapon data asset is assigned.
    virtual bool HasWeaponData() const = 0;
};

}  // namespace tumble
