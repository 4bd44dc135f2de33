#pragma once

#include <string>
#include <vector>

#include "entities/core_component.h"
#include "platform/core/type_info.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

class Entity;

// Lists an entity's core components (it does not own them) and drives them: registration and OnInit in
// hierarchy order, then OnShow, OnUpdate every frame and OnDeath, each in registration order.
class Core : public Component {
public:
    tumble::Entity* Entity() const { return entity.get(); }

    // Stores the entity, starts from an empty list and registers and initialises every core component.
    void OnInit(tumble::Entity& _entity);
    // Gathers the core components of this node and its active descendants in hierarchy order (components on
    // nodes inactive now are never registered), registering each unless present, then calling its OnInit.
    void InitCoreComponents();
    // Appends the component unless the list holds it already (that is logged as an error).
    void RegisterComponent(CoreComponent& component);

    // The first registered component that is a T or derives from T; otherwise logs "{0} 没有找到{1}" (the
    // Core's parent node, the class's name) and returns null.
    template <typename T>
    T* GetCoreComponent() const;
    // Stores the answer in `value` and returns it: the one-call form that fills a cache field.
    template <typename T>
    T* GetCoreComponent(Ref<T>& value) const;

    void OnUpdate();
    void OnShow();
    void OnDeath();

    const std::vector<Ref<CoreComponent>>& CoreComponentList() const { return coreComponentList; }

private:
    std::string ParentName() const;

    Ref<tumble::Entity> entity;
    std::vector<Ref<CoreComponent>> coreComponentList;
};

template <typename T>
T* Core::GetCoreComponent() const {
    for (const Ref<CoreComponent>& component : coreComponentList)
        if (T* found = dynamic_cast<T*>(component.get())) return found;
    Log::Error(ParentName() + " 没有找到" + TypeRegistry::Of<T>().name);
    return nullptr;
}

template <typename T>
T* Core::GetCoreComponent(Ref<T>& value) const {
    value = GetCoreComponent<T>();
    return value.get();
}

template <typename T>
T* CoreComponent::Sibling(Ref<T>& cache) const {
    if (T* cached = cache.get()) return cached;
    const tumble::Core* core = Core.get();
    return core ? core->GetCoreComponent(cache) : nullptr;
}

}  // namespace tumble
