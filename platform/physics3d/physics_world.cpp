#include "platform/physics3d/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/detail/world3d.h"

namespace tumble {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<detail::World3D>()) {
    // The project's settings, when the world is made under an engine (always, outside of unit tests of the
    // world itself).
    if (Engine* engine = Engine::TryCurrent()) {
        const ProjectSettings& project = engine->Project();
        world_->SetGravity(project.gravity);
        for (int32_t a = 0; a < 32; ++a)
            for (int32_t b = a; b < 32; ++b)
                if ((project.ignoredLayerCollisions[static_cast<size_t>(a)] >> b) & 1u)
                    world_->SetIgnored(a, b, true);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().Module<PhysicsWorld>();
}

void PhysicsWorld::StepPhysics(float fixedDt) {
    world_->Step(fixedDt);
}

}  // namespace tumble
