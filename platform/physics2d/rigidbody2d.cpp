/*
 * Connects a 2D body component to its Box2D body. Enabling registers the component with the world,
 * and disabling or destruction takes it out. While a Box2D body exists, velocities, forces and
 * pose go straight to it; without one, velocities wait in the pending fields, forces are dropped
 * and the pose is the node's. Angles are degrees for callers and radians inside.
 */
#include "platform/physics2d/rigidbody2d.h"

#include "platform/content/registration.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/scene/scene_node.h"

namespace tumble {

Rigidbody2D::~Rigidbody2D() {
    // Covers a component destroyed while still registered.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    Component::OnEnable();
    Physics2DWorld::Current().Internal().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
    Component::OnDisable();
}

Vector2 Rigidbody2D::Velocity() const {
    // bodyType may say Static while a velocity is pending, so it is tested here. The pending value
    // is kept and reads back if the type changes before the body enters.
    if (!body_) return bodyType == RigidbodyType2D::Static ? Vector2(0, 0) : pendingVelocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return Vector2(v.x, v.y);
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (body_)
        body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    else
        pendingVelocity_ = velocity;
}

float Rigidbody2D::AngularVelocity() const {
    // The pending value is in radians: SetAngularVelocity(180) stores about 3.14, which reads back
    // as 180.
    if (!body_) return bodyType == RigidbodyType2D::Static ? 0.0f : pendingAngularVelocity_ * math::kRad2Deg;
    return body_->GetAngularVelocity() * math::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    const float radians = degreesPerSecond * math::kDeg2Rad;
    if (body_)
        body_->SetAngularVelocity(radians);
    else
        pendingAngularVelocity_ = radians;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Tests the type the Box2D body has now; the bodyType field may have been changed since it was
    // last taken up.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The `true` wakes a sleeping body, which would otherwise not respond.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

float Rigidbody2D::Mass() const {
    if (!body_) return 0;
    world_->PrepareQuery();
    return body_->GetMass();
}

Vector2 Rigidbody2D::Position() const {
    if (!body_) {
        const Vector3 p = Node().Position();
        return Vector2(p.x, p.y);
    }
    const b2Vec2 p = body_->GetPosition();
    return Vector2(p.x, p.y);
}

float Rigidbody2D::Rotation() const {
    if (!body_) {
        const Vector3 right = Node().Right();
        // The angle of the node's x axis in the xy plane: an axis pointing along (0, 1) gives 90.
        return math::Atan2Deg(right.y, right.x);
    }
    return body_->GetAngle() * math::kRad2Deg;
}

TUMBLE_REGISTER(Rigidbody2D) {
    t.Base<Component>()
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

}  // namespace tumble
