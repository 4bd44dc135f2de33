/*
 * Registers the fan record and its component, and hooks the component into the AttackRanged beside
 * it while enabled. One handler answers how many projectiles to fire, the other in which
 * directions. Both read the charge afresh from the weapon's modifier list, so nothing is cached
 * between them except the storage of the fan.
 */
#include "weapons/charge_projectile_spawn_modifier.h"

#include "foundation/vector_utilities.h"
#include "platform/content/registration.h"
#include "projectiles/attack_modifier_kinds.h"
#include "weapons/attack_ranged.h"

namespace tumble {

TUMBLE_REGISTER(ChargeProjectileSpawnModifierStruct) {
    t.Field("Name", &ChargeProjectileSpawnModifierStruct::Name)
        .Field("AngleVariation", &ChargeProjectileSpawnModifierStruct::AngleVariation);
}

TUMBLE_REGISTER(ChargeProjectileSpawnModifierData) {
    DescribeWeaponComponentData<ChargeProjectileSpawnModifierStruct>(t);
}

ChargeProjectileSpawnModifierData::ChargeProjectileSpawnModifierData()
    : WeaponComponentDataOf(
          "ChargeProjectileSpawnModifierData",
          {&TypeRegistry::Of<ChargeProjectileSpawnModifier>(), &TypeRegistry::Of<WeaponModifiers>()}) {}

TUMBLE_REGISTER(ChargeProjectileSpawnModifier) {
    t.Base<WeaponComponent>();
}

namespace {

Hook<int32_t(int32_t)>::Handler CountHandler(ChargeProjectileSpawnModifier* self) {
    return Hook<int32_t(int32_t)>::Handler::Bind<&ChargeProjectileSpawnModifier::ModifyNumberOfProjectiles>(
        self);
}
Hook<const std::vector<Vector2>*(Vector2)>::Handler DirectionsHandler(ChargeProjectileSpawnModifier* self) {
    return Hook<const std::vector<Vector2>*(
        Vector2)>::Handler::Bind<&ChargeProjectileSpawnModifier::ModifyDirections>(self);
}

}  // namespace

void ChargeProjectileSpawnModifier::OnInit() {
    ComponentModifier::OnInit();
    ranged = GetComponent<AttackRanged>();
}

void ChargeProjectileSpawnModifier::OnEnable() {
    ComponentModifier::OnEnable();
    AttackRanged* target = ranged.get();
    // Needs OnInit to have filled both references; if either is missing, nothing is attached and
    // the shots stay as they were.
    if (!modifiers || !target) return;
    target->OnSetNumberOfProjectiles.Add(CountHandler(this));
    target->OnSetProjectileDirection.Add(DirectionsHandler(this));
    // Kept apart from ranged so that OnDisable removes the handlers from the same object that
    // received them.
    attached_ = target;
}

void ChargeProjectileSpawnModifier::OnDisable() {
    ComponentModifier::OnDisable();
    if (AttackRanged* target = attached_.get()) {
        target->OnSetNumberOfProjectiles.Remove(CountHandler(this));
        target->OnSetProjectileDirection.Remove(DirectionsHandler(this));
    }
    attached_ = nullptr;
}

int32_t ChargeProjectileSpawnModifier::ModifyNumberOfProjectiles(int32_t initVal) {
    ChargeModifier* charge = nullptr;
    const WeaponModifiers* list = modifiers.get();
    if (!list || !list->TryGetModifier(charge)) return initVal;
    // A negative charge fires nothing rather than a negative count.
    const int64_t product = static_cast<int64_t>(initVal) * std::max(charge->ModifierValue, 0);
    // The product is formed in 64 bits so that it cannot overflow before the clamp: 2 projectiles
    // at charge 3 give 6, and anything above INT32_MAX stops there.
    return static_cast<int32_t>(std::clamp<int64_t>(product, 0, INT32_MAX));
}

const std::vector<Vector2>* ChargeProjectileSpawnModifier::ModifyDirections(Vector2 originalDir) {
    fan_.clear();
    ChargeModifier* charge = nullptr;
    const WeaponModifiers* list = modifiers.get();
    // A missing list or ChargeModifier counts as one charge, which returns the original direction
    // alone. A charge of 0 or less runs no loop step and leaves the fan empty.
    const int32_t c = list && list->TryGetModifier(charge) ? std::max(charge->ModifierValue, 0) : 1;
    // This case must return before the loop, whose step divides by c - 1.
    if (c == 1) {
        fan_.push_back(originalDir);
        return &fan_;
    }
    const ChargeProjectileSpawnModifierData* record = data();
    const ChargeProjectileSpawnModifierStruct* entry = record ? record->AttackDataAt(counter) : nullptr;
    const float v = entry ? entry->AngleVariation : 0.0f;
    const float a = VectorUtilities::AngleFromVector2(originalDir);
    // Steps from a - v to a + v with both ends included: a = 90, v = 10 and c = 3 give 80, 90 and
    // 100. With no entry v is 0, so the shots share one direction.
    for (int32_t i = 0; i < c; ++i)
        fan_.push_back(VectorUtilities::Vector2FromAngle(
            a - v + static_cast<float>(i) * 2 * v / static_cast<float>(c - 1)));
    return &fan_;
}

}  // namespace tumble
