#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

class b2Body;

namespace tumble {

namespace detail {
class World2D;
}

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
TUMBLE_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
TUMBLE_ENUM(ForceMode2D, Force, Impulse)

// A 2D body simulated by the engine's physics world. Every Collider2D on this node or below belongs to it
// (unless a nearer Rigidbody2D sits in between) and moves with it.
//
// The body is in the world while the component is enabled on an active node: it enters at the node's
// placement in OnEnable and leaves in OnDisable (also before destruction), and a body that comes back
// starts at rest. Before every step a node moved by code carries its body along (position and rotation
// about z, for every body type); after the step, moving bodies write their pose back into the node (the
// rotation as a turn about the world z axis, so a node mirrored by a half turn about y stays mirrored).
// Velocities set while the body is out of the world are kept and applied when it enters.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    // Content fields, read when the body enters the world and again before every physics step.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float drag = 0;               // linear damping, 1/s
    float angularDrag = 0.05f;    // angular damping, 1/s
    bool freezeRotation = false;  // contacts never turn the body (a set angular velocity still does)

    Vector2 Velocity() const;  // metres per second; zero for a static body
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;  // degrees per second, counter-clockwise positive; zero for a static body
    void SetAngularVelocity(float degreesPerSecond);
    // Force (newtons, over the next step) or impulse (an instant change of momentum) at the centre of mass.
    // Nothing happens while the body is out of the world or not dynamic.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // Kilograms, as Box2D sums it from the solid colliders (density 1 per square metre); 1 for a dynamic
    // body without solid colliders, 0 for kinematic and static bodies and out of the world.
    float Mass() const;

    // The body's pose in the world (the node's while the body is out of the world).
    Vector2 Position() const;
    float Rotation() const;  // degrees, counter-clockwise

    bool IsInWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World2D;

    b2Body* body_ = nullptr;
    detail::World2D* world_ = nullptr;
    int32_t worldIndex_ = -1;
    // Velocities waiting for the body to enter the world.
    Vector2 pendingVelocity_{0, 0};
    float pendingAngularVelocity_ = 0;  // radians per second
};

}  // namespace tumble
