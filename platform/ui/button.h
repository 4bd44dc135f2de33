#pragma once

#include "platform/content/wired_event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

// A clickable UI element: a click on it (see EventSystem) raises onClick while it is interactable. It
// handles click only, so down, up and drags under it still reach handlers on enclosing nodes. Its node needs
// a raycast target (usually an Image) to be hit.
class Button : public Component, public IPointerClickHandler {
public:
    WiredEvent<> onClick;  // wired in content, or AddListener in code
    bool interactable = true;

    // interactable, and every AlphaGroup over it allows interaction.
    bool IsInteractable() const;

    // Raises onClick when active, enabled and interactable; otherwise the click is swallowed.
    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace tumble
