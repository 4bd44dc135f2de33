/*
 * Checks when sprite-change callbacks are delivered. SetSprite only marks the renderer as changed;
 * the engine delivers later in the frame, after the animation step and before the after-frame
 * hooks, at most once per renderer and with the sprite it has by then. The tests change sprites at
 * chosen moments, run frames and compare the recorded lines, whose leading frame number shows
 * which pass made the delivery.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Probe;

// Renderers whose sprite-change deliveries are recorded as "frame:node:sprite".
class SpriteChanges : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    std::vector<std::string> delivered;
    // The sprites are loaded while the fixture is being built, and members are initialised in the
    // order they are declared, so engine has to stay above them.
    Sprite* a = MakeSprite("Sprites/A");
    Sprite* b = MakeSprite("Sprites/B");

    // The sprite is named after the last part of its path, so Sprites/A appears as A in the
    // recorded lines.
    Sprite* MakeSprite(const std::string& path) {
        engine.Resources().RegisterSource(path, Json{{"type", "Sprite"}});
        return Resources::Load<Sprite>(path);
    }
    SpriteRenderer* Watched(const std::string& name) {
        auto* r = SceneNode::Create(name)->AddComponent<SpriteRenderer>();
        r->RegisterSpriteChangeCallback(Recorder());
        return r;
    }
    // The callback reads the sprite at the moment of delivery, not at the moment of the change, so
    // the lines show what a listener would see.
    SpriteRenderer::SpriteChangeCallback Recorder() {
        return [this](SpriteRenderer& r) {
            delivered.push_back(std::to_string(Time::frameCount()) + ":" + std::string(r.Node().Name()) +
                                ":" + (r.GetSprite() ? std::string(r.GetSprite()->Name()) : "none"));
        };
    }
};

TEST_F(SpriteChanges, ChangesAreDeliveredOncePerFrameAfterTheFrameNotInsideTheSetter) {
    SpriteRenderer* r = Watched("Base");
    r->SetSprite(a);
    r->SetSprite(b);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(r->GetSprite(), b);
    // Two changes before the frame give one delivery, with the later sprite B. Frame 2 delivers
    // nothing because B was already set, and clearing the sprite counts as a change in frame 3.
    engine.Frame(0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:Base:B"}));
    r->SetSprite(b);  // the sprite it has: no change
    engine.Frame(0.1f);
    r->SetSprite(nullptr);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:Base:B", "3:Base:none"}));
}

TEST_F(SpriteChanges, AChangeAfterTheAnimationStepIsDeliveredInTheNextFrame) {
    SpriteRenderer* r = Watched("Base");
    auto* late = SceneNode::Create("Late")->AddComponent<Probe>("late");
    // After-frame hooks run later than frame 1's delivery pass, so this change has to stay pending
    // until frame 2.
    late->onAfterFrame = [&](Probe&) {
        if (Time::frameCount() == 1) r->SetSprite(a);
    };
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"2:Base:A"}));
}

TEST_F(SpriteChanges, ChangesMadeByACallbackAreDeliveredInTheSamePassUnlessTheRendererWasDeliveredAlready) {
    SpriteRenderer* first = Watched("First");
    SpriteRenderer* second = Watched("Second");
    // In frame 1, First is delivered with A and its callback sets Second to A and First to B.
    // Second is still reached in that pass, but First has had its turn and waits for frame 2,
    // which keeps a callback that changes its own renderer from looping for ever.
    first->RegisterSpriteChangeCallback([&](SpriteRenderer& r) {
        second->SetSprite(r.GetSprite());        // not delivered yet this frame: in this pass
        if (r.GetSprite() == a) r.SetSprite(b);  // itself again: next frame
    });
    first->SetSprite(a);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:First:A", "1:Second:A"}));
    engine.Frame(0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:First:A", "1:Second:A", "2:First:B", "2:Second:B"}));
}

TEST_F(SpriteChanges, CallbacksRegisterTwiceAndUnregisterTheLastOccurrence) {
    auto* r = SceneNode::Create("Base")->AddComponent<SpriteRenderer>();
    SpriteRenderer::SpriteChangeCallback callback = Recorder();
    // Registering twice means two calls per change, and one unregister removes just one of them:
    // the total goes to 2, then 3, and stays at 3 once both are gone.
    r->RegisterSpriteChangeCallback(callback);
    r->RegisterSpriteChangeCallback(callback);
    r->SetSprite(a);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered.size(), 2u);
    r->UnregisterSpriteChangeCallback(callback);
    r->SetSprite(b);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered.size(), 3u);
    r->UnregisterSpriteChangeCallback(callback);
    r->SetSprite(a);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(SpriteChanges, AFailingCallbackIsLoggedAndOtherRenderersAreStillDelivered) {
    auto* broken = SceneNode::Create("Broken")->AddComponent<SpriteRenderer>();
    broken->RegisterSpriteChangeCallback([](SpriteRenderer&) { throw std::runtime_error("boom"); });
    SpriteRenderer* fine = Watched("Fine");
    broken->SetSprite(a);
    fine->SetSprite(a);
    engine.Frame(0.1f);
    // The exception ends in the log with the node and component type, and does not leave Frame.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"A sprite-change callback of Broken (SpriteRenderer) failed: boom"}));
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:Fine:A"}));
}

TEST_F(SpriteChanges, ARendererDestroyedBeforeDeliveryIsSkipped) {
    SpriteRenderer* gone = Watched("Gone");
    gone->SetSprite(a);
    // The renderer dies with a change still pending, so the delivery pass must notice that and
    // pass over it without an error.
    DestroyImmediate(&gone->Node());
    engine.Frame(0.1f);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpriteChanges, LoadingAndCopyingNeverNotify) {
    Watched("Watcher");  // changes are recorded from here on
    engine.Resources().RegisterSource(
        "Templates/Sword",
        {{"node",
          {{"name", "Sword"},
           {"components", {{{"type", "SpriteRenderer"}, {"sprite", {{"asset", "Sprites/A"}}}}}}}}});
    auto* sword = Resources::Load<SceneNode>("Templates/Sword");
    ASSERT_NE(sword, nullptr);
    SceneNode* copy = Instantiate(*sword);
    auto* renderer = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->GetSprite(), a);
    // Registered before the first frame runs, so a change left pending by loading or copying would
    // be delivered here and fail the test.
    renderer->RegisterSpriteChangeCallback(Recorder());
    engine.Frame(0.1f);
    EXPECT_TRUE(delivered.empty());
    renderer->SetSprite(b);
    engine.Frame(0.1f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"2:Sword:B"}));
}

}  // namespace
}  // namespace tumble
