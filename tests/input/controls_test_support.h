#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// An engine with a root screen-overlay canvas on the default 1280x720 screen, driven like a finger: touches
// go through the input driver, the pointer feed and the UI event system, one frame at a time.
class ControlsTest : public EngineFixture {
protected:
    InputDriver& driver = Driver();
    Canvas* canvas = SceneNode::Create("Canvas")->AddComponent<Canvas>();

    // One frame for each step: down at `from`, then a move to each point, then up (if `release`).
    void Drag(Vector2 from, const std::vector<Vector2>& path, bool release = true) {
        Down(from);
        Frame();
        for (Vector2 to : path) {
            Move(to);
            Frame();
        }
        if (release) {
            Up();
            Frame();
        }
    }

    // A UI element of `size` canvas units centred at the screen point `centre`, under `parent` (the canvas
    // when null), with an Image so pointers hit it.
    UIRect* MakeElement(const std::string& name, Vector2 centre, Vector2 size, SceneNode* parent = nullptr) {
        SceneNode* node = SceneNode::Create(name, parent ? parent : &canvas->Node());
        auto* rect = node->AddComponent<UIRect>();
        rect->SetSize(size);
        rect->SetPosition(Vector3(centre, 0));
        node->AddComponent<Image>();
        return rect;
    }

    static Vector2 ScreenPos(const UIRect& rect) { return Vector2(rect.Position()); }
};

// Compares 2D vectors within single-precision noise.
inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

}  // namespace tumble::testing
