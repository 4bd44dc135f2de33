#pragma once

#include "platform/scene/component.h"

namespace tumble {

class SceneNode;

// Settings for a whole subtree of UI: its opacity, whether its widgets respond, whether pointers hit it.
// Groups combine down the hierarchy (alphas multiply, the flags must all allow) up to and including a group
// with ignoreParentGroups. Only enabled groups on active nodes count. It may be added at run time.
class AlphaGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointers pass through the subtree to what lies under it
    bool ignoreParentGroups = false;

    // The combined settings for a node, from the groups on it and its ancestors.
    static float EffectiveAlpha(const SceneNode& node);
    static bool AllowsInteraction(const SceneNode& node);
    static bool AllowsRaycasts(const SceneNode& node);
};

}  // namespace tumble
