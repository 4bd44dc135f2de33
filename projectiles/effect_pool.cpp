/*
 * Hands out copies of effect templates, looking for an inactive one before it instantiates
 * another. Both Acquire overloads ask Reuse first and pass a new copy to Keep, which files it
 * under its template for later requests. No call gives a copy back: being inactive is what marks
 * it as free.
 */
#include "projectiles/effect_pool.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble {

EffectPool& EffectPool::Current() {
    return Engine::Current().Module<EffectPool>();
}

SceneNode* EffectPool::Reuse(const SceneNode& effectTemplate, SceneNode* parent) {
    for (Copies& c : copies_) {
        if (c.effectTemplate.get() != &effectTemplate) continue;
        // Drops copies that are gone or going, so the loop below can use each pointer without a
        // null check.
        std::erase_if(c.made, [](const Ref<SceneNode>& n) { return !n || n->IsBeingDestroyed(); });
        for (const Ref<SceneNode>& copy : c.made) {
            SceneNode* node = copy.get();
            if (node->ActiveSelf()) continue;  // still playing
            // The parent is set first because the local placement that follows is relative to it.
            node->SetParent(parent, false);
            node->SetLocalPosition(effectTemplate.LocalPosition());
            node->SetLocalRotation(effectTemplate.LocalRotation());
            node->SetLocalScale(effectTemplate.LocalScale());
            return node;
        }
    }
    return nullptr;
}

void EffectPool::Keep(const SceneNode& effectTemplate, SceneNode* made) {
    for (Copies& c : copies_) {
        if (c.effectTemplate.get() == &effectTemplate) {
            c.made.emplace_back(made);
            return;
        }
    }
    // The cast is needed to store the template in a Ref to a non-const node; the pool only
    // compares and reads it.
    copies_.push_back(Copies{const_cast<SceneNode*>(&effectTemplate), {Ref<SceneNode>(made)}});
}

SceneNode* EffectPool::Acquire(const SceneNode& effectTemplate, SceneNode* parent) {
    if (SceneNode* node = Reuse(effectTemplate, parent)) {
        // Activation can run hooks that destroy the node; the Ref then yields null instead of a
        // dangling pointer.
        const Ref<SceneNode> ref(node);
        node->SetActive(true);
        return ref.get();
    }
    SceneNode* made = Instantiate(effectTemplate, parent);
    if (made) Keep(effectTemplate, made);
    return made;
}

SceneNode* EffectPool::Acquire(const SceneNode& effectTemplate, Vector3 position, Quaternion rotation,
                               SceneNode* parent) {
    if (SceneNode* node = Reuse(effectTemplate, parent)) {
        const Ref<SceneNode> ref(node);
        // Replaces the position and rotation that Reuse took from the template; the scale stays
        // the template's.
        node->SetPositionAndRotation(position, rotation);
        node->SetActive(true);
        return ref.get();
    }
    SceneNode* made = Instantiate(effectTemplate, position, rotation, parent);
    if (made) Keep(effectTemplate, made);
    return made;
}

// Counts active and inactive copies alike, including destroyed ones that Reuse has not pruned yet.
size_t EffectPool::CopyCount(const SceneNode& effectTemplate) const {
    for (const Copies& c : copies_)
        if (c.effectTemplate.get() == &effectTemplate) return c.made.size();
    return 0;
}

}  // namespace tumble
