/*
 * Ties the component to World3D: enabling registers it, disabling or destroying it takes it out.
 * While body_ is set, the velocity, force and pose methods work on the live Bullet body; without
 * it, velocities are kept in the pending fields, poses come from the node and forces are dropped.
 * The mass and the public fields are only stored here, for the world to take up when it syncs.
 */
#include "platform/physics3d/rigidbody.h"

#include <cmath>

#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics_world.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// The world holds a raw pointer to the component, so one that is still registered has to leave
// before its memory goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Component::OnEnable();
    PhysicsWorld::Current().Internal().AddBody(*this);
}

// Mirrors OnEnable: the body leaves the world before the base class finishes disabling.
void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
    Component::OnDisable();
}

void Rigidbody::SetMass(float kilograms) {
    // The negated test also catches NaN, and isfinite catches infinity; either would spoil the
    // inverse mass Bullet computes with.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::Warning(fmt::format("{}: a mass of {} is refused; it stays {}", ToString(), kilograms, mass_),
                     this);
        return;
    }
    mass_ = kilograms;
}

Vector3 Rigidbody::Velocity() const {
    if (!body_) return pendingVelocity_;
    return detail::FromBt(body_->getLinearVelocity());
}

// The linear factor is 0 on a frozen axis, so setting (3, 5, 0) with Y frozen gives the body (3,
// 0, 0). A pending velocity is stored as given, without that product.
void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!body_) {
        pendingVelocity_ = velocity;
        return;
    }
    if (body_->isKinematicObject()) return;
    // Frozen axes hold against set velocities too (Bullet applies its factors to forces and contacts only).
    body_->setLinearVelocity(detail::ToBt(velocity) * body_->getLinearFactor());
    // Bullet does not move a sleeping body, and setting its velocity does not wake it.
    body_->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    if (!body_) return pendingAngularVelocity_;
    return detail::FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (!body_) {
        pendingAngularVelocity_ = radiansPerSecond;
        return;
    }
    if (body_->isKinematicObject()) return;
    body_->setAngularVelocity(detail::ToBt(radiansPerSecond) * body_->getAngularFactor());
    body_->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_ || body_->isKinematicObject()) return;
    world_->PrepareQuery();  // the mass of colliders enabled since the last step
    const btVector3 f = detail::ToBt(force);
    // Forces add up in Bullet until the next step, whereas impulses change the velocity at once,
    // so Velocity() shows them right after the call.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels that: 3 m/s² on a 2
            // kg body is applied as 6 N.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

// In the world this is Bullet's pose, so a node moved by code shows up here only after the next
// sync that carries it over.
Vector3 Rigidbody::Position() const {
    if (!body_) return Node().Position();
    return detail::FromBt(body_->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::Rotation() const {
    if (!body_) return Node().Rotation();
    return detail::FromBt(body_->getWorldTransform().getRotation());
}

namespace {
bool PositiveMass(const float& v) {
    return v > 0;
}
bool NonNegative(const float& v) {
    return v >= 0;
}
// Passes when no bit lies outside FreezeAll (126): 6 is X and Y position, while 130 fails because
// 128 is left over.
bool KnownConstraints(const RigidbodyConstraints& v) {
    return (static_cast<int32_t>(v) & ~static_cast<int32_t>(RigidbodyConstraints::FreezeAll)) == 0;
}
}  // namespace

// The mass is bound straight to mass_, so loading content bypasses SetMass and relies on the check
// given here.
TUMBLE_REGISTER(Rigidbody) {
    t.Base<Component>()
        .Field("mass", &Rigidbody::mass_, PositiveMass, "expected a mass above 0")
        .Field("drag", &Rigidbody::drag, NonNegative, "expected a drag of 0 or more")
        .Field("angularDrag", &Rigidbody::angularDrag, NonNegative, "expected an angular drag of 0 or more")
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints, KnownConstraints,
               "expected constraints made of the bits 2 to 64 (FreezePositionX ... FreezeRotationZ)");
}

}  // namespace tumble
