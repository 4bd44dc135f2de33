/*
 * Turns the time an attack button is held into a charge count. An attack start resets the count
 * and readies the timer, each frame ticks it, and each expiry runs AddCharge, which stops the
 * timer at the entry's limit. The release stops the timer too and hands the count to the weapon's
 * modifiers. The entry is looked up by counter both at the start and at every charge, so the two
 * agree only while counter stays the same during an attack.
 */
#include "weapons/weapon_charge.h"

#include "entities/particle_component.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "weapons/weapon_anim_parameters.h"
#include "weapons/weapon_input_hold.h"
#include "weapons/weapon_modifiers.h"

namespace tumble {

TUMBLE_REGISTER(ChargeStruct) {
    t.Field("Name", &ChargeStruct::Name)
        .Field("StartWithOne", &ChargeStruct::StartWithOne)
        .Field("ChargeTime", &ChargeStruct::ChargeTime)
        .Field("NumOfCharges", &ChargeStruct::NumOfCharges)
        .Field("ChargeParticlesTemplate", &ChargeStruct::ChargeParticlesTemplate)
        .Field("MaxChargeParticlesTemplate", &ChargeStruct::MaxChargeParticlesTemplate)
        .Field("Offset", &ChargeStruct::Offset);
}

TUMBLE_REGISTER(WeaponChargeData) {
    DescribeWeaponComponentData<ChargeStruct>(t);
}

WeaponChargeData::WeaponChargeData()
    : WeaponComponentDataOf("WeaponChargeData",
                            {&TypeRegistry::Of<WeaponModifiers>(), &TypeRegistry::Of<WeaponInputHold>(),
                             &TypeRegistry::Of<WeaponCharge>()}) {}

std::optional<detail::ContentIssue> WeaponChargeData::CheckEntry(const ChargeStruct& entry) const {
    // Only negative times are refused; zero passes.
    if (entry.ChargeTime < 0)
        return detail::ContentIssue{
            "/ChargeTime", fmt::format("a charge time cannot be negative, found {}", entry.ChargeTime)};
    return std::nullopt;
}

TUMBLE_REGISTER(WeaponCharge) {
    t.Base<WeaponComponent>();
}

namespace {

// Subscribing and unsubscribing both build their delegate here, so the two name the same object
// and method.
Delegate<void(bool)> InputHandler(WeaponCharge* self) {
    return Delegate<void(bool)>::Bind<&WeaponCharge::HandleInputChange>(self);
}
Delegate<void()> CancelHandler(WeaponCharge* self) {
    return Delegate<void()>::Bind<&WeaponCharge::SetCancelFalse>(self);
}

int32_t CancelId() {
    // Hashed on the first call and kept, so later attacks do not hash the name again.
    static const int32_t id = Animator::StringToHash(EnumName(WeaponBoolAnimParameters::Cancel));
    return id;
}

}  // namespace

ParticleComponent* WeaponCharge::ParticleManager() {
    return FromCore(particleManager);
}

void WeaponCharge::OnInit() {
    WeaponComponentOf::OnInit();
    weaponModifiers = GetComponent<WeaponModifiers>();
}

void WeaponCharge::SetStartTime() {
    WeaponComponentOf::SetStartTime();
    const WeaponChargeData* record = data();
    const ChargeStruct entry = record ? record->GetAttackData(counter) : ChargeStruct{};
    // With StartWithOne, a release before the first expiry publishes 1 and leaves "Cancel" unset;
    // without it, the same release publishes 0 and sets "Cancel".
    currentCharge = entry.StartWithOne ? 1 : 0;
    // A timer that nobody else holds or listens to, made for the same charge time, is set back to a new
    // one's state instead of made again, so charged attacks one after another allocate nothing.
    if (timer && timer.use_count() == 1 && timerChargeTime_ == entry.ChargeTime &&
        timer->OnTimerDone.Count() == 2 && timer->DestoryTimer.Empty()) {
        timer->SetTimes(entry.ChargeTime);
        timer->canTriggerEvent = true;
        return;
    }
    timer = std::make_shared<TimerNotifier>(entry.ChargeTime, true);
    timerChargeTime_ = entry.ChargeTime;
    // Added once per timer object. The reuse path above keeps this subscription, since adding it
    // again would count every expiry twice.
    timer->OnTimerDone.Add(Delegate<void()>::Bind<&WeaponCharge::AddCharge>(this));
}

void WeaponCharge::OnFrame() {
    WeaponComponentOf::OnFrame();
    // The local copy keeps the timer alive if a handler replaces the member during the tick. It
    // also raises the use count, so an attack started from inside the tick gets a new timer
    // instead of resetting the running one.
    if (const std::shared_ptr<TimerNotifier> ticking = timer) ticking->Tick();
}

void WeaponCharge::AddCharge() {
    ++currentCharge;
    const WeaponChargeData* record = data();
    if (!record) return;
    const ChargeStruct entry = record->GetAttackData(counter);
    const SceneNode* effect = entry.ChargeParticlesTemplate.get();
    // With NumOfCharges 3 and a start at 0, the third expiry stops the timer and shows the
    // full-charge effect; with StartWithOne the second expiry does.
    if (currentCharge >= entry.NumOfCharges) {
        if (timer) timer->Stop();
        effect = entry.MaxChargeParticlesTemplate.get();
    }
    if (ParticleComponent* p = ParticleManager()) p->StartParticles(effect, entry.Offset);
}

void WeaponCharge::HandleInputChange(bool value) {
    if (value) return;
    Animator* anim = weapon ? weapon->Anim() : nullptr;
    if (currentCharge == 0 && anim) anim->SetBool(CancelId(), true);
    if (timer) timer->Stop();
    // Written before the modifier is handed over, because the same object serves every attack and
    // would otherwise still carry the last count.
    chargeModifier->ModifierValue = currentCharge;
    if (WeaponModifiers* m = weaponModifiers.get()) m->AddModifier(chargeModifier);
}

void WeaponCharge::SetCancelFalse() {
    if (Animator* anim = weapon ? weapon->Anim() : nullptr) anim->SetBool(CancelId(), false);
}

void WeaponCharge::OnEnable() {
    WeaponComponentOf::OnEnable();
    // Without a weapon there are no events to reach, and the lines below dereference it unchecked.
    if (!Initialised()) return;
    Subscribe(weapon->OnInputChangeEvent, InputHandler(this));
    Subscribe(weapon->OnExitEvent, CancelHandler(this));
}

void WeaponCharge::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) {
        Unsubscribe(w->OnInputChangeEvent, InputHandler(this));
        Unsubscribe(w->OnExitEvent, CancelHandler(this));
    }
}

}  // namespace tumble
