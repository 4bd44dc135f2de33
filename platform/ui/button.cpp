/*
 * Raises onClick for a delivered click if the component is live and both its own flag and the
 * alpha groups over its node allow it, all checked at click time.
 */
#include "platform/ui/button.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/alpha_group.h"

namespace tumble {

bool Button::IsInteractable() const {
    return interactable && AlphaGroup::AllowsInteraction(Node());
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

TUMBLE_REGISTER(Button) {
    t.Base<Component>().Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}

}  // namespace tumble
