/*
 * Searches a box for targets when the attack input is released, then narrows the result to those
 * in line of sight. HandleInput starts DetermineAllTargets, which announces the full list, stores
 * it in one modifier and passes it to CheckTargetAccessability for the second list and modifier.
 * Events and modifier calls can destroy this component, so a Ref to itself is tested before
 * members are used again.
 */
#include "weapons/targeter.h"

#include "entities/movement.h"
#include "platform/content/registration.h"
#include "platform/core/scratch.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "weapons/weapon_box_query.h"
#include "weapons/weapon_modifiers.h"

namespace tumble {

TUMBLE_REGISTER(TargeterShape) {
    t.Field("Name", &TargeterShape::Name)
        .Field("debug", &TargeterShape::debug)
        .Field("Offset", &TargeterShape::Offset)
        .Field("Size", &TargeterShape::Size)
        .Field("damageableLayer", &TargeterShape::damageableLayer)
        .Field("groundLayer", &TargeterShape::groundLayer);
}

TUMBLE_REGISTER(TargeterData) {
    DescribeWeaponComponentData<TargeterShape>(t);
}

TargeterData::TargeterData()
    : WeaponComponentDataOf("TargeterData",
                            {&TypeRegistry::Of<Targeter>(), &TypeRegistry::Of<WeaponModifiers>()}) {}

TUMBLE_REGISTER(Targeter) {
    t.Base<WeaponComponent>();
}

namespace {

// Subscribing and unsubscribing both build their delegate here, so they name the same object and
// method.
Delegate<void(bool)> InputHandler(Targeter* self) {
    return Delegate<void(bool)>::Bind<&Targeter::HandleInput>(self);
}

}  // namespace

tumble::Movement* Targeter::Movement() {
    return FromCore(movement);
}

void Targeter::OnInit() {
    WeaponComponentOf::OnInit();
    modifiers = GetComponent<WeaponModifiers>();
}

void Targeter::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (Initialised()) Subscribe(weapon->OnInputChangeEvent, InputHandler(this));
}

void Targeter::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) Unsubscribe(w->OnInputChangeEvent, InputHandler(this));
}

void Targeter::HandleInput(bool value) {
    if (!value) DetermineAllTargets();
}

// Handlers get copies of the lists: one that searches again (a release inside a handler) rewrites the
// modifiers' values while the others may still read theirs.
void Targeter::DetermineAllTargets() {
    CopyAttackData(currentAttackData);
    tumble::Movement* m = Movement();
    // Without a Movement there is no facing to place the box with, so nothing is searched or
    // announced.
    if (!m) return;
    QueryWeaponBox(Node(), m->FacingDirection(), currentAttackData.Offset, currentAttackData.Size,
                   currentAttackData.damageableLayer, query_, found_);
    const Ref<Targeter> self(this);
    ScratchList<Ref<Collider2D>> allList;  // the handlers' copy, from kept storage
    const std::vector<Ref<Collider2D>>& all = *allList = found_;
    OnFindAllTargets.Invoke(all);
    // An empty search ends here, after its event: neither modifier is written or added.
    if (!self || all.empty()) return;
    allTargetModifier->ModifierValue = all;
    if (WeaponModifiers* w = modifiers.get()) w->AddModifier(allTargetModifier);
    if (!self) return;
    CheckTargetAccessability(all);
}

void Targeter::CheckTargetAccessability(const std::vector<Ref<Collider2D>>& targets) {
    const Vector3 from = Node().Position();
    ScratchList<Ref<Collider2D>> accessibleList;
    std::vector<Ref<Collider2D>>& accessible = *accessibleList;
    for (const Ref<Collider2D>& target : targets) {
        // A handler that ran earlier may have destroyed a target; its Ref then reads null and is
        // skipped.
        const Collider2D* collider = target.get();
        if (!collider) continue;
        const Vector3 to = collider->Node().Position();
        // The line runs between node positions, and anything on groundLayer across it drops the
        // target. With three found and one behind a wall, two remain, in the order found.
        if (!Physics2D::Linecast(Vector2(from), Vector2(to), currentAttackData.groundLayer))
            accessible.push_back(target);
    }
    // Stored even when empty, so the modifier does not keep targets of an earlier search that are
    // now out of sight.
    accessibleTargetModifier->ModifierValue = accessible;
    const Ref<Targeter> self(this);
    if (WeaponModifiers* w = modifiers.get()) w->AddModifier(accessibleTargetModifier);
    if (self) OnFindAccesibleTargets.Invoke(accessible);
}

}  // namespace tumble
