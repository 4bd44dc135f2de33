#include "projectiles/projectile.h"

#include "entities/entity.h"
#include "foundation/scene_node_utilities.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/rigidbody2d.h"
#include "projectiles/projectile_component.h"
#include "projectiles/projectile_data_so.h"

namespace tumble {

TUMBLE_REGISTER(Projectile) {
    t.Base<Component>()
        .Field("Data", &Projectile::data)
        .Field("FacingDirection", &Projectile::FacingDirection);
}

void Projectile::SetData(ProjectileDataSO* value) {
    data = value;
}

void Projectile::SetSpawningEntity(Entity* entity) {
    spawningEntity = entity;
}

void Projectile::SetRB(Rigidbody2D* body) {
    rb = body;
}

void Projectile::OnCreate() {
    Component::OnCreate();
    rb = GetComponent<Rigidbody2D>();
}

void Projectile::CreateProjectile(ProjectileDataSO* _data, Entity* _entity) {
    if (_entity) FacingDirection = _entity->FacingDirection();
    data = _data;
    if (!_data) {
        dependencies_.clear();
    } else {
        _data->GetAllDependencies(dependencies_);
    }
    const Ref<Projectile> self(this);
    const Ref<Entity> entity(_entity);
    std::vector<ProjectileComponent*> components =
        SceneNodeUtilities::AddDependenciesToGO<ProjectileComponent>(&Node(), dependencies_);
    // Held as Refs: an OnInit may add or remove components of this node.
    std::vector<Ref<ProjectileComponent>> held(components.begin(), components.end());
    for (const Ref<ProjectileComponent>& component : held) {
        if (!self) return;
        if (ProjectileComponent* live = component.get()) live->OnInit(entity.get());
    }
}

void Projectile::Init(Entity* _spawningEntity) {
    spawningEntity = _spawningEntity;
    // Without a shooter the launch check line has no length.
    SpawningEntityPos = _spawningEntity ? _spawningEntity->Node().Position() : Node().Position();
    canDamage = true;
    OnInit.Invoke();
}

void Projectile::Disable() {
    const Ref<Projectile> self(this);
    OnBeforeDisable.Invoke();
    if (self) Destroy(&Node());
}

}  // namespace tumble
