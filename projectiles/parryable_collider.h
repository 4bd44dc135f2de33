#pragma once

#include "entities/combat_interfaces.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

// Stands for a parryable thing on the node of the collider a parry box finds (the parry box looks for an
// IParryable on the collider's own node) and forwards to it.
class ParryableCollider : public Component, public IParryable {
public:
    void SetHandler(IParryable* value) { handler = value; }
    IParryable* Handler() const { return handler.get(); }

    void Parry(ParryData data) override;  // nothing once the handler is gone
    Entity* GetParent() override;         // the handler's, or null

private:
    Ref<IParryable> handler;
};

}  // namespace tumble
