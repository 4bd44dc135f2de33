#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/input/pointer_feed.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_rect.h"

namespace tumble::testing {

// The pointer events seen by the recorders of a test, as "<node> <event> #<pointer> (x, y)" in order; drags
// also show their delta as "d(dx, dy)".
inline std::vector<std::string>& PointerLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Num(float v) {
    return std::abs(v - std::round(v)) < 1e-3f ? fmt::format("{}", std::lround(v)) : FormatFixed(v, 2);
}

inline void RecordPointer(const Component& c, const char* what, const PointerEventData& e,
                          bool withDelta = false) {
    std::string line = fmt::format("{} {} #{} ({}, {})", c.Node().Name(), what, e.pointerId,
                                   Num(e.position.x), Num(e.position.y));
    if (withDelta) line += fmt::format(" d({}, {})", Num(e.delta.x), Num(e.delta.y));
    PointerLog().push_back(line);
}

// Handles down and up only.
class PressRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& e) override { RecordPointer(*this, "down", e); }
    void OnPointerUp(const PointerEventData& e) override { RecordPointer(*this, "up", e); }
};

// Handles click only.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData& e) override { RecordPointer(*this, "click", e); }
};

// Handles begin drag, drag and end drag only.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData& e) override { RecordPointer(*this, "begin", e, true); }
    void OnDrag(const PointerEventData& e) override { RecordPointer(*this, "drag", e, true); }
    void OnEndDrag(const PointerEventData& e) override { RecordPointer(*this, "end", e); }
};

// An engine on a 1280x720 screen, with helpers to build overlay canvases and raycast targets and to move
// fingers frame by frame.
class UITest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PointerFeed* feed = &engine->Module<PointerFeed>();

    UITest() { PointerLog().clear(); }

    // Starts over with a fresh engine, for a table of cases.
    void NewEngine() {
        engine.reset();
        engine = std::make_unique<Engine>();
        feed = &engine->Module<PointerFeed>();
        PointerLog().clear();
    }

    // A root screen-overlay canvas.
    Canvas* MakeCanvas(const std::string& name, int32_t sortingOrder = 0) {
        Canvas* canvas = SceneNode::Create(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // An Image of `size` canvas units whose centre is at the screen point `centre`, under `parent`.
    static SceneNode* MakeTarget(const std::string& name, SceneNode& parent, Vector2 centre, Vector2 size) {
        SceneNode* node = SceneNode::Create(name, &parent);
        UIRect* rect = node->AddComponent<UIRect>();
        rect->SetSize(size);
        rect->SetPosition(Vector3(centre, 0));
        node->AddComponent<Image>();
        return node;
    }
    // A target with every handler, so it records every event it gets.
    static SceneNode* MakeRecordingTarget(const std::string& name, SceneNode& parent, Vector2 centre,
                                          Vector2 size) {
        SceneNode* node = MakeTarget(name, parent, centre, size);
        node->AddComponent<PressRecorder>();
        node->AddComponent<ClickRecorder>();
        node->AddComponent<DragRecorder>();
        return node;
    }

    void Press(int32_t id, Vector2 at) { feed->Push({id, at, true}); }
    void Move(int32_t id, Vector2 to) { feed->Push({id, to, true}); }
    void Release(int32_t id, Vector2 at) { feed->Push({id, at, false}); }
    void Frame() { engine->Frame(0.02f); }
    // The events of one frame, after the samples given before it.
    std::vector<std::string> FrameEvents() {
        PointerLog().clear();
        Frame();
        return PointerLog();
    }
};

using Events = std::vector<std::string>;

}  // namespace tumble::testing
