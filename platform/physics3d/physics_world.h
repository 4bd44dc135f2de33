#pragma once

#include <memory>

#include "platform/engine/engine_module.h"

namespace tumble {

namespace detail {
class World3D;
}

// The engine's one 3D physics world, on Bullet; made on first use (through the components and Physics).
// Game code talks to it through Physics and the components.
//
// Each fixed step, after the OnPhysicsStep hooks: nodes moved by code carry their bodies along, changed
// fields and collider shapes are taken up, Bullet advances by the step, dynamic bodies write their pose back
// into their nodes, then the contacts that began and ended in the step are delivered (OnCollisionEnter/Exit,
// OnTriggerEnter/Exit). Nothing from the physics reaches game code during the simulation itself.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current();  // the current engine's (throws std::logic_error without an engine)

    void StepPhysics(float fixedDt) override;

    detail::World3D& Internal() { return *world_; }

private:
    std::unique_ptr<detail::World3D> world_;
};

}  // namespace tumble
