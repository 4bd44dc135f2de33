/*
 * Owns the 2D simulation through a pointer and hands the engine's fixed steps on to it; the
 * current instance comes from the engine's module lookup.
 */
#include "platform/physics2d/physics2d_world.h"

#include "platform/engine/engine.h"
#include "platform/physics2d/detail/world2d.h"

namespace tumble {

Physics2DWorld::Physics2DWorld() : world_(std::make_unique<detail::World2D>()) {}

// Defaulted here, where World2D's header is included: the unique_ptr member needs the complete
// type to delete it.
Physics2DWorld::~Physics2DWorld() = default;

Physics2DWorld& Physics2DWorld::Current() {
    return Engine::Current().Module<Physics2DWorld>();
}

void Physics2DWorld::StepPhysics(float fixedDt) {
    world_->Step(fixedDt);
}

}  // namespace tumble
