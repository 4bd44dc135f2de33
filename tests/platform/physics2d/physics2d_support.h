#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/scene/scene_node.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// Builders of 2D shapes as game code makes them (a node, then its components), on the current engine.
inline SceneNode* NodeAt(const std::string& name, Vector2 position, SceneNode* parent = nullptr) {
    SceneNode* node = SceneNode::Create(name, parent);
    if (parent)
        node->SetLocalPosition(Vector3(position, 0));
    else
        node->SetPosition(Vector3(position, 0));
    return node;
}
inline BoxCollider2D* Box(const std::string& name, Vector2 position, Vector2 size = {1, 1},
                          int32_t layer = 0) {
    SceneNode* node = NodeAt(name, position);
    node->SetLayer(layer);
    auto* box = node->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}
inline CircleCollider2D* Circle(const std::string& name, Vector2 position, float radius, int32_t layer = 0) {
    SceneNode* node = NodeAt(name, position);
    node->SetLayer(layer);
    auto* circle = node->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    return circle;
}
// An engine for one test, one fixed step a frame.
using Physics2DFixture = EngineFixture;

inline std::string NameOf(const Collider2D* collider) {
    return collider ? std::string(collider->Node().Name()) : std::string("none");
}

}  // namespace tumble::testing
