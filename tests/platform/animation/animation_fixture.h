#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "platform/core/enum_traits.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace tumble::testing {
enum class AnimTestPhase : int32_t { Windup = 0, Action = 1, Recovery = 2 };
}  // namespace tumble::testing

namespace tumble {
TUMBLE_ENUM(testing::AnimTestPhase, Windup, Action, Recovery)
}  // namespace tumble

namespace tumble::testing {

// Receives animation events; records each call as "label.Method argument". Registered with its methods in
// animator_events_test.cpp.
class AnimTestReceiver : public Component {
public:
    std::string label = "r";
    void Ping() { Calls().push_back(label + ".Ping"); }
    void Phase(AnimTestPhase phase) { Calls().push_back(label + ".Phase " + EnumName(phase)); }
    void Count(int32_t n) { Calls().push_back(label + ".Count " + std::to_string(n)); }
    void Speed(float f) { Calls().push_back(label + ".Speed " + std::to_string(f)); }
    void Say(std::string text) { Calls().push_back(label + ".Say " + text); }
    void Jump(std::string state) {
        Calls().push_back(label + ".Jump " + state);
        GetComponent<Animator>()->Play(state);
    }
    void Vanish() {
        Calls().push_back(label + ".Vanish");
        DestroyImmediate(&Node());
    }
};

// A stage with one node carrying an Animator, controllers and clips registered in memory, and the log.
class AnimationFixture : public EngineFixture {
protected:
    // Frames of 0.05 s unless a case says otherwise; the clips' lengths are chosen against it.
    AnimationFixture() : EngineFixture({}, 0.05f) {}

    SceneNode* node = SceneNode::Create("Hero");
    Animator* animator = node->AddComponent<Animator>();

    void SetUp() override { Calls().clear(); }

    // Registers a controller source and plays it on the animator.
    AnimatorController* Use(const std::string& path, Json controller) {
        AnimatorController* c = Controller(path, std::move(controller));
        animator->SetController(c);
        return c;
    }
    AnimatorController* Controller(const std::string& path, Json controller) {
        controller["type"] = "AnimatorController";
        engine.Resources().RegisterSource(path, std::move(controller));
        AnimatorController* c = Resources::Load<AnimatorController>(path);
        EXPECT_NE(c, nullptr) << "the controller " << path << " did not load";
        return c;
    }
    void Clip(const std::string& path, Json clip) {
        clip["type"] = "AnimationClip";
        engine.Resources().RegisterSource(path, std::move(clip));
    }
    Sprite* MakeSprite(const std::string& path) {
        engine.Resources().RegisterSource(path, Json{{"type", "Sprite"}});
        return Resources::Load<Sprite>(path);
    }
    std::string Current() const { return std::string(animator->GetCurrentStateInfo().name); }
};

}  // namespace tumble::testing
