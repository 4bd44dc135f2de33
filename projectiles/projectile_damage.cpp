/*
 * Turns the hits reported by the projectile's detectors into damage. OnInit finds the detectors
 * and prepares the damage with the shooter and the record's amount, then CheckHits filters each
 * reported hit by layer and delivers it. Listening follows the enabled state.
 */
#include "projectiles/projectile_damage.h"

#include "entities/combat_utilities.h"
#include "foundation/layer_mask_utilities.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileDamage) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ProjectileDamageData) {
    t.Base<ProjectileComponentData>()
        .Field("DamageAmount", &ProjectileDamageData::DamageAmount)
        .Field("LayerMask", &ProjectileDamageData::LayerMask);
}

void ProjectileDamage::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    // Must come before Attach, which works on the detectors found here. If the component is
    // disabled at this point, listening starts with OnEnable instead.
    hitboxes.Find(*this);
    const ProjectileDamageData* data = Data();
    damageData.SetData(entity.get(), data ? data->DamageAmount : 0.0f, DamageType::Default);
    // Listens to the detectors just found (once, however often it is initialised).
    if (IsActiveAndEnabled())
        hitboxes.Attach(*this, DetectorSubscriptions::Handler::Bind<&ProjectileDamage::CheckHits>(this));
}

void ProjectileDamage::OnEnable() {
    ProjectileComponentOf::OnEnable();
    hitboxes.Attach(*this, DetectorSubscriptions::Handler::Bind<&ProjectileDamage::CheckHits>(this));
}

void ProjectileDamage::OnDisable() {
    hitboxes.Detach(*this);
    ProjectileComponentOf::OnDisable();
}

void ProjectileDamage::CheckHits(const std::vector<RaycastHit2D>& hits) {
    // A delivery can end in the destruction of this component, so the loop tests this reference
    // before it touches members such as damageData again.
    const Ref<ProjectileDamage> self(this);
    tumble::Projectile* owner = Projectile();
    const ProjectileDamageData* data = Data();
    if (!owner || !data || !owner->CanDamage()) return;
    const Ref<tumble::Projectile> projectileRef(owner);
    // By index over a copy of each hit: a delivery may kill the receiver and run its whole teardown.
    for (size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit2D hit = hits[i];
        if (!LayerMaskUtilities::IsLayerInLayerMask(hit, data->LayerMask)) continue;
        IDamageable* receiver = nullptr;
        if (!CombatUtilities::CheckIfDamageable(hit, damageData, receiver)) continue;
        // The loop goes on after a delivery, and CanDamage is asked just once, on entry. With
        // three hits, the first on a foreign layer and two damageable, both receivers are damaged
        // in this one call.
        if (tumble::Projectile* live = projectileRef.get()) live->Disable();
        if (!self) return;
    }
}

}  // namespace tumble
