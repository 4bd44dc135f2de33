#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "weapons/parry_component_data.h"
#include "weapons/parry_data_struct.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class Collider2D;
class Movement;
class ParticleComponent;
class SceneNode;

// Opens a parry window for a time after every attack start; while it is open it searches a box in front of
// the weapon every frame on the record's ParryableLayer and parries every parryable thing inside (in this
// game: projectiles), each with the parry effect, the "Parry" trigger on the weapon's animator and OnParry
// with the node of the parried thing's owning entity. A parry closes the window until the next attack.
class Parry : public WeaponComponentOf<ParryComponentData> {
public:
    Event<SceneNode*> OnParry;

    tumble::Movement* Movement();
    tumble::ParticleComponent* ParticleComponent();

    void SetCurrentAttackData() override;
    void HandleEnter();  // arms the window from the current entry's times
    void EnableParryWindow();
    void DisableParryWindow();
    void CheckParryHitbox();

    bool IsParryWindowActive() const { return isParryWindowActive; }
    bool ShouldCheckParryTime() const { return shouldCheckParryTime; }
    Vector2 Offset() const { return offset; }
    const std::vector<Ref<Collider2D>>& Detected() const { return detected; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    ParryDataStruct currentAttackData;
    float parryWindowStartTime = 0;
    float parryWindowEndTime = 0;
    bool shouldCheckParryTime = false;
    bool isParryWindowActive = false;
    Vector2 offset{0, 0};
    std::vector<Ref<Collider2D>> detected;
    Ref<tumble::Movement> movement;
    Ref<tumble::ParticleComponent> particleComponent;
    std::vector<Collider2D*> query_;  // reused by every query
};

}  // namespace tumble
