/*
 * Shortcuts that let a physics test build its scene in a few calls. The box and ball builders make
 * a node through NodeAt3, set its layer, then add and size a collider; FallingBall goes one step
 * further and puts a Rigidbody on the node of a Ball. The NameOf overloads turn a query's result
 * into a node name that a test can compare.
 */
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics3d/physics.h"
#include "platform/scene/scene_node.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// Builders of 3D shapes as game code makes them (a node, then its components), on the current engine.
inline SceneNode* NodeAt3(const std::string& name, Vector3 position, SceneNode* parent = nullptr) {
    SceneNode* node = SceneNode::Create(name, parent);
    // The position counts as local to the parent when there is one, and as a world position
    // otherwise.
    if (parent)
        node->SetLocalPosition(position);
    else
        node->SetPosition(position);
    return node;
}
inline BoxCollider* Box3(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                         int32_t layer = 0) {
    SceneNode* node = NodeAt3(name, position);
    node->SetLayer(layer);
    auto* box = node->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}
inline SphereCollider* Ball(const std::string& name, Vector3 position, float radius, int32_t layer = 0) {
    SceneNode* node = NodeAt3(name, position);
    node->SetLayer(layer);
    auto* ball = node->AddComponent<SphereCollider>();
    ball->radius = radius;
    return ball;
}
// A dynamic body with a ball collider.
inline Rigidbody* FallingBall(const std::string& name, Vector3 position, float radius = 0.5f,
                              float mass = 1) {
    SphereCollider* ball = Ball(name, position, radius);
    auto* body = ball->Node().AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

// A miss gives "none", as a null collider does below.
inline std::string NameOf(const RaycastHit& hit) {
    return hit ? std::string(hit.Node()->Name()) : std::string("none");
}
inline std::string NameOf(const Collider* collider) {
    return collider ? std::string(collider->Node().Name()) : std::string("none");
}

}  // namespace tumble::testing
