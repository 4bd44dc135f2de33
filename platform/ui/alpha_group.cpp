/*
 * Answers how opaque, clickable and hittable a node is by folding the groups met on the way from
 * it to its ancestors. The three queries share one walk, and nothing is cached, so a changed group
 * shows at the next query.
 */
#include "platform/ui/alpha_group.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

// Visits the groups that apply to a node, nearest first, up to the first that ignores its parents.
template <typename Visit>
void ForEachGroup(const SceneNode& node, Visit&& visit) {
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        bool last = false;
        for (AlphaGroup* group : n->GetComponents<AlphaGroup>()) {
            // Skipped before ignoreParentGroups is read, so a disabled group cannot cut off the
            // groups above it.
            if (!group->IsActiveAndEnabled()) continue;
            visit(*group);
            last = last || group->ignoreParentGroups;
        }
        // Tested after the whole node, so other groups on the same node still count.
        if (last) return;
    }
}

}  // namespace

float AlphaGroup::EffectiveAlpha(const SceneNode& node) {
    float alpha = 1;
    // Alpha 0.5 under a parent group of 0.8 gives 0.4, or 0.5 when the nearer group ignores its
    // parents; no group gives 1.
    ForEachGroup(node, [&](const AlphaGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool AlphaGroup::AllowsInteraction(const SceneNode& node) {
    bool allowed = true;
    ForEachGroup(node, [&](const AlphaGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool AlphaGroup::AllowsRaycasts(const SceneNode& node) {
    bool allowed = true;
    ForEachGroup(node, [&](const AlphaGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

TUMBLE_REGISTER(AlphaGroup) {
    t.Base<Component>()
        .Field("alpha", &AlphaGroup::alpha)
        .Field("interactable", &AlphaGroup::interactable)
        .Field("blocksRaycasts", &AlphaGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &AlphaGroup::ignoreParentGroups);
}

}  // namespace tumble
