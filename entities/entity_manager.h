#pragma once

#include <deque>
#include <map>
#include <string>
#include <typeindex>

#include "entities/entity.h"
#include "foundation/singleton.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"

namespace tumble {

// Makes entities from object templates by class and takes released ones back for reuse, one first-in
// first-out queue per exact class (an entity released as a derived class is never handed out for its
// base). Made entities become children of the manager's node.
class EntityManager : public Singleton<EntityManager> {
public:
    // The oldest released TEntity, reactivated; otherwise a copy of its template under the manager's node.
    // Null when the class has no template (or the template has no TEntity), and when going live destroyed
    // the copy or the manager at once; a released entity that destroys itself as it comes back is skipped.
    template <typename TEntity>
    TEntity* CreateEntity();
    template <typename TEntity>
    TEntity* CreateEntity(Vector3 _position);
    // The template at "Templates/Entity/" "Enemy/" + the class's full name, or null.
    template <typename TEntity>
    SceneNode* GetEntityTemplate();
    // Queues the entity under its own class; the caller hides it.
    void RealseEntity(Entity* _entity);

    std::map<std::type_index, std::deque<Ref<Entity>>> entityDictionary;

private:
    Entity* TakeReleased(std::type_index type);
};

template <typename TEntity>
SceneNode* EntityManager::GetEntityTemplate() {
    return Resources::Load<SceneNode>("Templates/Entity/Enemy/" + TypeRegistry::Of<TEntity>().fullName);
}

template <typename TEntity>
TEntity* EntityManager::CreateEntity() {
    static_assert(std::is_base_of_v<Entity, TEntity>, "CreateEntity takes an Entity class");
    // Going live (a reactivation or the copy's creation calls) may destroy the manager, or the entity, at
    // once.
    const Ref<EntityManager> self(this);
    if (Entity* reused = TakeReleased(typeid(TEntity))) return static_cast<TEntity*>(reused);
    if (!self) return nullptr;
    SceneNode* source = GetEntityTemplate<TEntity>();
    if (!source) return nullptr;
    SceneNode* copy = Instantiate(*source, &Node());
    if (!self) return nullptr;
    auto* entity = dynamic_cast<TEntity*>(copy ? copy->GetComponent<Entity>() : nullptr);
    entityDictionary[typeid(TEntity)].clear();
    return entity;
}

template <typename TEntity>
TEntity* EntityManager::CreateEntity(Vector3 _position) {
    TEntity* entity = CreateEntity<TEntity>();
    if (entity) entity->Node().SetPosition(_position);
    return entity;
}

}  // namespace tumble
