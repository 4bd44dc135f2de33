#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "economy/currency_mgr.h"
#include "platform/content/resources.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// The shipped content on a 1280x720 screen with a root screen-overlay canvas, where world positions are
// screen pixels, as the currency displays expect.
class EconomyTest : public EngineFixture {
protected:
    explicit EconomyTest(float frameStep = kStep) : EngineFixture(ContentSettings(), frameStep) {}
    // Handlers added by a case may capture it.
    void TearDown() override { CurrencyMgr::ResetClassState(); }

    // A copy of the template at `path` under the canvas, made active.
    SceneNode* Spawn(std::string_view path) {
        SceneNode* source = Resources::Load<SceneNode>(path);
        EXPECT_NE(source, nullptr) << path;
        if (!source) return nullptr;
        SceneNode* copy = Instantiate(*source, &canvas->Node());
        if (copy) copy->SetActive(true);
        return copy;
    }
    // Where a pointer must go to hit the node's rectangle: its world position on the overlay canvas.
    static Vector2 ScreenPointOf(const SceneNode& node) {
        const UIRect* rect = node.GetComponent<UIRect>();
        const tumble::Rect r = rect->Rect();
        return Vector2(rect->Position()) + Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }

    Canvas* canvas = SceneNode::Create("Canvas")->AddComponent<Canvas>();
};

}  // namespace tumble::testing
