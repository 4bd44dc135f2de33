#include "entities/entity_manager.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(EntityManager) {
    t.Base<Component>();
}

// Entities destroyed while queued are skipped, and so is one whose reactivation (its enable hooks) destroyed
// it at once. Those hooks may also destroy the manager: then nothing more is read or handed out.
Entity* EntityManager::TakeReleased(std::type_index type) {
    const Ref<EntityManager> self(this);
    for (auto it = entityDictionary.find(type); it != entityDictionary.end() && !it->second.empty();
         it = entityDictionary.find(type)) {
        const Ref<Entity> entity = it->second.front();
        it->second.pop_front();
        if (!entity) continue;
        entity->Node().SetActive(true);
        if (!self) return nullptr;
        if (entity) return entity.get();
    }
    return nullptr;
}

void EntityManager::RealseEntity(Entity* _entity) {
    if (!_entity) return;
    entityDictionary[typeid(*_entity)].push_back(_entity);
}

}  // namespace tumble
