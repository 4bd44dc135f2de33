#include "entities/core.h"

#include <algorithm>

#include "entities/entity.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(Core) {
    t.Base<Component>();
}

std::string Core::ParentName() const {
    SceneNode* parent = Node().Parent();
    return parent ? std::string(parent->Name()) : std::string();
}

void Core::OnInit(tumble::Entity& _entity) {
    entity = &_entity;
    coreComponentList.clear();
    InitCoreComponents();
}

// Careful: an OnInit may destroy a later part at once, so the gathered parts are held as Refs before the
// first OnInit runs; a raw pointer gathered earlier may already be freed when its turn comes.
void Core::InitCoreComponents() {
    std::vector<Ref<CoreComponent>> gathered;
    for (CoreComponent* component : Node().GetComponentsInChildren<CoreComponent>())
        gathered.emplace_back(component);
    const Ref<tumble::Core> self(this);
    for (const Ref<CoreComponent>& ref : gathered) {
        if (!self) return;
        CoreComponent* component = ref.get();
        if (!component) continue;
        if (std::find(coreComponentList.begin(), coreComponentList.end(), ref) == coreComponentList.end())
            coreComponentList.push_back(ref);
        component->OnInit(*this);
    }
}

void Core::RegisterComponent(CoreComponent& component) {
    Ref<CoreComponent> ref(&component);
    if (std::find(coreComponentList.begin(), coreComponentList.end(), ref) != coreComponentList.end()) {
        Log::Error(ParentName() + " 已经存在" + std::string(component.Node().Name()));
        return;
    }
    coreComponentList.push_back(ref);
}

// The update walks the list by index, so a component that registers another meanwhile does not invalidate
// the walk, and stops when a component destroyed the core (the whole entity) at once; OnShow and OnDeath
// walk a copy, as their handlers may re-initialise the core.
void Core::OnUpdate() {
    const Ref<tumble::Core> self(this);
    for (size_t i = 0; self && i < coreComponentList.size(); ++i)
        if (CoreComponent* c = coreComponentList[i].get()) c->OnUpdate();
}

void Core::OnShow() {
    const std::vector<Ref<CoreComponent>> list = coreComponentList;
    for (const Ref<CoreComponent>& ref : list)
        if (CoreComponent* c = ref.get()) c->OnShow();
}

void Core::OnDeath() {
    const std::vector<Ref<CoreComponent>> list = coreComponentList;
    for (const Ref<CoreComponent>& ref : list)
        if (CoreComponent* c = ref.get()) c->OnDeath();
}

}  // namespace tumble
