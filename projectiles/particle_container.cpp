/*
 * Looks the container up by tag at each call, without caching it; when there is none the error is
 * logged and the caller has to cope with null.
 */
#include "projectiles/particle_container.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"

namespace tumble {

SceneNode* FindParticleContainer(Component& asking) {
    SceneNode* container = Engine::Current().FindWithTag("ParticleContainer");
    if (!container)
        Log::Error(fmt::format("{}: the scene has no node tagged \"ParticleContainer\"", asking.ToString()),
                   &asking);
    return container;
}

}  // namespace tumble
