#pragma once

#include "platform/content/registration_fwd.h"
#include "platform/content/wired_event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class Graphic;

// An on/off switch: a click on it (see EventSystem, the same path as Button's) flips it while it is
// interactable. Its graphic (the check mark) is enabled exactly while it is on. Its node needs a raycast
// target (usually an Image) to be hit.
class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> graphic;             // shown while on; may be empty
    WiredEvent<bool> onValueChanged;  // raised with the new state when SetIsOn or a click changes it

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged only when the state changes; the graphic follows before the raise.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // interactable, and every AlphaGroup over it allows interaction.
    bool IsInteractable() const;

    // Flips the toggle when active, enabled and interactable; otherwise the click is swallowed.
    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    TUMBLE_REGISTERED(Toggle);
    void ShowGraphic() const;

    bool isOn_ = false;
};

}  // namespace tumble
