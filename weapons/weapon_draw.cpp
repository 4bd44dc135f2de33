/*
 * Turns how long an attack button was held into a draw strength. Nothing runs per frame: the
 * inherited SetStartTime stamps the attack start, and the release measures the time since then,
 * evaluates the entry's curve and hands the result to the weapon's modifiers.
 */
#include "weapons/weapon_draw.h"

#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/math/math.h"
#include "weapons/weapon_input_hold.h"
#include "weapons/weapon_modifiers.h"

namespace tumble {

TUMBLE_REGISTER(DrawStruct) {
    t.Field("Name", &DrawStruct::Name)
        .Field("curve", &DrawStruct::curve)
        .Field("drawTime", &DrawStruct::drawTime);
}

TUMBLE_REGISTER(WeaponDrawData) {
    DescribeWeaponComponentData<DrawStruct>(t);
}

WeaponDrawData::WeaponDrawData()
    : WeaponComponentDataOf("WeaponDrawData",
                            {&TypeRegistry::Of<WeaponDraw>(), &TypeRegistry::Of<WeaponInputHold>(),
                             &TypeRegistry::Of<WeaponModifiers>()}) {}

std::optional<detail::ContentIssue> WeaponDrawData::CheckEntry(const DrawStruct& entry) const {
    // Zero is allowed and means an instant full draw, as HandleInputChange shows.
    if (entry.drawTime < 0)
        return detail::ContentIssue{"/drawTime",
                                    fmt::format("a draw time cannot be negative, found {}", entry.drawTime)};
    return std::nullopt;
}

TUMBLE_REGISTER(WeaponDraw) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void(bool)> InputHandler(WeaponDraw* self) {
    return Delegate<void(bool)>::Bind<&WeaponDraw::HandleInputChange>(self);
}

}  // namespace

void WeaponDraw::OnInit() {
    WeaponComponentOf::OnInit();
    weaponModifiers = GetComponent<WeaponModifiers>();
}

void WeaponDraw::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (Initialised()) Subscribe(weapon->OnInputChangeEvent, InputHandler(this));
}

void WeaponDraw::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) Unsubscribe(w->OnInputChangeEvent, InputHandler(this));
}

void WeaponDraw::HandleInputChange(bool value) {
    if (value) return;
    const WeaponDrawData* record = data();
    // Points at the stored entry instead of copying it with its curve. Without a record or an
    // entry for this attack, the release adds no modifier.
    const DrawStruct* entry = record ? record->AttackDataAt(counter) : nullptr;
    if (!entry) return;
    // Both times come from the same scaled clock, so slowed game time slows the draw too.
    const float held = Time::time() - attackStartTime;
    // With drawTime 2, holding for 0.5 gives 0.25 and holding for 3 is capped at 1. A drawTime of
    // 0 goes straight to 1, which avoids dividing by zero.
    const float t = entry->drawTime > 0 ? math::Clamp(held / entry->drawTime, 0.0f, 1.0f) : 1.0f;
    drawModifier->ModifierValue = entry->curve.Evaluate(t);
    if (WeaponModifiers* m = weaponModifiers.get()) m->AddModifier(drawModifier);
}

}  // namespace tumble
