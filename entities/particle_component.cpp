#include "entities/particle_component.h"

#include <string>
#include <string_view>
#include <vector>

#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    ParticleComponent::OnAnyStarted.Clear();
}

TUMBLE_REGISTER(ParticleComponent) {
    t.Base<CoreComponent>();
}

Vector2 ParticleComponent::OwnPosition() const {
    const Vector3 p = Node().Position();
    return Vector2(p.x, p.y);
}

Vector2 ParticleComponent::FindOffset(Vector2 offset) const {
    const tumble::Entity* owner = Entity.get();
    const float facing = static_cast<float>(owner ? owner->FacingDirection() : 1);
    const Vector2 at = OwnPosition();
    return Vector2(at.x + offset.x * facing, at.y + offset.y);
}

namespace {

// The effect object is a new empty node that nobody keeps or removes: one per hit, block or charge, piling
// up in the scene for as long as a fight lasts. Each is taken back at the end of its frame and handed out
// again (by name, so its name stays) while it is still empty; one that a caller filled is left to it.
class EffectNodePool : public EngineModule {
public:
    SceneNode* Acquire(std::string_view name) {
        for (size_t i = 0; i < free_.size(); ++i) {
            SceneNode* node = free_[i].get();
            if (!node || !IsEmpty(*node)) {
                free_[i] = free_.back();
                free_.pop_back();
                --i;
                continue;
            }
            if (node->Name() != name) continue;
            free_[i] = free_.back();
            free_.pop_back();
            handedOut_.emplace_back(node);
            return node;
        }
        SceneNode* made = SceneNode::Create(std::string(name));
        handedOut_.emplace_back(made);
        return made;
    }

    void EndFrame() override {
        for (const Ref<SceneNode>& node : handedOut_)
            if (node && IsEmpty(*node)) free_.push_back(node);
        handedOut_.clear();
    }

private:
    static bool IsEmpty(const SceneNode& node) {
        return !node.IsBeingDestroyed() && node.ComponentCount() == 0 && node.ChildCount() == 0 &&
               !node.Parent();
    }

    std::vector<Ref<SceneNode>> handedOut_;  // this frame's
    std::vector<Ref<SceneNode>> free_;
};

}  // namespace

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab, Vector2 position,
                                             Quaternion rotation) {
    SceneNode* effect = Engine::Current().Module<EffectNodePool>().Acquire(
        particlesPrefab ? particlesPrefab->Name() : std::string_view("New Node"));
    effect->SetPositionAndRotation(Vector3(position.x, position.y, 0), rotation);
    OnAnyStarted.Invoke(*effect);
    return effect;
}

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab) {
    return StartParticles(particlesPrefab, OwnPosition(), Quaternion(1, 0, 0, 0));
}

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab, Vector2 offset) {
    return StartParticles(particlesPrefab, FindOffset(offset), Quaternion(1, 0, 0, 0));
}

SceneNode* ParticleComponent::StartParticlesWithRandomRotation(const SceneNode* particlesPrefab) {
    return StartParticles(particlesPrefab, OwnPosition(), math::Euler(0, 0, Random::Range(0.0f, 360.0f)));
}

SceneNode* ParticleComponent::StartParticlesWithRandomRotation(const SceneNode* particlesPrefab,
                                                               Vector2 offset) {
    return StartParticles(particlesPrefab, FindOffset(offset),
                          math::Euler(0, 0, Random::Range(0.0f, 360.0f)));
}

}  // namespace tumble
