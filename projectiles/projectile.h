#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Entity;
class ProjectileComponent;
class ProjectileDataSO;
class Rigidbody2D;
struct TypeInfo;

// The heart of a projectile: it carries the data asset, the entity that fired it and the gates its
// components share, and assembles exactly the projectile components the asset's records need.
//
// A spawner starts a projectile in this order: Instantiate the template (its own components run their
// creation and enable hooks), Init(shooter) (every component enabled now runs its launch step Init()),
// then CreateProjectile(data, entity) (missing components are added and every one gets OnInit, which
// therefore always finds SpawningEntity set). Components added by CreateProjectile get no launch step.
class Projectile : public Component {
public:
    ProjectileDataSO* Data() const { return data.get(); }
    void SetData(ProjectileDataSO* value);
    Entity* SpawningEntity() const { return spawningEntity.get(); }
    void SetSpawningEntity(Entity* entity);
    Vector3 SpawningEntityPos{0, 0, 0};  // where the shooter stood at Init
    bool CanDamage() const { return canDamage; }
    void SetCanDamage(bool value) { canDamage = value; }
    Rigidbody2D* RB() const { return rb.get(); }
    void SetRB(Rigidbody2D* body);
    int32_t FacingDirection = 1;  // the entity's facing given to CreateProjectile; carried

    Event<> OnInit;           // raised by Init; projectile components listen with their Init()
    Event<> OnBeforeDisable;  // raised by Disable before the projectile goes

    // Takes the data asset and the entity's facing, adds the components the records need (removing at the
    // end of the frame every other projectile component), then runs OnInit(_entity) on each in order.
    void CreateProjectile(ProjectileDataSO* _data, Entity* _entity);
    // Sets the shooter and its current position, allows damage and raises OnInit.
    void Init(Entity* spawningEntity);
    // Raises OnBeforeDisable (each call does), then removes the projectile at the end of the frame.
    void Disable();
    // Removes the projectile at the end of the frame without OnBeforeDisable (a parried one): back to its
    // pool when it came from one, else destroyed.
    void Remove();
    // Removed this frame (it goes at the end of it).
    bool IsRemoved() const;
    // Back to the state of a fresh copy of its template (the pool calls it on the inactive projectile):
    // nothing spawned it, no damage, the body's template settings, no listeners, every projectile
    // component's own state reset.
    void ResetForReuse();

protected:
    void OnCreate() override;

private:
    TUMBLE_REGISTERED(Projectile);
    friend class ProjectilePool;
    Ref<ProjectileDataSO> data;
    Ref<Entity> spawningEntity;
    bool canDamage = false;
    Ref<Rigidbody2D> rb;
    std::vector<const TypeInfo*> dependencies_;  // reused by every CreateProjectile
    // The components the last assembly made for `assembledFor_`: a reused projectile given the same asset
    // again keeps them without assembling anew.
    std::vector<Ref<ProjectileComponent>> assembled_;
    Ref<ProjectileDataSO> assembledFor_;
    Ref<SceneNode> pooledFrom_;  // the template, for a projectile of the pool
    bool releasePending_ = false;
    // The body's settings as the template gave them, restored for reuse.
    int32_t templateBodyType_ = 0;
    float templateGravityScale_ = 1;
};

}  // namespace tumble
