#pragma once

#include <cstdint>

#include "entities/core_component.h"
#include "platform/math/math.h"

namespace tumble {

class Rigidbody2D;

// The only writer of an entity's 2D body velocity. Every write composes the workspace and then applies it
// through SetFinalVelocity, which drops it while CanSetVelocity is false (a knockback holds the lock).
// CurrentVelocity is refreshed from the body every frame and after every applied write, so a write of one
// axis keeps the other axis's current speed.
class Movement : public CoreComponent {
public:
    Rigidbody2D* RB() const { return rb.get(); }
    bool CanSetVelocity() const { return canSetVelocity; }
    void SetCanSetVelocity(bool value) { canSetVelocity = value; }
    Vector2 CurrentVelocity() const { return currentVelocity; }
    void SetCurrentVelocity(Vector2 velocity) { currentVelocity = velocity; }
    int32_t FacingDirection() const;  // the entity's
    Vector2 Workspace() const { return workspace; }

    // Finds the 2D body on the entity's own node; without one it throws NullArgumentError "刚体不存在" + the
    // entity's name, which interrupts the core's initialisation.
    void OnInit(tumble::Core& _core) override;
    void OnUpdate() override;  // CurrentVelocity := the body's velocity

    void SetVelocityZero();
    // The angle normalised (zero below 0.00001), x times _velocity times _xDireciton, y times _velocity.
    void SetVelocity(float _velocity, Vector2 _angle, int32_t _xDireciton);
    void SetVelocity(float _velocity, Vector2 _direction);  // not normalised
    void SetVelocity(float _xVelocity, float _yVelocity);
    void SetVelocityX(float _xVelocity);
    void SetVelocityY(float _yVelocity);

private:
    void SetFinalVelocity();

    Ref<Rigidbody2D> rb;
    bool canSetVelocity = true;
    Vector2 currentVelocity{0, 0};
    Vector2 workspace{0, 0};
};

}  // namespace tumble
