#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "ui/ui_window_entity.h"

namespace tumble {

// The base of every group: a canvas-bearing node that holds windows below it. Its creation call registers
// it with UIMgr (a second group of the same class is refused and destroys its own node), sets the canvas
// to sort at Priority() * 100 and marks the node to survive scene loads. Registration runs OnInit, which
// collects, registers and hides every window below (inactive ones too) and shows the group.
class UIGroupEntity : public Component {
public:
    int32_t priority = 0;                             // never written: the base sorts at 0
    std::vector<Ref<UIWindowEntity>> windowArr;       // collected at OnInit, in hierarchy order
    std::vector<Ref<UIWindowEntity>> OpenWindowArr;   // content: shown each time the group is shown
    std::vector<Ref<UIWindowEntity>> CloseWindowArr;  // content: hidden each time the group is shown

    bool Visible() const { return visible; }
    // Stores the value and (de)activates the node, always.
    void SetVisible(bool value);

    virtual int32_t Priority() const { return priority; }
    virtual void OnInit();
    // Shows the group, then OpenWindowArr's windows, then hides CloseWindowArr's; an empty open list
    // skips both lists.
    virtual void OnShow();
    // Hides the group and every collected window at once, without hide animations.
    virtual void OnHide();

protected:
    void OnCreate() override;
    void OnDestroyed() override;  // unregisters the collected windows

private:
    bool visible = false;  // written only through SetVisible, which keeps the node's activation in step
};

}  // namespace tumble
