/*
 * Offers several ways to set an entity's 2D velocity, all ending in SetFinalVelocity. OnInit has
 * to find the body first, since without it a write reaches only the cached velocity.
 */
#include "entities/movement.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(Movement) {
    t.Base<CoreComponent>();
}

int32_t Movement::FacingDirection() const {
    const tumble::Entity* owner = Entity.get();
    // Without an owner the factor is 1, which leaves whatever is multiplied by it unmirrored.
    return owner ? owner->FacingDirection() : 1;
}

void Movement::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    tumble::Entity* owner = Entity.get();
    Rigidbody2D* body = owner ? owner->GetComponent<Rigidbody2D>() : nullptr;
    if (!body)
        throw NullArgumentError("刚体不存在" + std::string(owner ? owner->Node().Name() : Node().Name()));
    rb = body;
}

void Movement::OnUpdate() {
    CoreComponent::OnUpdate();
    if (Rigidbody2D* body = rb.get()) currentVelocity = body->Velocity();
}

void Movement::SetVelocityZero() {
    workspace = Vector2(0, 0);
    SetFinalVelocity();
}

void Movement::SetVelocity(float _velocity, Vector2 _angle, int32_t _xDireciton) {
    // For angle (3, 4), speed 10 and direction -1 the unit is (0.6, 0.8) and the workspace (-6,
    // 8): the direction mirrors x only, so the lift is kept.
    const Vector2 unit = math::Normalized(_angle);
    workspace = Vector2(unit.x * _velocity * static_cast<float>(_xDireciton), unit.y * _velocity);
    SetFinalVelocity();
}

void Movement::SetVelocity(float _velocity, Vector2 _direction) {
    workspace = _direction * _velocity;
    SetFinalVelocity();
}

void Movement::SetVelocity(float _xVelocity, float _yVelocity) {
    workspace = Vector2(_xVelocity, _yVelocity);
    SetFinalVelocity();
}

void Movement::SetVelocityX(float _xVelocity) {
    // The other axis comes from the cache, which an applied write updates at once: SetVelocityX(3)
    // then SetVelocityY(5) in one frame gives (3, 5).
    workspace = Vector2(_xVelocity, currentVelocity.y);
    SetFinalVelocity();
}

void Movement::SetVelocityY(float _yVelocity) {
    workspace = Vector2(currentVelocity.x, _yVelocity);
    SetFinalVelocity();
}

void Movement::SetFinalVelocity() {
    // A dropped write still leaves its value in the workspace, but it is not replayed when the
    // lock opens.
    if (!canSetVelocity) return;
    if (Rigidbody2D* body = rb.get()) body->SetVelocity(workspace);
    currentVelocity = workspace;
}

}  // namespace tumble
