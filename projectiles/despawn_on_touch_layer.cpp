/*
 * Disables the projectile when a detected hit lies on a chosen layer. OnInit finds the detectors
 * and subscribes HandleDetected; OnDisable ends the subscription, so each use of the projectile
 * needs its own OnInit.
 */
#include "projectiles/despawn_on_touch_layer.h"

#include "foundation/layer_mask_utilities.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DespawnOnTouchLayer) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(DespawnOnTouchLayerData) {
    t.Base<ProjectileComponentData>().Field("Layer", &DespawnOnTouchLayerData::Layer);
}

void DespawnOnTouchLayer::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    hitboxes.Find(*this);
    hitboxes.Attach(*this, DetectorSubscriptions::Handler::Bind<&DespawnOnTouchLayer::HandleDetected>(this));
}

void DespawnOnTouchLayer::OnDisable() {
    hitboxes.Detach(*this);
    ProjectileComponentOf::OnDisable();
}

void DespawnOnTouchLayer::HandleDetected(const std::vector<RaycastHit2D>& hits) {
    const DespawnOnTouchLayerData* data = Data();
    // Without a record there is no layer to compare, so the hits are ignored.
    if (!data) return;
    const Ref<DespawnOnTouchLayer> self(this);
    for (size_t i = 0; i < hits.size(); ++i) {
        if (!LayerMaskUtilities::IsLayerInLayerMask(hits[i], data->Layer)) continue;
        if (tumble::Projectile* owner = Projectile()) owner->Disable();
        // Disabling may destroy this component, and the loop must then stop.
        if (!self) return;
    }
}

}  // namespace tumble
