#pragma once

#include <memory>

#include "platform/engine/engine_module.h"
#include "platform/math/math.h"

namespace tumble {

namespace detail {
class World2D;
}

// The engine's one 2D physics world, on Box2D; made on first use (Engine::Current().Module<Physics2DWorld>(),
// or through the components and Physics2D). Game code talks to it through Physics2D and the components.
//
// Each fixed step, after the OnPhysicsStep hooks: nodes moved by code carry their bodies along, changed
// component fields and collider shapes are taken up, the simulation advances, and moving bodies write
// their pose back into their nodes. Nothing from the physics reaches game code during the simulation.
class Physics2DWorld : public EngineModule {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    static Physics2DWorld& Current();  // the current engine's (throws std::logic_error without an engine)

    void StepPhysics(float fixedDt) override;

    detail::World2D& Internal() { return *world_; }

private:
    std::unique_ptr<detail::World2D> world_;
};

}  // namespace tumble
