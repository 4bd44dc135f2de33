#include "platform/ui/toggle.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/graphic.h"

namespace tumble {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // Careful: a listener may destroy this toggle; nothing of it is read after the raise.
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

bool Toggle::IsInteractable() const {
    return interactable && AlphaGroup::AllowsInteraction(Node());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Component::OnEnable();
    // Content sets the state and the graphic separately; they meet here.
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Graphic* shown = graphic.get()) shown->SetEnabled(isOn_);
}

TUMBLE_REGISTER(Toggle) {
    t.Base<Component>()
        .Field("isOn", &Toggle::isOn_)
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace tumble
