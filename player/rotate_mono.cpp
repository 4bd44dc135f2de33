#include "player/rotate_mono.h"

#include <cmath>

#include "platform/content/registration.h"
#include "platform/engine/time.h"

namespace tumble {

TUMBLE_REGISTER(RotateMono) {
    t.Base<Component>()
        .Field("rotateX", &RotateMono::rotateX)
        .Field("rotateY", &RotateMono::rotateY)
        .Field("rotateZ", &RotateMono::rotateZ)
        .Field("rotateSpeed", &RotateMono::rotateSpeed)
        .Field("maxAngle", &RotateMono::maxAngle)
        .Field("rotateMode", &RotateMono::rotateMode);
}

void RotateMono::OnStart() {
    Component::OnStart();
    originalRotation = Node().LocalRotation();
}

void RotateMono::OnFrame() {
    Component::OnFrame();
    const Vector3 rates{rotateX, rotateY, rotateZ};
    const float dt = Time::deltaTime();
    SceneNode& node = Node();
    if (rotateMode == RotateMode::Continuous) {
        // Kept unit length: a product of thousands of turns drifts, and a longer quaternion scales the node
        // (a coin's trigger would grow, and be rebuilt each frame).
        node.SetLocalRotation(glm::normalize(node.LocalRotation() * math::Euler(rates * rotateSpeed * dt)));
        return;
    }
    if (rotateMode != RotateMode::PingPong) return;
    currentAngle += rotateSpeed * dt * static_cast<float>(pingPongDirection);
    if (std::fabs(currentAngle) >= maxAngle) {
        currentAngle = maxAngle * (currentAngle < 0 ? -1.0f : 1.0f);
        pingPongDirection = -pingPongDirection;
    }
    const Vector3 axis = math::Normalized(rates);
    node.SetLocalRotation(originalRotation * math::Euler(axis * currentAngle));
}

}  // namespace tumble
