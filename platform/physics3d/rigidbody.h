#pragma once

#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

class btRigidBody;

namespace tumble {

namespace detail {
class World3D;
}

// Axes a body may not move along or turn about, as bits; content writes a name or the sum of bits.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
TUMBLE_ENUM(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
            FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll)

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints which) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(which)) == static_cast<int32_t>(which);
}

// Force: newtons over the next step; Acceleration: the same without the mass; Impulse: an instant change of
// momentum; VelocityChange: the same without the mass.
enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
TUMBLE_ENUM(ForceMode, Force, Impulse, VelocityChange, Acceleration)

// A 3D body simulated by the engine's physics world (Bullet). Every solid Collider on this node or below
// belongs to it (unless a nearer Rigidbody sits in between) and moves with it; triggers below it move with it
// too. Colliders without a body are the static world.
//
// The body is dynamic (pushed by gravity, forces and contacts) or kinematic (moved only by code through its
// node, pushing dynamic bodies without being pushed). It is in the world while the component is enabled on an
// active node: it enters at the node's placement and leaves in OnDisable, and one that comes back starts at
// rest. Before every step a node moved by code carries its body along; after the step a dynamic body writes
// its pose back into its node. Its centre of mass is the node's origin.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Content fields, taken up when the body enters the world and again before every physics step.
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;  // linear: each step the velocity is divided by (1 + drag * dt)
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Kilograms; content field "mass" (positive). A value that is not a positive finite number is logged and
    // the mass stays as it was.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);

    // Metres per second. A kinematic body's is that of its node's last move, and setting it does nothing.
    // Values set while the body is out of the world are kept and applied when it enters. Frozen axes stay
    // zero.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;  // radians per second about each world axis
    void SetAngularVelocity(Vector3 radiansPerSecond);
    // At the centre of mass; nothing happens while the body is out of the world or kinematic.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The body's pose in the world (the node's while the body is out of the world).
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool IsInWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TUMBLE_REGISTERED(Rigidbody);
    friend class detail::World3D;

    float mass_ = 1;
    btRigidBody* body_ = nullptr;
    detail::World3D* world_ = nullptr;
    int32_t worldIndex_ = -1;
    Vector3 pendingVelocity_{0, 0, 0};
    Vector3 pendingAngularVelocity_{0, 0, 0};
};

}  // namespace tumble
