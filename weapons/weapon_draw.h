#pragma once

#include <memory>

#include "platform/core/ref.h"
#include "projectiles/attack_modifier_kinds.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_draw_data.h"

namespace tumble {

class WeaponModifiers;

// Measures how long the attack button was held since the attack started: at each release it publishes the
// entry's curve at (held time / drawTime, clamped to 0 .. 1) as the weapon's DrawModifier (one object for
// the component's life).
class WeaponDraw : public WeaponComponentOf<WeaponDrawData> {
public:
    void OnInit() override;
    void HandleInputChange(bool value);

    const std::shared_ptr<DrawModifier>& Modifier() const { return drawModifier; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<WeaponModifiers> weaponModifiers;
    std::shared_ptr<DrawModifier> drawModifier = std::make_shared<DrawModifier>();
};

}  // namespace tumble
