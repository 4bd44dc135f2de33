#include "entities/entity_manager.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(EntityManager) {
    t.Base<Component>();
}

Entity* EntityManager::TakeReleased(std::type_index type) {
    auto it = entityDictionary.find(type);
    if (it == entityDictionary.end()) return nullptr;
    // Entities destroyed while queued are skipped.
    while (!it->second.empty()) {
        Entity* entity = it->second.front().get();
        it->second.pop_front();
        if (!entity) continue;
        entity->Node().SetActive(true);
        return entity;
    }
    return nullptr;
}

void EntityManager::RealseEntity(Entity* _entity) {
    if (!_entity) return;
    entityDictionary[typeid(*_entity)].push_back(_entity);
}

}  // namespace tumble
