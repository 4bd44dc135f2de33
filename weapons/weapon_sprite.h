#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "weapons/weapon_attack_phases.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_sprite_data.h"
#include "weapons/weapon_sprite_struct.h"

namespace tumble {

class SpriteRenderer;

// Draws the weapon frame by frame in step with the body: every change of the "Base" renderer's sprite (the
// attack animation changes it once per frame; the notice comes after the animation step) shows the next
// sprite of the current phase on the "WeaponSprite" renderer, cycling. Entering a phase restarts its cycle.
// Deactivation clears both sprites.
class WeaponSprite : public WeaponComponentOf<WeaponSpriteData> {
public:
    void SetCurrentAttackData() override;
    void SetPhase(WeaponAttackPhases phase);
    void OnBaseSpriteChange(SpriteRenderer& renderer);

    WeaponAttackPhases CurrentAttackPhase() const { return currentAttackPhase; }
    int32_t CurrentWeaponSpriteIndex() const { return currentWeaponSpriteIndex; }
    SpriteRenderer* BaseSpriteRenderer() const { return baseSpriteRenderer.get(); }
    SpriteRenderer* WeaponSpriteRenderer() const { return weaponSpriteRenderer.get(); }

    void OnInit() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The sprites of the current phase: an element of currentAttackData.AttackPhases, or none.
    const std::vector<Ref<Sprite>>* Sprites() const;

    Ref<SpriteRenderer> baseSpriteRenderer;
    Ref<SpriteRenderer> weaponSpriteRenderer;
    WeaponAttackPhases currentAttackPhase = WeaponAttackPhases::Anticipation;
    int32_t phaseIndex = -1;  // which of currentAttackData.AttackPhases the phase shows; -1: none
    WeaponSpriteStruct currentAttackData;
    int32_t currentWeaponSpriteIndex = 0;
    // Phases a shorter attack left over, kept with their sprite lists for the next longer one.
    std::vector<AttackPhaseSprites> sparePhases_;
};

}  // namespace tumble
