#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Entity;
class Projectile;

// The base of every projectile component: it knows its Projectile and the entity that fired it, and
// listens with Init() (its launch step) to the projectile's OnInit while it is enabled.
class ProjectileComponent : public Component {
public:
    // The Projectile of this node: the stored one, or fetched (and stored) when none is.
    tumble::Projectile* Projectile();

    // Called by Projectile::CreateProjectile after Init: takes the projectile, its shooter and the shooter's
    // facing. The argument is not used here.
    virtual void OnInit(Entity* _entity);
    // The launch step; nothing in the base.
    virtual void Init() {}
    // Drops what one flight left (the pool calls it on an inactive projectile before reuse); overrides
    // call the base first.
    virtual void ResetForReuse();

    Entity* SpawningEntity() const { return entity.get(); }
    int32_t FacingDirection() const { return facingDirection; }

protected:
    void OnCreate() override;   // entity := the projectile's shooter as it is now
    void OnEnable() override;   // Init listens to the projectile's OnInit
    void OnDisable() override;  // and stops listening

    Ref<tumble::Projectile> projectile;
    Ref<Entity> entity;
    int32_t facingDirection = 1;  // the shooter's facing at OnInit (1 without a shooter)

private:
    Ref<tumble::Projectile> subscribedTo_;  // where Init listens, so the disable hook leaves that one
};

}  // namespace tumble
