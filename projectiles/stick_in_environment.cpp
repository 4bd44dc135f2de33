/*
 * Stops the projectile at a level hit and holds it there until it is reused. OnCreate stores the
 * template's sorting, OnInit binds CheckHits to the detectors, and OnDisable unbinds it. A
 * matching hit sets isStuck, which turns later detections away until ResetForReuse clears it and
 * puts the sorting back.
 */
#include "projectiles/stick_in_environment.h"

#include "foundation/layer_mask_utilities.h"
#include "platform/content/registration.h"
#include "platform/engine/random.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap_renderer.h"

namespace tumble {

TUMBLE_REGISTER(StickInEnvironment) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(StickInEnvironmentData) {
    t.Base<ProjectileComponentData>().Field("LayerMask", &StickInEnvironmentData::LayerMask);
}

void StickInEnvironment::OnCreate() {
    ProjectileComponentOf::OnCreate();
    rb = GetComponent<Rigidbody2D>();
    sr = GetComponentInChildren<SpriteRenderer>();
    if (SpriteRenderer* renderer = sr.get()) {
        templateSortingLayer_ = renderer->sortingLayerName;
        templateSortingOrder_ = renderer->sortingOrder;
    }
}

void StickInEnvironment::ResetForReuse() {
    ProjectileComponentOf::ResetForReuse();
    isStuck = false;
    if (SpriteRenderer* renderer = sr.get()) {
        renderer->sortingLayerName = templateSortingLayer_;
        renderer->sortingOrder = templateSortingOrder_;
    }
}

void StickInEnvironment::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    hitboxes.Find(*this);
    hitboxes.Attach(*this, DetectorSubscriptions::Handler::Bind<&StickInEnvironment::CheckHits>(this));
}

void StickInEnvironment::OnDisable() {
    hitboxes.Detach(*this);
    ProjectileComponentOf::OnDisable();
}

void StickInEnvironment::CheckHits(const std::vector<RaycastHit2D>& hits) {
    const StickInEnvironmentData* data = Data();
    if (isStuck || hits.empty() || !data) return;
    // An OnStick handler may destroy this component; self then turns null and the loop leaves
    // before touching a member again.
    const Ref<StickInEnvironment> self(this);
    for (size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit2D hit = hits[i];
        // Hits off the mask are passed over, so a matching one later in the list still sticks.
        if (!LayerMaskUtilities::IsLayerInLayerMask(hit, data->LayerMask)) continue;
        if (auto* tiles = hit.collider->GetComponent<TilemapRenderer>()) {
            if (SpriteRenderer* renderer = sr.get()) {
                renderer->sortingLayerName = tiles->sortingLayerName;
                renderer->sortingOrder = -1;
            }
        }
        if (Rigidbody2D* body = rb.get()) {
            body->SetVelocity(Vector2(0, 0));
            body->bodyType = RigidbodyType2D::Static;
        }
        Node().SetPosition(Vector3(hit.point.x, hit.point.y, 0));
        const float current = Node().EulerAngles().z;
        // The tilt starts from the present angle, so two matching hits add up: from 30 degrees the
        // first gives 20 to 40, the second 10 to 50 at the widest.
        Node().SetRotation(math::Euler(0, 0, Random::Range(current - 10, current + 10)));
        // Set before OnStick, so a handler that asks IsStuck gets true and a nested CheckHits
        // returns at once.
        isStuck = true;
        OnStick.Invoke();
        if (!self) return;
    }
}

}  // namespace tumble
