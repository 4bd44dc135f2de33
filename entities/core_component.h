#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Core;
class Entity;

// A part of an entity driven by its Core, never by the engine: it has no engine hooks of its own.
//
// Two-phase start: OnInit(Core) while registration is still under way (when component i is initialised
// only components 0..i are registered, so it sets up its own state and does not look up siblings), then
// OnShow() once every component is registered (subscriptions to siblings), undone by OnDeath(). Overrides
// call the base first.
class CoreComponent : public Component {
public:
    // Set by OnInit.
    Ref<tumble::Core> Core;
    Ref<tumble::Entity> Entity;

    virtual void OnInit(tumble::Core& _core);  // stores the core and the core's entity
    virtual void OnUpdate() {}
    virtual void OnShow() {}
    virtual void OnDeath() {}

protected:
    // A sibling through this component's cache of it: the cached one while it lives, else asked of the Core
    // again (a miss is logged each time, and null before OnInit). Defined in entities/core.h.
    template <typename T>
    T* Sibling(Ref<T>& cache) const;
};

}  // namespace tumble
