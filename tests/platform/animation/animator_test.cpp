/*
 * Checks how an animator moves between the states of its controller: by Play, by a timed "next",
 * by transitions on parameters, and across disabling, deactivation and a change of controller.
 * Controllers are written as JSON and given to the fixture's animator, and small state behaviours
 * either record what they hear in the shared Calls() list or interfere from inside an entry. Two
 * moments are kept apart throughout: Play changes the current state at once, while entries, exits
 * and transitions happen in the animation update of a later frame. Tests therefore compare the
 * current state and the recorded calls separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animation_fixture.h"
#include "platform/animation/animation_module.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"

namespace tumble::testing {

// Records its state entries and exits as "label.Enter State" / "label.Exit State".
class AnimTestRecorder : public StateMachineBehaviour {
public:
    // Registered below, so a controller's JSON can give every recorder its own label and the call
    // list shows whose entry or exit it was.
    std::string label = "b";
    // Not registered, so it cannot be set from JSON. It counts per object, which lets a test tell
    // an animator's own copy from the one stored in the controller.
    int32_t updates = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override {
        Calls().push_back(label + ".Enter " + std::string(state.name));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& state) override {
        Calls().push_back(label + ".Exit " + std::string(state.name));
    }
};

// Plays another state as soon as its own is entered.
class AnimTestPlayOnEnter : public StateMachineBehaviour {
public:
    std::string state;
    // Calls back into the animator while it is still handling this entry, so the current state
    // changes in the middle of its update.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.Play(state); }
};

// Turns the animator off on entering (what a window does when its closing animation is over).
class AnimTestDisableOnEnter : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.SetEnabled(false); }
};

// Deactivates the animator's node on entering (a window that finished closing hides itself).
class AnimTestHideOnEnter : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        // Recorded before the node goes inactive, so the entry stands ahead of anything that the
        // deactivation itself records.
        Calls().push_back("hide");
        animator.Node().SetActive(false);
    }
};

// Replaces the animator's controller on entering, then still touches its own state.
class AnimTestSwapOnEnter : public StateMachineBehaviour {
public:
    Ref<AnimatorController> controller;
    int32_t entries = 0;
    // The animator drops the controller this behaviour came from while the behaviour is still
    // running. Counting and recording after the swap touch its own members, so the object must
    // stay alive until the call returns.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.SetController(controller.get());
        ++entries;
        Calls().push_back("swapped " + std::to_string(entries));
    }
};

TUMBLE_REGISTER(AnimTestSwapOnEnter) {
    t.Base<StateMachineBehaviour>().Field("controller", &AnimTestSwapOnEnter::controller);
}
// Enables another animator on entering.
class AnimTestEnableOther : public StateMachineBehaviour {
public:
    // Static because the animator plays copies of the behaviour made from JSON, which the test
    // cannot reach beforehand to hand them an object of the scene. As a Ref it gives null once
    // that animator is gone, hence the check before use.
    static inline Ref<Animator> target;
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        Calls().push_back("enable");
        if (Animator* a = target.get()) a->SetEnabled(true);
    }
};

// Without fields the registration only makes the type known by name, which is what a "type" entry
// in a controller's "behaviours" needs.
TUMBLE_REGISTER(AnimTestEnableOther) {
    t.Base<StateMachineBehaviour>();
}
TUMBLE_REGISTER(AnimTestHideOnEnter) {
    t.Base<StateMachineBehaviour>();
}
TUMBLE_REGISTER(AnimTestRecorder) {
    t.Base<StateMachineBehaviour>().Field("label", &AnimTestRecorder::label);
}
TUMBLE_REGISTER(AnimTestPlayOnEnter) {
    t.Base<StateMachineBehaviour>().Field("state", &AnimTestPlayOnEnter::state);
}
TUMBLE_REGISTER(AnimTestDisableOnEnter) {
    t.Base<StateMachineBehaviour>();
}

namespace {

// Builds one entry of a controller's "states". Members of extra are written after the name, so a
// "name" in extra would replace the first argument.
Json State(std::string name, Json extra = Json::object()) {
    Json s = {{"name", std::move(name)}};
    for (auto& [k, v] : extra.items())
        s[k] = v;
    return s;
}
// Json::array keeps this a list with one element; with plain braces a single element can be taken
// as the element itself.
Json Recorder(const std::string& label) {
    return Json::array({{{"type", "AnimTestRecorder"}, {"label", label}}});
}

using AnimatorPlay = AnimationFixture;

// No default state is named, so the first one, "Empty", is current from the start. Play must be
// visible to IsCurrentState straight away, because calling code asks right after playing, but the
// entry hook waits for the update.
TEST_F(AnimatorPlay, PlayMakesTheStateCurrentAtOnceAndDoesNotRestartIt) {
    Clip("Clips/Open", {{"length", 1}, {"events", {{{"time", 0}, {"method", "Ping"}}}}});
    Use("Anim/Window",
        {{"states",
          {State("Empty", {{"loop", true}}),
           State("OnShow", {{"clip", {{"asset", "Clips/Open"}}}, {"behaviours", Recorder("show")}})}}});
    node->AddComponent<AnimTestReceiver>();

    EXPECT_TRUE(animator->IsCurrentState("Empty"));
    animator->Play("OnShow");
    EXPECT_TRUE(animator->IsCurrentState("OnShow"));  // before any animation update
    EXPECT_FALSE(animator->IsCurrentState("Empty"));
    EXPECT_EQ(animator->GetCurrentStateInfo().nameHash, Animator::StringToHash("OnShow"));
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_TRUE(Calls().empty());  // behaviours run in the animation update

    engine.RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
    // Two steps of 0.25 s have brought the 1 s state to 0.5. A restart here would leave 0.25 after
    // the next frame instead of 0.75, and would record a second entry and a second Ping.
    animator->Play("OnShow");  // already playing: nothing restarts
    animator->Play(Animator::StringToHash("OnShow"));
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.75f);
    // The entry hook comes before the event at time 0, although both belong to the same update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"show.Enter OnShow", "r.Ping"}));
}

TEST_F(AnimatorPlay, SeveralPlaysBeforeAnUpdateLeaveTheFirstStateAndEnterTheLast) {
    Use("Anim/Three", {{"states",
                        {State("A", {{"loop", true}, {"behaviours", Recorder("a")}}),
                         State("B", {{"loop", true}, {"behaviours", Recorder("b")}}),
                         State("C", {{"loop", true}, {"behaviours", Recorder("c")}})}}});
    // A has to be entered in an update first, since a state that was never entered is not left
    // either.
    Frames(1);
    // B is current only between these two calls. No update sees it, so its recorder hears neither
    // an entry nor an exit, while A's exit waits for the next update.
    animator->Play("B");
    animator->Play("C");
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Enter A", "a.Exit A", "c.Enter C"}));
}

// A failed Play only warns and leaves the current state as it is. Without a controller the name of
// the current state is empty.
TEST_F(AnimatorPlay, UnknownStatesAndAMissingControllerAreWarnings) {
    animator->Play("Idle");
    EXPECT_TRUE(log.Contains("Hero (Animator): Play('Idle'): the animator has no controller"));
    EXPECT_EQ(Current(), "");
    Use("Anim/One", {{"states", {State("Idle", {{"loop", true}})}}});
    animator->Play("Run");
    EXPECT_TRUE(log.Contains("Hero (Animator): Play: the controller 'One' has no state 'Run'"));
    animator->Play(12345);
    EXPECT_TRUE(log.Contains("Hero (Animator): Play: the controller 'One' has no state with id 12345"));
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorPlay, StateHashesAreFnv1aOfTheName) {
    // Known 32-bit FNV-1a values, so ids are equal across runs, builds and machines.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(2166136261u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
    // Upper and lower case count, so a name that differs only in case is another id.
    EXPECT_NE(Animator::StringToHash("State"), Animator::StringToHash("state"));
}

using AnimatorStates = AnimationFixture;

TEST_F(AnimatorStates, AutomaticExitsChainFromStateToState) {
    Use("Anim/Chain", {{"states",
                        {State("A", {{"length", 0.1}, {"next", "B"}, {"behaviours", Recorder("a")}}),
                         State("B", {{"length", 0.2}, {"next", "C"}, {"behaviours", Recorder("b")}}),
                         State("C", {{"loop", true}, {"behaviours", Recorder("c")}})}}});
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        seen.push_back(Current());
    }
    // A state leaves in the update in which its time reaches its length; the next is entered an update later.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "B", "B", "B", "C", "C"}));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.Enter A", "a.Exit A", "b.Enter B", "b.Exit B", "c.Enter C"}));
}

// Steps of 0.125 s make each 0.25 s state last two updates, with the next state entered in a
// third. The closing part depends on that extra update, because the node is hidden by the entry
// into "Closed" and not by the end of "OnHide".
TEST_F(AnimatorStates, AWindowOpensAndClosesThroughTimedStatesAndHidesOnEnteringTheClosedState) {
    Use("Anim/Window",
        {{"defaultState", "Empty"},
         {"states",
          {State("Empty", {{"loop", true}, {"behaviours", Recorder("empty")}}),
           State("OnShow", {{"length", 0.25}, {"next", "Opened"}, {"behaviours", Recorder("show")}}),
           State("Opened", {{"loop", true}, {"behaviours", Recorder("open")}}),
           State("OnHide", {{"length", 0.25}, {"next", "Closed"}}),
           State("Closed",
                 {{"loop", true}, {"behaviours", Json::array({{{"type", "AnimTestHideOnEnter"}}})}})}}});
    // The window asks for its opening animation when it is shown, and once more from inside (re-entrancy).
    auto* window = node->AddComponent<Probe>("window");
    // Set after the probe was added, so it is the deactivation and activation below that run it.
    // The second Play finds "OnShow" already current and does nothing.
    window->onEnable = [&](Probe&) {
        animator->Play("OnShow");
        animator->Play("OnShow");
    };
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(animator->IsCurrentState("OnShow"));
    // Drops the hooks recorded by the switching above; only what follows counts.
    Calls().clear();
    std::vector<std::string> states;
    for (int i = 0; i < 4; ++i) {
        engine.Frame(0.125f);
        states.push_back(Current());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"OnShow", "Opened", "Opened", "Opened"}));

    animator->Play("OnHide");
    // The second of these frames completes "OnHide" and makes "Closed" current, but its behaviour
    // has not run yet.
    engine.RunFrames(2, 0.125f);
    EXPECT_TRUE(node->ActiveSelf()) << "hiding ends only on entering the closed state";
    engine.Frame(0.125f);
    EXPECT_FALSE(node->ActiveSelf());

    // The deactivation had put the animator back to "Empty", so Play from the enable hook is a
    // real change again. "Empty" is replaced before any update sees it, which is why its recorder
    // never appears.
    node->SetActive(true);  // shown again: the opening plays from its start
    engine.Frame(0.125f);
    std::vector<std::string> hooks;
    for (const std::string& c : Calls())
        if (c.rfind("window.", 0) != 0) hooks.push_back(c);
    EXPECT_EQ(hooks, (std::vector<std::string>{"show.Enter OnShow", "show.Exit OnShow", "open.Enter Opened",
                                               "open.Exit Opened", "hide", "show.Enter OnShow"}));
}

TEST_F(AnimatorStates, AStateTakesItsLengthFromItsClipAndItsSpeed) {
    Clip("Clips/Half", {{"length", 0.5}});
    Use("Anim/Clip", {{"states",
                       {State("Swing", {{"clip", {{"asset", "Clips/Half"}}}, {"speed", 2}, {"next", "Idle"}}),
                        State("Idle", {{"loop", true}})}}});
    // The reported length is that of the clip, not divided by the speed.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 0.5f);
    engine.Frame(0.125f);
    // 0.125 s at speed 2 is 0.25 s of a 0.5 s clip, so half of it has passed; the second frame
    // reaches 1 and leads on to "Idle".
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
    engine.Frame(0.125f);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorStates, ALoopingStateCountsItsPassesAndANonLoopingOneStopsAtItsEnd) {
    Use("Anim/Loops",
        {{"states", {State("Spin", {{"length", 0.2}, {"loop", true}}), State("Once", {{"length", 0.2}})}}});
    engine.RunFrames(5, 0.1f);
    // Five steps of 0.1 s in a 0.2 s state are two and a half passes: the whole part counts the
    // finished passes and the fraction is the place in the current one.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 2.5f);
    animator->Play("Once");
    engine.RunFrames(5, 0.1f);
    EXPECT_EQ(Current(), "Once");
    // The same 0.5 s in a state that does not loop stops at 1. It has no "next", so it stays
    // current.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.0f);
}

// The order of the two behaviours matters: the first one plays "End" on entry, and the recorder
// after it shows what is skipped. The recorder misses the entry and still hears the exit.
TEST_F(AnimatorStates, ABehaviourThatPlaysOnEntryLeadsOnAtTheNextUpdate) {
    Use("Anim/Redirect",
        {{"states",
          {State("Start", {{"loop", true},
                           {"behaviours", Json::array({{{"type", "AnimTestPlayOnEnter"}, {"state", "End"}},
                                                       {{"type", "AnimTestRecorder"}, {"label", "s"}}})}}),
           State("End", {{"loop", true}, {"behaviours", Recorder("e")}})}}});
    Frames(1);
    EXPECT_EQ(Current(), "End");   // at once, inside the first update
    EXPECT_TRUE(Calls().empty());  // the rest of that update was skipped, the later behaviour included
    Frames(1);
    // Start was entered (its first behaviour ran), so it is left: each of its behaviours hears the exit.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"s.Exit Start", "e.Enter End"}));
}

TEST_F(AnimatorStates, ABehaviourMayReplaceTheControllerThatHoldsIt) {
    // Only makes the asset. Use also gives its controller to the animator, so the second one is
    // what plays first.
    Controller("Anim/Next",
               {{"states", {State("Calm", {{"loop", true}, {"behaviours", Recorder("calm")}})}}});
    Use("Anim/First",
        {{"states",
          {State("Start", {{"loop", true},
                           {"behaviours", Json::array({{{"type", "AnimTestSwapOnEnter"},
                                                        {"controller", {{"asset", "Anim/Next"}}}}})}})}}});
    Frames(2);
    EXPECT_EQ(animator->Controller(), Resources::Load<AnimatorController>("Anim/Next"));
    // The count of 1 shows that the first controller's behaviour was entered once and finished its
    // hook after the swap. The new controller's default state is entered in the next update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"swapped 1", "calm.Enter Calm"}));
}

TEST_F(AnimatorStates, EachAnimatorPlaysItsOwnCopiesOfTheBehaviours) {
    AnimatorController* c =
        Use("Anim/Shared", {{"states", {State("Idle", {{"loop", true}, {"behaviours", Recorder("x")}})}}});
    Animator* other = SceneNode::Create("Other")->AddComponent<Animator>();
    // Both animators share one controller asset, so behaviours played directly from it would mix
    // their counts.
    other->SetController(c);
    Frames(3);
    auto* mine = animator->GetBehaviour<AnimTestRecorder>();
    auto* theirs = other->GetBehaviour<AnimTestRecorder>();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->label, "x");
    // Three frames give three updates, so the update in which the state is entered also calls
    // OnStateUpdate.
    EXPECT_EQ(mine->updates, 3);
    EXPECT_EQ(theirs->updates, 3);
    auto* authored = dynamic_cast<AnimTestRecorder*>(c->states[0].behaviours[0].get());
    // The object stored in the controller is only a template and never runs.
    EXPECT_EQ(authored->updates, 0);
}

// --- parameters and transitions ---------------------------------------------------------------------------

struct TransitionCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Json parameter;
    // Without a "mode" the condition asks for a set value, which is what the bool and trigger
    // cases use.
    Json condition;
    // Changes the parameter so that the condition becomes true; before this call it must be false.
    std::function<void(Animator&)> set;
};

class AnimatorTransitions : public AnimationFixture, public ::testing::WithParamInterface<TransitionCase> {};

// Each case runs in its own small controller with one transition from "Idle" to "Target". The
// first check guards the case itself: a condition that already holds with the default value would
// leave "Idle" before anything was set.
TEST_P(AnimatorTransitions, AConditionOnEachParameterKindLeadsToItsState) {
    const TransitionCase& c = GetParam();
    Use("Anim/Cond", {{"parameters", {c.parameter}},
                      {"states",
                       {State("Idle", {{"loop", true},
                                       {"transitions", {{{"to", "Target"}, {"conditions", {c.condition}}}}}}),
                        State("Target", {{"loop", true}})}}});
    Frames(2);
    EXPECT_EQ(Current(), "Idle") << "before the parameter is set";
    c.set(*animator);
    EXPECT_EQ(Current(), "Idle") << "transitions are taken in the animation update";
    Frames(1);
    EXPECT_EQ(Current(), "Target");
}

// At namespace scope the lambdas below can use it without capturing anything, so they still
// convert to the function type of the case.
const int32_t kCounter = Animator::StringToHash("Counter");

// Defaults and thresholds are chosen so that the condition fails first and then holds. The Less
// case on the int starts at 5, since the plain default 0 would already be below 1; the float case
// starts at 0, which is not below -0.5, and then sets -1. For NotEquals, 0 equals the threshold
// until -1 is written. The ById cases repeat a kind through the hashed name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorTransitions,
    ::testing::Values(TransitionCase{"BoolTrue",
                                     {{"name", "Active"}, {"kind", "Bool"}},
                                     {{"parameter", "Active"}},
                                     [](Animator& a) { a.SetBool("Active", true); }},
                      TransitionCase{"BoolFalse",
                                     {{"name", "Hold"}, {"kind", "Bool"}, {"default", true}},
                                     {{"parameter", "Hold"}, {"mode", "False"}},
                                     [](Animator& a) { a.SetBool("Hold", false); }},
                      TransitionCase{"BoolById",
                                     {{"name", "Cancel"}, {"kind", "Bool"}},
                                     {{"parameter", "Cancel"}},
                                     [](Animator& a) { a.SetBool(Animator::StringToHash("Cancel"), true); }},
                      TransitionCase{"IntEquals",
                                     {{"name", "Counter"}, {"kind", "Int"}},
                                     {{"parameter", "Counter"}, {"mode", "Equals"}, {"threshold", 2}},
                                     [](Animator& a) { a.SetInteger("Counter", 2); }},
                      TransitionCase{"IntByIdGreater",
                                     {{"name", "Counter"}, {"kind", "Int"}},
                                     {{"parameter", "Counter"}, {"mode", "Greater"}, {"threshold", 2}},
                                     [](Animator& a) { a.SetInteger(kCounter, 3); }},
                      TransitionCase{"IntLess",
                                     {{"name", "Counter"}, {"kind", "Int"}, {"default", 5}},
                                     {{"parameter", "Counter"}, {"mode", "Less"}, {"threshold", 1}},
                                     [](Animator& a) { a.SetInteger("Counter", 0); }},
                      TransitionCase{"IntNotEquals",
                                     {{"name", "Counter"}, {"kind", "Int"}},
                                     {{"parameter", "Counter"}, {"mode", "NotEquals"}, {"threshold", 0}},
                                     [](Animator& a) { a.SetInteger("Counter", -1); }},
                      TransitionCase{"FloatGreater",
                                     {{"name", "Speed"}, {"kind", "Float"}, {"default", 0.25}},
                                     {{"parameter", "Speed"}, {"mode", "Greater"}, {"threshold", 0.5}},
                                     [](Animator& a) { a.SetFloat("Speed", 0.75f); }},
                      TransitionCase{"FloatLessById",
                                     {{"name", "Speed"}, {"kind", "Float"}},
                                     {{"parameter", "Speed"}, {"mode", "Less"}, {"threshold", -0.5}},
                                     [](Animator& a) { a.SetFloat(Animator::StringToHash("Speed"), -1.0f); }},
                      TransitionCase{"Trigger",
                                     {{"name", "Parry"}, {"kind", "Trigger"}},
                                     {{"parameter", "Parry"}},
                                     [](Animator& a) { a.SetTrigger("Parry"); }},
                      TransitionCase{"TriggerById",
                                     {{"name", "Parry"}, {"kind", "Trigger"}},
                                     {{"parameter", "Parry"}},
                                     [](Animator& a) { a.SetTrigger(Animator::StringToHash("Parry")); }}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

using AnimatorParameters = AnimationFixture;

// "Idle" comes first and is therefore the default. No transition leads to "Stunned", so a test has
// to play it; it leaves as soon as Busy is false, which is also the default, so Busy must be set
// beforehand to stay there.
Json ParryController() {
    return {
        {"parameters", {{{"name", "Parry"}, {"kind", "Trigger"}}, {{"name", "Busy"}, {"kind", "Bool"}}}},
        {"states",
         {State("Idle", {{"loop", true},
                         {"transitions", {{{"to", "Parry"}, {"conditions", {{{"parameter", "Parry"}}}}}}}}),
          State("Parry", {{"length", 0.1}, {"next", "Idle"}, {"behaviours", Recorder("p")}}),
          State("Stunned",
                {{"loop", true},
                 {"transitions",
                  {{{"to", "Idle"}, {"conditions", {{{"parameter", "Busy"}, {"mode", "False"}}}}}}}})}}};
}

TEST_F(AnimatorParameters, ATakenTransitionConsumesItsTrigger) {
    Use("Anim/Parry", ParryController());
    animator->SetTrigger("Parry");
    Frames(1);
    EXPECT_EQ(Current(), "Parry");
    // GetBool also reads triggers, which is how the tests see whether one is still pending.
    EXPECT_FALSE(animator->GetBool("Parry"));
    // Long enough for the 0.1 s state to end and for "Idle" to test its transition again. A
    // trigger still set would bring a second entry into the recorded calls.
    Frames(4);  // back to Idle, and not into Parry again
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Enter Parry", "p.Exit Parry"}));
}

TEST_F(AnimatorParameters, ATriggerStaysSetUntilATransitionTestsIt) {
    Use("Anim/Parry", ParryController());
    animator->SetBool("Busy", true);
    animator->Play("Stunned");
    animator->SetTrigger("Parry");
    // No transition of "Stunned" names Parry, so the trigger is neither used nor cleared, however
    // many updates pass.
    Frames(3);
    EXPECT_EQ(Current(), "Stunned");
    EXPECT_TRUE(animator->GetBool("Parry"));
    animator->SetBool("Busy", false);
    // One update takes one transition. Idle's own transitions are first tested in the following
    // update, and that is where the waiting trigger takes effect.
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    Frames(1);
    EXPECT_EQ(Current(), "Parry");  // the trigger set long ago
    EXPECT_FALSE(animator->GetBool("Parry"));
}

TEST_F(AnimatorParameters, ResetTriggerClearsAPendingTrigger) {
    Use("Anim/Parry", ParryController());
    animator->SetTrigger("Parry");
    // Set by name and cleared by id, so both have to reach the same trigger.
    animator->ResetTrigger(Animator::StringToHash("Parry"));
    Frames(2);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorParameters, NamesAndIdsReachTheSameValues) {
    Use("Anim/Values", {{"parameters",
                         {{{"name", "State"}, {"kind", "Int"}, {"default", 3}},
                          {{"name", "Speed"}, {"kind", "Float"}},
                          {{"name", "Active"}, {"kind", "Bool"}}}},
                        {"states", {State("Idle", {{"loop", true}})}}});
    const int32_t state = Animator::StringToHash("State");
    EXPECT_EQ(animator->GetInteger("State"), 3);
    animator->SetInteger(state, 7);
    EXPECT_EQ(animator->GetInteger("State"), 7);
    animator->SetFloat("Speed", 1.5f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 1.5f);
    animator->SetBool(Animator::StringToHash("Active"), true);
    EXPECT_TRUE(animator->GetBool("Active"));
    EXPECT_TRUE(animator->HasParameter("Speed"));
    // Asking for an unknown name is a plain question and logs nothing, as the empty log below
    // confirms; reading or writing one is another matter.
    EXPECT_FALSE(animator->HasParameter("Sped"));
    EXPECT_TRUE(log.Lines().empty());
}

// The four writes fail in two ways, by an undeclared name or id and by a declared parameter of
// another kind. Each logs one warning that names the called method, and Counter keeps its 0.
TEST_F(AnimatorParameters, UndeclaredNamesAndWrongKindsAreWarningsThatChangeNothing) {
    Use("Anim/Values",
        {{"parameters", {{{"name", "Counter"}, {"kind", "Int"}}, {{"name", "Parry"}, {"kind", "Trigger"}}}},
         {"states", {State("Idle", {{"loop", true}})}}});
    animator->SetInteger("Countr", 2);
    animator->SetFloat("Counter", 2.5f);
    animator->SetInteger(99, 1);
    animator->SetTrigger("Counter");
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "Hero (Animator): SetInteger: the controller 'Values' has no parameter 'Countr'",
                  "Hero (Animator): SetFloat: the parameter 'Counter' is a Int, not a Float",
                  "Hero (Animator): SetInteger: the controller 'Values' has no parameter with id 99",
                  "Hero (Animator): SetTrigger: the parameter 'Counter' is a Int, not a Trigger"}));
    EXPECT_EQ(animator->GetInteger("Counter"), 0);
    EXPECT_EQ(animator->GetFloat("Counter"), 0);  // read as another kind: the default
    // The one mix of kinds that is accepted here: a bool written to a trigger sets it.
    animator->SetBool("Parry", true);             // bools reach triggers
    EXPECT_TRUE(animator->GetBool("Parry"));
}

TEST_F(AnimatorParameters, ValuesWrittenBeforeAControllerCarryOverWhenNameAndKindMatch) {
    // Without a controller there are no declarations to check against, so every write is kept and
    // none is warned about. The check comes when a controller arrives.
    animator->SetBool("Active", true);
    animator->SetInteger(Animator::StringToHash("Counter"), 4);
    animator->SetFloat("Speed", 2);  // declared as an Int below: starts at its default
    animator->SetBool("Other", true);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(animator->GetBool("Active"));
    Use("Anim/Later", {{"parameters",
                        {{{"name", "Active"}, {"kind", "Bool"}},
                         {{"name", "Counter"}, {"kind", "Int"}},
                         {{"name", "Speed"}, {"kind", "Int"}, {"default", 1}}}},
                       {"states", {State("Idle", {{"loop", true}})}}});
    // Active and Counter match in name and kind and keep their values, the second although it was
    // written by id. Speed was written as a float and becomes an int, so it starts at 1, and Other
    // is not declared and is gone.
    EXPECT_TRUE(animator->GetBool("Active"));
    EXPECT_EQ(animator->GetInteger("Counter"), 4);
    EXPECT_EQ(animator->GetInteger("Speed"), 1);
    EXPECT_FALSE(animator->HasParameter("Other"));
}

TEST_F(AnimatorParameters, AnyStateTransitionsComeFirstAndSkipTheCurrentStateUnlessAllowed) {
    Use("Anim/Any",
        {{"parameters", {{{"name", "Hit"}, {"kind", "Trigger"}}, {{"name", "Go"}, {"kind", "Bool"}}}},
         {"anyStateTransitions", {{{"to", "Hurt"}, {"conditions", {{{"parameter", "Hit"}}}}}}},
         {"states",
          {State("Idle", {{"loop", true},
                          {"transitions", {{{"to", "Run"}, {"conditions", {{{"parameter", "Go"}}}}}}}}),
           State("Run", {{"loop", true}}), State("Hurt", {{"loop", true}, {"behaviours", Recorder("h")}})}}});
    // Both transitions could be taken in the first update, "Run" through Go and "Hurt" through
    // Hit. The result shows that the one from any state is tested first.
    animator->SetBool("Go", true);
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(Current(), "Hurt");
    // The transition would lead to the state that is already current and is passed over. Because
    // it is not taken it does not use up its trigger either, so Hit stays set.
    animator->SetTrigger("Hit");
    Frames(2);
    EXPECT_EQ(Current(), "Hurt");
    EXPECT_TRUE(animator->GetBool("Hit")) << "a transition to the current state is not taken";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"h.Enter Hurt"}));
}

// The transition has no conditions, so the exit time alone decides. With a length of 1 s the
// normalized time equals the seconds played: 0.2, 0.4 and 0.6 after the first three updates.
TEST_F(AnimatorParameters, AnExitTimeHoldsATransitionBackUntilThatPointOfTheState) {
    Use("Anim/Exit",
        {{"states",
          {State("Swing", {{"length", 1},
                           {"transitions",
                            Json::array({{{"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 0.5}}})}}),
           State("Idle", {{"loop", true}})}}});
    engine.RunFrames(2, 0.2f);
    EXPECT_EQ(Current(), "Swing");
    engine.Frame(0.2f);  // normalized time 0.6 after this update
    EXPECT_EQ(Current(), "Swing");
    engine.Frame(0.2f);  // tested before advancing: 0.6 >= 0.5
    EXPECT_EQ(Current(), "Idle");
}

// --- enabling, activity, controllers at run time ----------------------------------------------------------

using AnimatorActivity = AnimationFixture;

// Names "Idle" as the default although "Attack" is listed first, so a return to the default
// differs from a return to the first state. Both states last 1 s, which makes the normalized time
// equal to the seconds played. No transition reads Active; it only shows whether parameter values
// survive.
Json TimedController() {
    return {{"parameters", {{{"name", "Active"}, {"kind", "Bool"}}}},
            {"defaultState", "Idle"},
            {"states",
             {State("Attack", {{"length", 1}, {"behaviours", Recorder("atk")}}),
              State("Idle", {{"loop", true}, {"length", 1}, {"behaviours", Recorder("idle")}})}}};
}

TEST_F(AnimatorActivity, ADisabledAnimatorStandsStillAndGoesOnWhereItStopped) {
    Use("Anim/Timed", TimedController());
    animator->Play("Attack");
    engine.RunFrames(2, 0.1f);
    animator->SetEnabled(false);
    // These 0.5 s must not count: the state goes on from 0.2 to 0.3. Switching the component off
    // differs from deactivating its node, which goes back to the default state.
    engine.RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.2f);
    animator->SetBool("Active", true);  // writes stick while disabled
    animator->SetEnabled(true);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.3f);
    EXPECT_TRUE(animator->GetBool("Active"));
    // Played before the first update: the default state was never entered, so it is never left either.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"atk.Enter Attack"}));
}

TEST_F(AnimatorActivity, AnimatorsUpdateInTheOrderTheyWereEnabledAndOneEnabledDuringTheStepWaits) {
    // Each controller has its own label, so the call list shows which animator was updated.
    AnimatorController* c = Controller(
        "Anim/Rec", {{"states", {State("Idle", {{"loop", true}, {"behaviours", Recorder("first")}})}}});
    AnimatorController* d = Controller(
        "Anim/Rec2", {{"states", {State("Idle", {{"loop", true}, {"behaviours", Recorder("second")}})}}});
    AnimatorController* e = Controller(
        "Anim/Rec3", {{"states", {State("Idle", {{"loop", true}, {"behaviours", Recorder("late")}})}}});
    animator->SetController(d);
    animator->SetEnabled(false);
    Animator* earlier = SceneNode::Create("Earlier")->AddComponent<Animator>();
    earlier->SetController(c);
    // Disabling and enabling moves this animator behind the other one, although it was created
    // first.
    animator->SetEnabled(true);  // made first, enabled second
    Animator* late = SceneNode::Create("Late")->AddComponent<Animator>();
    late->SetController(e);
    // Switched off before any frame has run, so it stays silent until the behaviour further down
    // enables it.
    late->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.Enter Idle", "second.Enter Idle"}));
    // Enabled from inside the animation step (by an entry behaviour): it starts in the next frame's step.
    Use("Anim/Enable", {{"states",
                         {State("Go", {{"loop", true},
                                       {"behaviours", Json::array({{{"type", "AnimTestEnableOther"}}})}})}}});
    Calls().clear();
    // Has to be set before the frame, since the behaviour reads it on entry.
    AnimTestEnableOther::target = late;
    Frames(1);
    EXPECT_TRUE(late->Enabled());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enable"}));
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enable", "late.Enter Idle"}));
}

TEST_F(AnimatorActivity, ABehaviourThatDisablesTheAnimatorStopsItInThatUpdate) {
    Use("Anim/Off",
        {{"states",
          {State("Empty", {{"loop", true}, {"behaviours", {{{"type", "AnimTestDisableOnEnter"}}}}})}}});
    Frames(1);
    EXPECT_FALSE(animator->Enabled());
    Frames(3);
    // The time is still 0 because the entry runs before the state advances, and disabling there
    // ends the update. The three later frames add nothing.
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
}

TEST_F(AnimatorActivity, DeactivationRewindsToTheDefaultStateAndKeepsParameters) {
    Use("Anim/Timed", TimedController());
    Frames(1);
    animator->Play("Attack");
    engine.RunFrames(2, 0.1f);
    node->SetActive(false);
    // The rewind happens on deactivation and not on the next activation. That is why a state
    // played while the node is inactive survives until it is shown again.
    EXPECT_EQ(Current(), "Idle");
    animator->SetBool("Active", true);  // set while inactive: kept
    animator->Play("Attack");           // and so is a state played while inactive
    Frames(3);
    node->SetActive(true);
    engine.Frame(0.1f);
    EXPECT_EQ(Current(), "Attack");
    // One step from the start: neither the 0.2 s played before the deactivation nor the frames
    // spent inactive are counted.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.1f);
    EXPECT_TRUE(animator->GetBool("Active"));
    // No OnStateExit for the state left by deactivation; the entry after it runs again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"idle.Enter Idle", "idle.Exit Idle", "atk.Enter Attack",
                                                 "atk.Enter Attack"}));
}

TEST_F(AnimatorActivity, AControllerGivenWhileInactivePlaysFromItsDefaultStateOnActivation) {
    node->SetActive(false);
    AnimatorController* c = Controller("Anim/Timed", TimedController());
    animator->SetController(c);
    // The controller and its default state can be read at once, while the entry has to wait for
    // the first update of an active node.
    EXPECT_EQ(animator->Controller(), c);
    EXPECT_EQ(Current(), "Idle");
    animator->SetBool("Active", true);
    Frames(2);
    EXPECT_TRUE(Calls().empty());
    node->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"idle.Enter Idle"}));
    EXPECT_TRUE(animator->GetBool("Active"));
}

TEST_F(AnimatorActivity, SettingTheSameControllerAgainChangesNothing) {
    AnimatorController* c = Use("Anim/Timed", TimedController());
    animator->Play("Attack");
    engine.Frame(0.1f);
    // Taken as a fresh controller, this would return to the default state "Idle".
    animator->SetController(c);
    EXPECT_EQ(Current(), "Attack");
    animator->SetController(nullptr);
    // Giving null takes the controller away, and the current state with it.
    EXPECT_EQ(Current(), "");
    Frames(1);  // no controller: nothing to do, nothing logged
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorActivity, AControllerMadeInCodeThatIsInconsistentIsRefused) {
    auto* made = new AnimatorController();
    // Adopt takes ownership through the unique_ptr. The plain pointer is used further on, so the
    // object must stay where it is in memory.
    engine.Resources().Adopt(std::unique_ptr<Asset>(made));
    made->SetName("Made");
    made->states.emplace_back().name = "Idle";
    // A controller put together in code has not passed the checks made on loading, so
    // SetController has to find the wrong name itself. It refuses the whole controller and the
    // animator stays without one.
    made->states[0].next = "Nowhere";
    animator->SetController(made);
    EXPECT_EQ(animator->Controller(), nullptr);
    EXPECT_TRUE(
        log.Contains("Hero (Animator): the controller 'Made' is refused: /states/0/next: no state is named "
                     "'Nowhere'"));
}

TEST_F(AnimatorActivity, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    AnimatorController* c = Use("Anim/Timed", TimedController());
    Animator* menu = SceneNode::Create("Menu")->AddComponent<Animator>();
    // Both animators play the same controller, so the update mode is the only difference between
    // the one that stands at 0 and the one that advances by 0.1 s per frame.
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    menu->SetController(c);
    Time::SetTimeScale(0);
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_FLOAT_EQ(menu->GetCurrentStateInfo().normalizedTime, 0.2f);
}

TEST_F(AnimatorActivity, AnimatorsLoadFromASceneAndInstantiateKeepsTheController) {
    Controller("Anim/Timed", TimedController());
    // The scene gives the update mode by its name and the controller as a reference to an asset,
    // and both must have arrived on the loaded component.
    engine.Resources().RegisterSource("Scenes/Stage", {{"nodes",
                                                        {{{"name", "Door"},
                                                          {"components",
                                                           {{{"type", "Animator"},
                                                             {"controller", {{"asset", "Anim/Timed"}}},
                                                             {"updateMode", "UnscaledTime"}}}}}}}});
    engine.LoadScene("Scenes/Stage");
    SceneNode* door = engine.ActiveScene().Root(0);
    auto* loaded = door->GetComponent<Animator>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(loaded->IsCurrentState("Idle"));
    // Moves the original away from the default state first; otherwise a copy that took over the
    // running state could not be told from one that starts fresh.
    loaded->Play("Attack");
    SceneNode* copy = Instantiate(*door);
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->Controller(), loaded->Controller());
    EXPECT_TRUE(copied->IsCurrentState("Idle")) << "run-time state starts fresh in a copy";
}

}  // namespace
}  // namespace tumble::testing
