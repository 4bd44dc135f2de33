#pragma once

#include "entities/combat_interfaces.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class BoxCollider2D;
class ProjectileDataSO;
class ProjectileParryData;
class SceneNode;

// Makes the projectile parryable: OnInit gives it a trigger box on a child "ParryCollider" on the
// "Parryable" layer, where a weapon's parry box finds it. Parried, the projectile is replaced by the
// record's replacement, pointing back at its shooter and owned by the parrying entity, and goes at the end
// of the frame without OnBeforeDisable (no removal effects).
class ProjectileParry : public ProjectileComponentOf<ProjectileParryData>, public IParryable {
public:
    void OnInit(Entity* _entity) override;
    void Parry(ParryData data) override;
    Entity* GetParent() override { return entity.get(); }  // the shooter

    BoxCollider2D* ParryCollider() const { return parryCollider.get(); }

private:
    Ref<BoxCollider2D> parryCollider;
};

class ProjectileParryData : public ProjectileComponentDataFor<ProjectileParryData, ProjectileParry> {
public:
    Ref<SceneNode> ParrySceneNode;              // the replacement's object template
    Ref<ProjectileDataSO> ParryProjectileData;  // the replacement's data asset
    Rect ColliderInfo;                          // the parry box: offset x, y and size

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
