#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"

namespace tumble::testing {

// The clips the audio manager's effect sources hold, in the order its pool made them (music sources play on
// through pauses; effects do not).
inline std::vector<AudioClip*> EffectClips() {
    std::vector<AudioClip*> clips;
    if (AudioMgr* audio = AudioMgr::Instance())
        for (AudioSource* source : audio->Node().GetComponentsInChildren<AudioSource>())
            if (!source->ignorePause) clips.push_back(source->clip.get());
    return clips;
}

inline AudioClip* Clip(std::string_view path) {
    return Resources::Load<AudioClip>(path);
}

}  // namespace tumble::testing

#include <string>

#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"
#include "platform/scene/scene_node.h"

namespace tumble::testing {

inline void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A fixed box of the world (no body), centred at `position`.
inline BoxCollider* WorldBox(const std::string& name, Vector3 position, Vector3 size, int32_t layer = 0,
                             const std::string& tag = "") {
    SceneNode* node = SceneNode::Create(name);
    node->SetPosition(position);
    node->SetLayer(layer);
    if (!tag.empty()) node->SetTag(tag);
    auto* box = node->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

// A dynamic upright capsule body (radius 0.4, height 1.8, its bottom at the node's origin).
inline Rigidbody* CapsuleBody(const std::string& name, Vector3 position, const std::string& tag) {
    SceneNode* node = SceneNode::Create(name);
    node->SetPosition(position);
    node->SetTag(tag);
    auto* capsule = node->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    auto* body = node->AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotation;
    return body;
}

}  // namespace tumble::testing
