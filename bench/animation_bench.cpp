/*
 * Times whole engine frames over 100 or 1000 looping animators in a scene built in memory.
 * Sprites, clip and controller are registered as JSON sources first, because the controller is
 * then loaded by path and names the clip the same way. Each node holds an event sink and an
 * Animator, while its SpriteRenderer sits on a child that the clip's keys find by name. The scene
 * is built and one frame run before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/sprite_renderer.h"

namespace tumble {

// Receives the clip's events, as an entity's animation event handler would.
class BenchEventSink : public Component {
public:
    int64_t calls = 0;
    void Tick() { ++calls; }
};
// The clip's events carry their method as the string "Tick", so the name registered here has to
// match the one in the JSON below.
TUMBLE_REGISTER(BenchEventSink) {
    t.Base<Component>().Method("Tick", &BenchEventSink::Tick);
}

namespace {

// One frame of N animators that each loop a clip with two events and four sprite keys on a "Base" child, with
// a sprite-change callback on every renderer: the per-animator cost of the animation step.
void BM_AnimatorFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    ResourceCache& resources = engine.Resources();
    Json keys = Json::array();
    // Keys fall at 0, 0.1, 0.2 and 0.3 s of a 0.4 s clip. At 60 frames a second one loop takes 24
    // frames, so a new sprite is due about every sixth frame.
    for (int i = 0; i < 4; ++i) {
        std::string path = "Sprites/" + std::to_string(i);
        resources.RegisterSource(path, {{"type", "Sprite"}});
        keys.push_back({{"time", 0.1 * i}, {"path", "Base"}, {"sprite", {{"asset", path}}}});
    }
    resources.RegisterSource(
        "Clips/Run", {{"type", "AnimationClip"},
                      {"length", 0.4},
                      {"events", {{{"time", 0}, {"method", "Tick"}}, {{"time", 0.2}, {"method", "Tick"}}}},
                      {"spriteKeys", keys}});
    // Leaving Run needs Speed below -1 or the Jump trigger, and the benchmark sets neither. The
    // conditions are there to be evaluated, not to be met.
    resources.RegisterSource(
        "Anim/Runner",
        {{"type", "AnimatorController"},
         {"parameters", {{{"name", "Speed"}, {"kind", "Float"}}, {{"name", "Jump"}, {"kind", "Trigger"}}}},
         {"states",
          {{{"name", "Run"},
            {"clip", {{"asset", "Clips/Run"}}},
            {"loop", true},
            {"transitions",
             {{{"to", "Idle"},
               {"conditions", {{{"parameter", "Speed"}, {"mode", "Less"}, {"threshold", -1}}}}}}}},
           {{"name", "Idle"}, {"loop", true}}}},
         {"anyStateTransitions", {{{"to", "Idle"}, {"conditions", {{{"parameter", "Jump"}}}}}}}});
    auto* controller = Resources::Load<AnimatorController>("Anim/Runner");
    int64_t delivered = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        SceneNode* node = SceneNode::Create("Runner");
        node->AddComponent<BenchEventSink>();
        auto* renderer = SceneNode::Create("Base", node)->AddComponent<SpriteRenderer>();
        renderer->RegisterSpriteChangeCallback([&delivered](SpriteRenderer&) { ++delivered; });
        node->AddComponent<Animator>()->SetController(controller);
    }
    // Work done only on the first frame stays out of the timing.
    engine.Frame(1.0f / 60);
    for (auto _ : state)
        engine.Frame(1.0f / 60);
    // An item is one animator in one frame: 1000 animators at 500 us a frame would show as 2
    // million items per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
