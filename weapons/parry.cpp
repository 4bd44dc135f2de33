/*
 * Opens a timed window during an attack in which parryable things inside the current entry's box
 * are parried. Entering the weapon turns the entry's offsets into absolute times; OnFrame opens
 * and closes the window against them and checks the box while it is open. A catch starts
 * particles, announces the owner through OnParry, sets the animation trigger and shuts the window.
 * Two flags carry the state: shouldCheckParryTime arms the timing, and isParryWindowActive says
 * whether the window is open.
 */
#include "weapons/parry.h"

#include "entities/combat_utilities.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "entities/particle_component.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/physics2d/collider2d.h"
#include "weapons/weapon_anim_parameters.h"
#include "weapons/weapon_box_query.h"

namespace tumble {

TUMBLE_REGISTER(ParryDataStruct) {
    t.Field("attackName", &ParryDataStruct::attackName)
        .Field("DamageAbsorption", &ParryDataStruct::DamageAbsorption)
        .Field("ParryWindowStart", &ParryDataStruct::ParryWindowStart)
        .Field("ParryWindowEnd", &ParryDataStruct::ParryWindowEnd)
        .Field("ParryHitbox", &ParryDataStruct::ParryHitbox);
}

TUMBLE_REGISTER(ParryComponentData) {
    DescribeWeaponComponentData<ParryDataStruct>(t)
        .Field("ParryParticlesTemplate", &ParryComponentData::ParryParticlesTemplate)
        .Field("ParryParticlesOffset", &ParryComponentData::ParryParticlesOffset)
        .Field("ParryableLayer", &ParryComponentData::ParryableLayer);
}

ParryComponentData::ParryComponentData()
    : WeaponComponentDataOf("ParryComponentData", {&TypeRegistry::Of<Parry>()}) {}

std::optional<detail::ContentIssue> ParryComponentData::CheckEntry(const ParryDataStruct& entry) const {
    return CheckBoxSize("/ParryHitbox", entry.ParryHitbox.width, entry.ParryHitbox.height);
}

TUMBLE_REGISTER(Parry) {
    t.Base<WeaponComponent>()
        .Method("EnableParryWindow", &Parry::EnableParryWindow)
        .Method("DisableParryWindow", &Parry::DisableParryWindow);
}

namespace {

Delegate<void()> EnterHandler(Parry* self) {
    return Delegate<void()>::Bind<&Parry::HandleEnter>(self);
}

int32_t ParryTriggerId() {
    // The name is hashed on first use and the id kept for later parries.
    static const int32_t id = Animator::StringToHash(EnumName(WeaponTriggerAnimParameters::Parry));
    return id;
}

}  // namespace

tumble::Movement* Parry::Movement() {
    return FromCore(movement);
}

tumble::ParticleComponent* Parry::ParticleComponent() {
    return FromCore(particleComponent);
}

void Parry::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (Initialised()) Subscribe(weapon->OnEnterEvent, EnterHandler(this));
}

void Parry::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) Unsubscribe(w->OnEnterEvent, EnterHandler(this));
}

void Parry::SetCurrentAttackData() {
    WeaponComponentOf::SetCurrentAttackData();
    // HandleEnter and CheckParryHitbox both work from this copy, so the window times and the box
    // belong to the same entry.
    CopyAttackData(currentAttackData);
}

void Parry::HandleEnter() {
    const float now = Time::time();
    // Entering at 10 with a start of 0.1 and an end of 0.3 gives a window from 10.1 up to 10.3.
    parryWindowStartTime = now + currentAttackData.ParryWindowStart;
    parryWindowEndTime = now + currentAttackData.ParryWindowEnd;
    shouldCheckParryTime = true;
}

void Parry::EnableParryWindow() {
    // OnFrame still needs shouldCheckParryTime, so this opens the window early within an armed
    // attack, and the end time still closes it.
    isParryWindowActive = true;
}

void Parry::DisableParryWindow() {
    // Disarming matters as much as closing: with the start time already past, OnFrame would
    // otherwise reopen the window on the next frame.
    shouldCheckParryTime = false;
    isParryWindowActive = false;
}

void Parry::OnFrame() {
    WeaponComponentOf::OnFrame();
    if (!shouldCheckParryTime) return;
    const float now = Time::time();
    if (!isParryWindowActive && now >= parryWindowStartTime) isParryWindowActive = true;
    // Tested after the opening step, so a frame that passes both times opens and closes the window
    // here, and the check below returns at once. The end time itself is already outside the
    // window.
    if (isParryWindowActive && now >= parryWindowEndTime) {
        shouldCheckParryTime = false;
        isParryWindowActive = false;
    }
    CheckParryHitbox();
}

// A parried thing may end itself, or this weapon, inside its Parry: its owner is read only while it lives,
// and the loop stops once this component is gone.
void Parry::CheckParryHitbox() {
    if (!isParryWindowActive) return;
    const ParryComponentData* record = data();
    tumble::Movement* m = Movement();
    if (!record || !m) return;
    const Rect& box = currentAttackData.ParryHitbox;
    offset = QueryWeaponBox(Node(), m->FacingDirection(), Vector2(box.x, box.y),
                            Vector2(box.width, box.height), record->ParryableLayer, query_, detected);

    const Ref<Parry> self(this);
    // Held so that the code below can tell whether the weapon's data is still there before it
    // reads record again after a parry.
    const Ref<WeaponDataSO> asset(weapon ? weapon->WeaponData() : nullptr);
    for (size_t i = 0; self && i < detected.size(); ++i) {
        const Ref<Collider2D> collider = detected[i];
        // An earlier parry in this loop may have destroyed a collider the query found.
        if (!collider) continue;
        // This Ref tracks the component behind the interface, because the raw pointer parried
        // cannot show whether its object still exists.
        const Ref<Component> parryable(dynamic_cast<Component*>(collider->Node().GetComponent<IParryable>()));
        ParryData parryData;
        parryData.source = Entity;
        IParryable* parried = nullptr;
        if (!CombatUtilities::CheckIfParryable(collider.get(), parryData, parried)) continue;
        if (!self) return;
        tumble::Entity* owner = parryable ? parried->GetParent() : nullptr;
        const Ref<tumble::Entity> ownerRef(owner);
        if (tumble::ParticleComponent* p = ParticleComponent(); p && asset)
            p->StartParticlesWithRandomRotation(record->ParryParticlesTemplate.get(),
                                                record->ParryParticlesOffset);
        if (!self) return;
        // Listeners receive null when the parried thing or its owner is gone. They may also end
        // this component, hence the test that follows.
        OnParry.Invoke(ownerRef ? &ownerRef->Node() : nullptr);
        if (!self) return;
        if (Animator* a = weapon ? weapon->Anim() : nullptr) a->SetTrigger(ParryTriggerId());
        // Shuts the window for later frames only; the loop goes on, so other parryable things from
        // the same query are still parried and announced.
        shouldCheckParryTime = false;
        isParryWindowActive = false;
    }
}

}  // namespace tumble
