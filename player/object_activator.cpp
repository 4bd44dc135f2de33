/*
 * Switches a target node on or off for content, which reaches the three registered methods by
 * name; Activate and Deactivate both end in SetTargetActive.
 */
#include "player/object_activator.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ObjectActivator) {
    t.Base<Component>()
        .Field("target", &ObjectActivator::target)
        .Method("Activate", &ObjectActivator::Activate)
        .Method("Deactivate", &ObjectActivator::Deactivate)
        .Method("SetTargetActive", &ObjectActivator::SetTargetActive);
}

void ObjectActivator::SetTargetActive(bool active) {
    if (SceneNode* node = target.get()) node->SetActive(active);
}

}  // namespace tumble
