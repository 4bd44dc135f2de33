/*
 * Checks what an animator does with the timed content of a clip: events that call component
 * methods by name, and keys that set sprites. The tests describe clips and controllers as JSON,
 * run frames through the fixture's engine and compare what was recorded. Components and callbacks
 * append to the shared Calls() list and the engine writes to log, so the order of entries shows
 * the order of calls. A list keeps growing until it is cleared, so each comparison also covers
 * whatever earlier steps of the same test recorded. Steps of 0.125 s are exact in binary, which
 * puts an event on a frame boundary into a known frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/animation_fixture.h"
#include "platform/content/registration.h"
#include "platform/render/sprite_renderer.h"

namespace tumble::testing {

// Throws from an animation event; the other receivers still get theirs.
class AnimTestThrower : public Component {
public:
    // The text of the exception matters: the error line in the log is expected to end with it.
    void Ping() { throw std::runtime_error("boom"); }
};

// Has a method of AnimTestReceiver's name that takes another type, so one event argument is read twice.
class AnimTestLabeller : public Component {
public:
    void Count(const std::string& text) { Calls().push_back("l.Count " + text); }
};

// Clips name methods by these strings, so a renamed method needs its string kept or the clips
// changed with it. animator_test.cpp also calls Ping on this component from a clip and does not
// register the type itself.
TUMBLE_REGISTER(AnimTestReceiver) {
    t.Base<Component>()
        .Field("label", &AnimTestReceiver::label)
        .Method("Ping", &AnimTestReceiver::Ping)
        .Method("Phase", &AnimTestReceiver::Phase)
        .Method("Count", &AnimTestReceiver::Count)
        .Method("Speed", &AnimTestReceiver::Speed)
        .Method("Say", &AnimTestReceiver::Say)
        .Method("Jump", &AnimTestReceiver::Jump)
        .Method("Vanish", &AnimTestReceiver::Vanish);
}
TUMBLE_REGISTER(AnimTestThrower) {
    t.Base<Component>().Method("Ping", &AnimTestThrower::Ping);
}
TUMBLE_REGISTER(AnimTestLabeller) {
    t.Base<Component>().Method("Count", &AnimTestLabeller::Count);
}

namespace {

// A null argument is left out of the JSON altogether, so the event has no "argument" member. That
// is a case of its own: "Count" without one is expected to arrive as 0.
Json Event(double time, const char* method, Json argument = nullptr) {
    Json e = {{"time", time}, {"method", method}};
    if (!argument.is_null()) e["argument"] = std::move(argument);
    return e;
}

class AnimatorEvents : public AnimationFixture {
protected:
    // Builds a controller whose only state, "Swing", plays the given events. Without a "next"
    // state or a transition the state stays current, so after the end of a non-looping clip
    // nothing else can add calls.
    void PlayOnce(Json events, bool loop = false, double length = 0.5) {
        Clip("Clips/Swing", {{"length", length}, {"events", std::move(events)}});
        Use("Anim/Swing",
            {{"states", {{{"name", "Swing"}, {"clip", {{"asset", "Clips/Swing"}}}, {"loop", loop}}}}});
    }
};

// Delivery goes event by event, and within one event receiver by receiver in the order the
// components were added. The enum parameter of Phase takes a value's name ("Action") as well as
// its number (2 arrives as Recovery).
TEST_F(AnimatorEvents, EventsCallMethodsByNameOnEveryComponentOfTheNodeWithTheirArgument) {
    node->AddComponent<AnimTestReceiver>()->label = "a";
    AnimTestReceiver* off = node->AddComponent<AnimTestReceiver>();
    off->label = "off";
    off->SetEnabled(false);  // disabled components receive events too
    SceneNode* child = SceneNode::Create("Child", node);
    child->AddComponent<AnimTestReceiver>()->label = "child";  // only the animator's own node is reached
    PlayOnce({Event(0, "Ping"), Event(0.125, "Phase", "Action"), Event(0.125, "Phase", 2),
              Event(0.25, "Count", 3), Event(0.375, "Speed", 1.5), Event(0.5, "Say", "你好"),
              Event(0.5, "Count")});
    // This one frame covers 0 to 0.125 s with both ends included, so the event at 0 and the two at
    // 0.125 all fire.
    engine.Frame(0.125f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping", "off.Ping", "a.Phase Action", "off.Phase Action",
                                                 "a.Phase Recovery", "off.Phase Recovery"}));
    Calls().clear();
    // These frames end at 0.25, 0.375 and 0.5 s. The events at 0.5 lie exactly on the clip's end
    // and still have to fire, in the order they were written.
    engine.RunFrames(3, 0.125f);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.Count 3", "off.Count 3", "a.Speed 1.500000", "off.Speed 1.500000",
                                        "a.Say 你好", "off.Say 你好", "a.Count 0", "off.Count 0"}));
    Calls().clear();
    engine.RunFrames(3, 0.125f);  // a state that does not loop fires nothing after its end
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorEvents, EventsFireInTimeOrderOncePerPassOfALoop) {
    node->AddComponent<AnimTestReceiver>();
    // The later event is written first on purpose: the firing order must come from the times and
    // not from the order in the clip.
    PlayOnce({Event(0.375, "Count", 2), Event(0.125, "Count", 1)}, true);
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 8; ++i) {
        Calls().clear();
        engine.Frame(0.125f);
        perFrame.push_back(Calls());
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(perFrame,
              (std::vector<V>{{"r.Count 1"}, {}, {"r.Count 2"}, {}, {"r.Count 1"}, {}, {"r.Count 2"}, {}}));
    Calls().clear();
    // Scaled by 4, the 0.25 s frame advances the state by 1 s, which is two passes of the 0.5 s
    // clip. The eight frames before it also add up to 1 s, so it starts exactly on a pass
    // boundary.
    Time::SetTimeScale(4);
    engine.Frame(0.25f);  // a long frame covers two passes: each event twice, in order
    EXPECT_EQ(Calls(), (V{"r.Count 1", "r.Count 2", "r.Count 1", "r.Count 2"}));
}

TEST_F(AnimatorEvents, AnEventThatPlaysAnotherStateEndsTheUpdate) {
    node->AddComponent<AnimTestReceiver>()->label = "a";
    node->AddComponent<AnimTestReceiver>()->label = "b";
    Clip("Clips/Hop", {{"length", 0.5}, {"events", {Event(0, "Jump", "Land"), Event(0, "Ping")}}});
    Clip("Clips/Land", {{"length", 0.5}, {"events", {Event(0, "Count", 1)}}});
    Use("Anim/Hop", {{"states",
                      {{{"name", "Hop"}, {"clip", {{"asset", "Clips/Hop"}}}},
                       {{"name", "Land"}, {"clip", {{"asset", "Clips/Land"}}}}}}});
    // Hop's first event makes Land current in the middle of the update. Land's own event at time 0
    // does not fire in this frame but in the next one, because the update ends once the state has
    // changed.
    engine.Frame(0.125f);
    // The event that changed the state still reaches all its receivers; the clip's later events are skipped.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Jump Land", "b.Jump Land"}));
    EXPECT_EQ(Current(), "Land");
    engine.Frame(0.125f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Jump Land", "b.Jump Land", "a.Count 1", "b.Count 1"}));
}

TEST_F(AnimatorEvents, AnEventThatDestroysTheAnimatorsNodeAtOnceEndsEverythingSafely) {
    node->AddComponent<AnimTestReceiver>()->label = "a";
    node->AddComponent<AnimTestReceiver>()->label = "b";
    // The Ref turns false when the animator is destroyed, so it can be tested afterwards where the
    // plain pointer could not be used.
    Ref<Animator> alive(animator);
    PlayOnce({Event(0, "Vanish"), Event(0, "Ping")});
    // The first receiver's Vanish removes the node during the call, so neither the second receiver
    // nor the later Ping may be reached. The second frame shows that nothing of the animator still
    // runs.
    engine.RunFrames(2, 0.125f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Vanish"}));
}

TEST_F(AnimatorEvents, AMethodNoComponentHasIsWarnedOncePerAnimator) {
    node->AddComponent<AnimTestReceiver>();
    PlayOnce({Event(0, "AnimationFinishTrigger"), Event(0.25, "Ping")}, true);
    // Eight frames make two passes, so the unknown method comes up repeatedly but is reported
    // once. The Ping of each pass shows that the failed lookup does not stop the later events.
    engine.RunFrames(8, 0.125f);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Hero (Animator): no component of 'Hero' has the method "
                                        "'AnimationFinishTrigger' that the clip 'Swing' calls"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Ping", "r.Ping"}));
}

TEST_F(AnimatorEvents, AnArgumentTheMethodCannotTakeIsAnErrorAndTheOthersStillRun) {
    node->AddComponent<AnimTestReceiver>();
    PlayOnce({Event(0, "Count", "many"), Event(0, "Phase", "Sideways"), Event(0, "Ping")});
    Frames(1);
    std::vector<std::string> errors = log.Lines(LogLevel::Error);
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Hero (Animator): the animation event 'Count' of the clip 'Swing' has an argument that Hero "
              "(AnimTestReceiver) cannot take (int): expected an integer, found a string");
    // Finding the text at position 0 makes this a prefix test: the reason given after the colon
    // for the enum is left open, and a mismatch prints the whole message.
    EXPECT_EQ(
        errors[1].rfind("Hero (Animator): the animation event 'Phase' of the clip 'Swing' has an argument "
                        "that Hero (AnimTestReceiver) cannot take (AnimTestPhase): ",
                        0),
        0u)
        << errors[1];
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Ping"}));
}

// Each receiver converts the argument for its own parameter, so a refusal by one must not affect
// what another gets. Unlike a missing method, a refused argument is logged again on every pass.
TEST_F(AnimatorEvents, EveryPassOfALoopHandsEachReceiverTheArgumentInItsOwnTypeAndFailsABadOneAgain) {
    node->AddComponent<AnimTestReceiver>();
    node->AddComponent<AnimTestLabeller>();
    PlayOnce({Event(0.125, "Count", "7"), Event(0.25, "Speed", 2)}, true);
    engine.RunFrames(8, 0.125f);  // two passes
    // "7" is text: the labeller takes it each pass, the receiver's integer parameter refuses it each pass.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"l.Count 7", "r.Speed 2.000000", "l.Count 7", "r.Speed 2.000000"}));
    const std::string refused =
        "Hero (Animator): the animation event 'Count' of the clip 'Swing' has an argument that Hero "
        "(AnimTestReceiver) cannot take (int): expected an integer, found a string";
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{refused, refused}));
}

TEST_F(AnimatorEvents, AFailingReceiverIsLoggedAndTheNextReceiverStillGetsTheCall) {
    // The throwing component is added first so that its exception comes before the receiver's
    // turn; the other way round the test would pass even if the exception ended the delivery.
    node->AddComponent<AnimTestThrower>();
    node->AddComponent<AnimTestReceiver>();
    PlayOnce(Json::array({Event(0, "Ping")}));  // one braced element would be a copy under clang
    Frames(1);
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        (std::vector<std::string>{"The animation event 'Ping' of Hero (AnimTestThrower) failed: boom"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Ping"}));
}

TEST_F(AnimatorEvents, AClipEventsAreCheckedWhenTheClipLoads) {
    struct Case {
        Json clip;
        const char* error;
    };
    // The paths in the messages point into the clip's JSON and count from 0: in the third case the
    // first event is valid and the second, /events/1, lacks its method. A null error means that
    // only the reported file is compared.
    const Case cases[] = {
        {{{"length", 0.5}, {"events", {Event(0.75, "Ping")}}},
         "Clips/Bad.json: at /events/0/time: the time 0.75 lies past the clip's end (0.5 s)"},
        {{{"events", {Event(-1, "Ping")}}}, "Clips/Bad.json: at /events/0/time: a time is 0 or more seconds"},
        {{{"events", {Event(0, "Ping"), {{"time", 0.1}}}}},
         "Clips/Bad.json: at /events/1/method: an event needs a method name"},
        {{{"length", 0.2}, {"spriteKeys", {{{"time", 0.3}}}}},
         "Clips/Bad.json: at /spriteKeys/0/time: the time 0.3 lies past the clip's end (0.2 s)"},
        {{{"events", {{{"time", 0}, {"method", "Ping"}, {"when", 1}}}}},
         nullptr},  // unknown member: loader's own text
    };
    for (const Case& c : cases) {
        Json clip = c.clip;
        clip["type"] = "AnimationClip";
        // Every case reuses one asset name, so the expected texts can share it; each registration
        // has to take the place of the one before.
        engine.Resources().RegisterSource("Clips/Bad", clip);
        try {
            engine.Resources().LoadOrThrow("Clips/Bad");
            // A non-fatal failure, so the remaining cases are still tried.
            ADD_FAILURE() << "no error for " << c.clip.dump();
        } catch (const ContentError& e) {
            if (c.error) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            EXPECT_EQ(e.File(), "Clips/Bad.json");
        }
    }
}

// --- sprite keys ------------------------------------------------------------------------------------------

class AnimatorSpriteKeys : public AnimationFixture {
protected:
    // These members are initialised in this order, before SetUp runs: the renderer needs base, and
    // base needs the fixture's node, which must therefore exist once the base class is
    // constructed.
    SceneNode* base = SceneNode::Create("Base", node);
    SpriteRenderer* renderer = base->AddComponent<SpriteRenderer>();
    Sprite* s1 = MakeSprite("Sprites/1");
    Sprite* s2 = MakeSprite("Sprites/2");
    Sprite* s3 = MakeSprite("Sprites/3");
    std::vector<std::string> delivered;  // "frame:sprite" at each notification

    // Notifications go into two lists: delivered pairs each one with its frame, while the entry in
    // Calls() places it among the hooks of other components. The clip's keys are written out of
    // time order, with 0.5 before 0.25, so they have to be applied by time.
    void SetUp() override {
        AnimationFixture::SetUp();
        renderer->RegisterSpriteChangeCallback([this](SpriteRenderer& r) {
            delivered.push_back(std::to_string(Time::frameCount()) + ":" +
                                (r.GetSprite() ? std::string(r.GetSprite()->Name()) : "none"));
            Calls().push_back("sprite changed");
        });
        Clip("Clips/Attack", {{"length", 0.5},
                              {"spriteKeys",
                               {{{"time", 0}, {"path", "Base"}, {"sprite", {{"asset", "Sprites/1"}}}},
                                {{"time", 0.5}, {"path", "Base"}, {"sprite", {{"asset", "Sprites/3"}}}},
                                {{"time", 0.25}, {"path", "Base"}, {"sprite", {{"asset", "Sprites/2"}}}}}}});
    }
};

TEST_F(AnimatorSpriteKeys, KeysSetTheSpriteAndEachChangeIsDeliveredOnceInItsFrame) {
    Use("Anim/Attack", {{"states", {{{"name", "Attack"}, {"clip", {{"asset", "Clips/Attack"}}}}}}});
    std::vector<std::string> shown;
    // The frames end at 0.125, 0.25, 0.375, 0.5 and 0.625 s. Keys are reached in frames 1, 2 and
    // 4; the third frame changes nothing and so notifies nobody, and after the end the last sprite
    // stays.
    for (int i = 0; i < 5; ++i) {
        engine.Frame(0.125f);
        shown.push_back(renderer->GetSprite() ? std::string(renderer->GetSprite()->Name()) : "none");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "2", "3", "3"}));
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:1", "2:2", "4:3"}));
}

TEST_F(AnimatorSpriteKeys, TheNotificationComesAfterTheAnimationStepAndBeforeTheAfterFrameCalls) {
    Use("Anim/Attack", {{"states", {{{"name", "Attack"}, {"clip", {{"asset", "Clips/Attack"}}}}}}});
    SceneNode::Create("Watcher")->AddComponent<Probe>("w");
    // Drops what adding the probe recorded, so the list holds the hooks of the coming frame only.
    Calls().clear();
    engine.Frame(0.125f);
    std::vector<std::string> seen;
    for (const std::string& call : Calls())
        if (call != "w.OnPhysicsStep") seen.push_back(call);
    EXPECT_EQ(seen, (std::vector<std::string>{"w.OnStart", "w.OnFrame", "sprite changed", "w.OnAfterFrame"}));
}

TEST_F(AnimatorSpriteKeys, ClearingTheSpriteAndUnregisteringInOneFrameDeliversNothing) {
    Use("Anim/Attack", {{"states", {{{"name", "Attack"}, {"clip", {{"asset", "Clips/Attack"}}}}}}});
    engine.Frame(0.125f);
    ASSERT_EQ(delivered.size(), 1u);
    // A weapon's disable hook: it stops the animation, clears the sprite, then unregisters.
    std::vector<std::string> late;
    // Kept in a variable because the same callback has to be passed again to unregister it.
    SpriteRenderer::SpriteChangeCallback watcher = [&](SpriteRenderer&) { late.push_back("late"); };
    renderer->RegisterSpriteChangeCallback(watcher);
    // The animation has to stop first: the next frame reaches 0.25 s, where the key would set
    // sprite 2 over the cleared one.
    animator->SetEnabled(false);
    renderer->SetSprite(nullptr);
    renderer->UnregisterSpriteChangeCallback(watcher);
    EXPECT_TRUE(late.empty());  // never inside the setter
    engine.Frame(0.125f);
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(renderer->GetSprite(), nullptr) << "the stopped animation no longer sets it";
    // The fixture's own callback is still registered and hears of the cleared sprite in frame 2;
    // only the watcher, removed before that frame, hears nothing.
    EXPECT_EQ(delivered, (std::vector<std::string>{"1:1", "2:none"}));
}

TEST_F(AnimatorSpriteKeys, AKeyForAPathWithoutASpriteRendererIsWarnedOnce) {
    Clip("Clips/Lost",
         {{"length", 0.5},
          {"spriteKeys", {{{"time", 0}, {"path", "Weapon"}, {"sprite", {{"asset", "Sprites/1"}}}}}}});
    Use("Anim/Lost",
        {{"states", {{{"name", "Attack"}, {"clip", {{"asset", "Clips/Lost"}}}, {"loop", true}}}}});
    // Six frames are 0.75 s of a 0.5 s loop, so the key at 0 is met again in the second pass
    // without a second warning.
    engine.RunFrames(6, 0.125f);
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        (std::vector<std::string>{
            "Hero (Animator): the clip 'Lost' sets the sprite at 'Weapon', which has no SpriteRenderer"}));
}

}  // namespace
}  // namespace tumble::testing
