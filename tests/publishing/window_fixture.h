#pragma once

#include <vector>

#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// A case on the shipped content's 1280x720 screen with one of the publishing layer's windows (in the game's
// binary: the windows' texts are localized labels): finds the window shown and taps its buttons where drawn.
template <typename Wnd>
class PublishingWindowFixture : public EngineFixture {
protected:
    explicit PublishingWindowFixture(float frameStep = kStep) : EngineFixture(ContentSettings(), frameStep) {}

    // The one window shown, or null when none or more than one is.
    static Wnd* Shown() {
        std::vector<Wnd*> shown = FindObjectsOfType<Wnd>();
        return shown.size() == 1 ? shown.front() : nullptr;
    }
    void Click(const SceneNode* node) {
        ASSERT_NE(node, nullptr);
        const Vector3 at = node->Position();
        Tap({at.x, at.y});
    }
    void Click(const Button* button) {
        ASSERT_NE(button, nullptr);
        Click(&button->Node());
    }
};

}  // namespace tumble::testing
