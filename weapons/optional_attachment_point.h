#pragma once

#include "platform/core/ref.h"
#include "weapons/optional_attachment_point_data.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class SpriteRenderer;

// An extra sprite at "Base/OptionalSprite": hidden from initialisation, shown and hidden only by the
// animation's optional-sprite events; its sprite is set at enter (when the attack uses one) and cleared at
// exit.
class OptionalAttachmentPoint : public WeaponComponentOf<OptionalAttachmentPointData> {
public:
    void OnInit() override;

    void OnEnter();
    void OnExit();
    void EnableSpite();
    void DisableSpite();

    SpriteRenderer* OptionalSpriteRenderer() const { return optionalSpriteRenderer.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<SpriteRenderer> optionalSpriteRenderer;
};

}  // namespace tumble
