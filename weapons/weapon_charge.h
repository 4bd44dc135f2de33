#pragma once

#include <cstdint>
#include <memory>

#include "foundation/timer_notifier.h"
#include "platform/core/ref.h"
#include "projectiles/attack_modifier_kinds.h"
#include "weapons/charge_struct.h"
#include "weapons/weapon_charge_data.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class ParticleComponent;
class WeaponModifiers;

// Counts charges while the attack button is held: a repeating timer of the entry's ChargeTime (scaled time,
// polled once a frame) adds one, with an effect, until NumOfCharges, where it stops with the full-charge
// effect. The release publishes the count as the weapon's ChargeModifier (one object for the component's
// life, re-added every attack); a release without a charge sets "Cancel", which every exit clears.
class WeaponCharge : public WeaponComponentOf<WeaponChargeData> {
public:
    void OnInit() override;
    void SetStartTime() override;  // also restarts the count and the timer

    ParticleComponent* ParticleManager();

    void AddCharge();
    void HandleInputChange(bool value);
    void SetCancelFalse();

    int32_t CurrentCharge() const { return currentCharge; }
    const std::shared_ptr<ChargeModifier>& Modifier() const { return chargeModifier; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;  // ticks the timer

private:
    Ref<WeaponModifiers> weaponModifiers;
    std::shared_ptr<ChargeModifier> chargeModifier = std::make_shared<ChargeModifier>();
    Ref<ParticleComponent> particleManager;
    std::shared_ptr<TimerNotifier> timer;  // shared: a tick holds it while the charge it adds runs
    float timerChargeTime_ = 0;            // the charge time `timer` was made for
    int32_t currentCharge = 0;
};

}  // namespace tumble
