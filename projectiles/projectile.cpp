/*
 * Carries a projectile through launch, assembly, removal and reuse. Init sets the shooter and
 * raises OnInit; CreateProjectile resolves the asset's dependencies, assembles the components and
 * initialises each. Disable raises OnBeforeDisable and goes on to Remove, which chooses between
 * pool and destruction. ResetForReuse clears the state of a flight but keeps the assembled
 * components and their asset, so the next CreateProjectile can recognise them.
 */
#include "projectiles/projectile.h"

#include "entities/entity.h"
#include "foundation/scene_node_utilities.h"
#include "platform/content/registration.h"
#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/rigidbody2d.h"
#include "projectiles/projectile_component.h"
#include "projectiles/projectile_data_so.h"
#include "projectiles/projectile_pool.h"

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
    if (Rigidbody2D* body = rb.get()) {
        // Read once at creation, because a flight may change the body and ResetForReuse writes
        // these values back.
        templateBodyType_ = static_cast<int32_t>(body->bodyType);
        templateGravityScale_ = body->gravityScale;
    }
}

void Projectile::CreateProjectile(ProjectileDataSO* _data, Entity* _entity) {
    // Without an entity the projectile keeps the facing it has.
    if (_entity) FacingDirection = _entity->FacingDirection();
    data = _data;
    if (!_data) {
        dependencies_.clear();
    } else {
        _data->GetAllDependencies(dependencies_);
    }
    const Ref<Projectile> self(this);
    // If an OnInit destroys the entity, the components after it are given null.
    const Ref<Entity> entity(_entity);
    // Assembly is skipped only for the same asset with each earlier component still alive; one
    // destroyed component or a null asset leads to a new assembly.
    bool same = _data && assembledFor_.get() == _data;
    for (const Ref<ProjectileComponent>& c : assembled_)
        same = same && c && !c->IsBeingDestroyed();
    if (!same) {
        // Held as Refs: an OnInit may add or remove components of this node.
        assembled_.clear();
        for (ProjectileComponent* c :
             SceneNodeUtilities::AddDependenciesToGO<ProjectileComponent>(&Node(), dependencies_))
            assembled_.emplace_back(c);
        assembledFor_ = _data;
    }
    // An index and a copied Ref stay usable if an OnInit changes assembled_. self is checked on
    // each pass, since the OnInit before may have destroyed the projectile and its members.
    for (size_t i = 0; i < assembled_.size(); ++i) {
        if (!self) return;
        const Ref<ProjectileComponent> component = assembled_[i];
        if (ProjectileComponent* live = component.get()) live->OnInit(entity.get());
    }
}

void Projectile::Init(Entity* _spawningEntity) {
    spawningEntity = _spawningEntity;
    // Without a shooter the launch check line has no length.
    SpawningEntityPos = _spawningEntity ? _spawningEntity->Node().Position() : Node().Position();
    // Set before the event, so a launch listener that turns damage off has the last word.
    canDamage = true;
    OnInit.Invoke();
}

void Projectile::Disable() {
    const Ref<Projectile> self(this);
    OnBeforeDisable.Invoke();
    // A listener may have destroyed the projectile, and Remove reads its members.
    if (self) Remove();
}

void Projectile::Remove() {
    // Empty for a projectile that is not the pool's, or whose template is gone; such a one is
    // destroyed.
    if (pooledFrom_) {
        ProjectilePool::Current().Release(*this);
    } else {
        Destroy(&Node());
    }
}

bool Projectile::IsRemoved() const {
    // releasePending_ covers the way back to the pool, the other two the destruction of the
    // component or its node.
    return releasePending_ || IsBeingDestroyed() || Node().IsBeingDestroyed();
}

void Projectile::ResetForReuse() {
    releasePending_ = false;
    canDamage = false;
    spawningEntity = nullptr;
    SpawningEntityPos = Vector3(0, 0, 0);
    FacingDirection = 1;
    OnInit.Clear();
    OnBeforeDisable.Clear();
    if (Rigidbody2D* body = rb.get()) {
        body->bodyType = static_cast<RigidbodyType2D>(templateBodyType_);
        body->gravityScale = templateGravityScale_;
        body->SetVelocity(Vector2(0, 0));
        body->SetAngularVelocity(0);
    }
    // Asks the node instead of using assembled_, so that projectile components outside the last
    // assembly are reset too.
    ScratchList<ProjectileComponent*> components;
    Node().GetComponents(*components);
    for (ProjectileComponent* c : *components)
        c->ResetForReuse();
}

}  // namespace tumble
