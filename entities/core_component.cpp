/*
 * Links a part to its core and entity; Core::OnInit stores the entity before initialising parts,
 * so it can be copied here.
 */
#include "entities/core_component.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(CoreComponent) {
    t.Base<Component>();
}

void CoreComponent::OnInit(tumble::Core& _core) {
    Core = &_core;
    Entity = _core.Entity();
}

}  // namespace tumble
