/*
 * Moves the node to a respawn pose when PlayerRevive is raised. OnStart records the fallback pose,
 * and the handler is registered only while the component is enabled, so a disabled one does not
 * react to a revive.
 */
#include "player/player_respawn.h"

#include "foundation/event_mgr.h"
#include "platform/content/registration.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/rigidbody.h"

namespace tumble {

TUMBLE_REGISTER(PlayerRespawn) {
    t.Base<Component>()
        .Field("respawnPoint", &PlayerRespawn::respawnPoint)
        .Method("Respawn", &PlayerRespawn::Respawn);
}

void PlayerRespawn::OnStart() {
    Component::OnStart();
    startPosition = Node().Position();
    startRotation = Node().Rotation();
}

void PlayerRespawn::OnEnable() {
    Component::OnEnable();
    EventMgr::AddHandler(EventId::PlayerRevive, Delegate<void()>::Bind<&PlayerRespawn::Respawn>(this));
}

void PlayerRespawn::OnDisable() {
    EventMgr::RemoveHandler(EventId::PlayerRevive, Delegate<void()>::Bind<&PlayerRespawn::Respawn>(this));
    Component::OnDisable();
}

void PlayerRespawn::Respawn() {
    SceneNode& node = Node();
    if (const SceneNode* point = respawnPoint.get()) {
        node.SetPositionAndRotation(point->Position(), point->Rotation());
    } else {
        node.SetPositionAndRotation(startPosition, startRotation);
    }
    // The body would otherwise carry the speed of its fall into the new place. A node without a
    // Rigidbody is just moved.
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // Hands the new pose to physics at once, so queries made right after the respawn find the
    // player there.
    Physics::SyncTransforms();
}

}  // namespace tumble
