/*
 * Lets a projectile be struck back. OnInit builds or refreshes the trigger box that receives the
 * parry and routes it to this component. Parry then removes the projectile and spawns the record's
 * replacement, aimed at the shooter.
 */
#include "projectiles/projectile_parry.h"

#include "entities/entity.h"
#include "foundation/vector_utilities.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider2d.h"
#include "projectiles/parryable_collider.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_data_so.h"
#include "projectiles/projectile_spawner.h"

namespace tumble {

namespace {
constexpr const char* kParryColliderName = "ParryCollider";
}

TUMBLE_REGISTER(ProjectileParry) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ProjectileParryData) {
    t.Base<ProjectileComponentData>()
        .Field("ParrySceneNode", &ProjectileParryData::ParrySceneNode)
        .Field("ParryProjectileData", &ProjectileParryData::ParryProjectileData)
        .Field("ColliderInfo", &ProjectileParryData::ColliderInfo);
}

// Reports the first problem in the order box, template, data asset. A width or height of 0 passes.
std::optional<detail::ContentIssue> ProjectileParryData::CheckData() const {
    if (ColliderInfo.width < 0 || ColliderInfo.height < 0) {
        return detail::ContentIssue{"/ColliderInfo",
                                    "expected a box whose width and height are not negative"};
    }
    if (!ParrySceneNode) {
        return detail::ContentIssue{"/ParrySceneNode", "expected the replacement projectile's template"};
    }
    if (!ParryProjectileData) {
        return detail::ContentIssue{"/ParryProjectileData",
                                    "expected the replacement projectile's data asset"};
    }
    return std::nullopt;
}

void ProjectileParry::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    const ProjectileParryData* data = Data();
    // One parry box per projectile: a second OnInit takes the box it made before.
    SceneNode* child = nullptr;
    // The child is reached through the box kept from an earlier OnInit, so a reused projectile
    // gets its size and offset refreshed rather than a second child.
    if (BoxCollider2D* existing = parryCollider.get()) child = &existing->Node();
    if (!child) child = SceneNode::Create(kParryColliderName, &Node());
    child->SetLocalPosition(Vector3(0, 0, 0));
    const int32_t layer = LayerMask::NameToLayer("Parryable");
    // A missing layer is logged but does not stop the setup: the box is still made, and the child
    // keeps the layer it has.
    if (layer < 0) {
        Log::Error("The physics layer \"Parryable\" is missing: projectiles cannot be parried", this);
    } else {
        child->SetLayer(layer);
    }
    auto* forward = child->GetComponent<ParryableCollider>();
    if (!forward) forward = child->AddComponent<ParryableCollider>();
    if (forward) forward->SetHandler(this);
    BoxCollider2D* box = parryCollider.get();
    if (!box) box = child->AddComponent<BoxCollider2D>();
    // Without a record the box is left with the size, offset and trigger setting it already has.
    if (box && data) {
        box->size = data->ColliderInfo.Size();
        box->offset = Vector2(data->ColliderInfo.x, data->ColliderInfo.y);
        box->isTrigger = true;
    }
    parryCollider = box;
    FetchData();
}

void ProjectileParry::Parry(ParryData data) {
    // A projectile already on its way out (parried or removed this frame) is not replaced again.
    tumble::Projectile* owner = Projectile();
    if (IsBeingDestroyed() || !owner || owner->IsRemoved()) return;
    Log::Info("Projectile Parried");
    const ProjectileParryData* record = Data();
    // With no template to spawn from, the parry still removes the projectile but puts nothing in
    // its place.
    if (!record || !record->ParrySceneNode) {
        owner->Remove();
        return;
    }
    const Vector3 position = Node().Position();
    // Back to where the shooter stands now (where it stood at launch once it is gone).
    Entity* shooter = owner->SpawningEntity();
    const Vector3 aim = shooter ? shooter->Node().Position() : owner->SpawningEntityPos;
    // The direction runs from the projectile to the target: at (5, 0) with the shooter at (2, 0)
    // it is (-3, 0), so the replacement flies left.
    const float angle = VectorUtilities::AngleFromVector2(Vector2(aim - position));
    // These four references are taken before Remove, so the spawn below reads neither this
    // component nor its record, whatever the removal sets off.
    const Ref<Entity> firstShooter = entity;
    const Ref<Entity> parrier = data.source;
    const Ref<ProjectileDataSO> replacementData = record->ParryProjectileData;
    const Ref<SceneNode> replacementTemplate = record->ParrySceneNode;
    owner->Remove();  // at the end of the frame, without OnBeforeDisable; the replacement needs nothing of it
    // The parrying entity takes the shooter's place here, and the original shooter is passed on
    // separately as the last argument.
    ProjectileSpawner::Spawn(*replacementTemplate, replacementData.get(), position, angle, nullptr,
                             parrier.get(), firstShooter.get());
}

}  // namespace tumble
