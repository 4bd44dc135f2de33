#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class SceneNode;

// One entry of the item list: clicking it makes the selection manager spawn its item. The manager is
// fetched (made if missing) before the first frame, so one exists from then on.
class SelectedItem : public Component, public IPointerClickHandler {
public:
    Ref<SceneNode> itemTemplate;  // the object template of the item

    void OnPointerClick(const PointerEventData& eventData) override;
    void SelectThisItem();

protected:
    void OnStart() override;
};

}  // namespace tumble
