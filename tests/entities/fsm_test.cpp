/*
 * Checks the state machine: how it creates states, in which order it calls them, and how it runs
 * its timer. Each Recording state appends its label and the callback name to one shared list, so a
 * test can compare the whole call sequence at once. Most tests switch states, clear the list when
 * the earlier calls don't matter, and then compare what is left. The engine fixture supplies the
 * frame time that the timer reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/entity.h"
#include "entities/fsm.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The label is a template argument, so each label makes a distinct base class and the states need
// no constructor. A string literal can't be such an argument, hence the named arrays below.
template <const char* Label>
class Recording : public State {
public:
    void OnInit(FSM* fsm) override {
        // The base version runs first, so a state is set up before its OnInit is recorded.
        State::OnInit(fsm);
        Calls().push_back(std::string(Label) + ".OnInit");
    }
    void OnEnter() override { Calls().push_back(std::string(Label) + ".OnEnter"); }
    void OnUpdate() override { Calls().push_back(std::string(Label) + ".OnUpdate"); }
    void OnExit() override { Calls().push_back(std::string(Label) + ".OnExit"); }
};
inline constexpr char kIdle[] = "Idle";
inline constexpr char kWalk[] = "Walk";
class IdleState : public Recording<kIdle> {};
class WalkState : public Recording<kWalk> {};

// Two state classes with one simple name, each with state of its own that a mix-up would misread.
inline constexpr char kGroundIdle[] = "ground::Idle";
inline constexpr char kAirIdle[] = "air::Idle";
namespace ground {
class Idle : public Recording<kGroundIdle> {
public:
    int steps = 1;
};
}  // namespace ground
namespace air {
class Idle : public Recording<kAirIdle> {
public:
    // Fields of other types and values than those of ground::Idle, so an object taken for the
    // wrong class would not read 2.5 and "spread".
    double altitude = 2.5;
    std::string wings = "spread";
};
}  // namespace air

using Strings = std::vector<std::string>;

class FSMTest : public testing::EngineFixture {
protected:
    void SetUp() override { Calls().clear(); }  // the record outlives each test
};

TEST_F(FSMTest, StatesAreMadeOnceByClassAndInitialisedBeforeTheyAreEntered) {
    FSM fsm;
    fsm.SwitchState<IdleState>();
    IdleState* idle = fsm.GetState<IdleState>();
    EXPECT_EQ(fsm.CurState(), idle);
    EXPECT_EQ(idle->curFSM, &fsm);
    EXPECT_EQ(fsm.States.size(), 1u);
    // The map is keyed by the type itself, not by its name.
    EXPECT_TRUE(fsm.States.count(typeid(IdleState)));
    EXPECT_EQ(Calls(), (Strings{"Idle.OnInit", "Idle.OnEnter"}));
}

TEST_F(FSMTest, SwitchingToTheCurrentStateLeavesAndReentersItAndResetsTheTimer) {
    FSM fsm;
    fsm.SwitchState<IdleState>();
    fsm.SetCurStateTimer(3);
    Calls().clear();
    fsm.SwitchState<IdleState>();
    // No second OnInit: the existing object is left and entered again.
    EXPECT_EQ(Calls(), (Strings{"Idle.OnExit", "Idle.OnEnter"}));
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), 0);
    EXPECT_EQ(fsm.States.size(), 1u);
}

TEST_F(FSMTest, WritingCurStateDirectlyKeepsTheTimer) {
    FSM fsm;
    fsm.SwitchState<IdleState>();
    fsm.SetCurStateTimer(2);
    // GetState creates and initialises the missing Walk state while the argument is evaluated, so
    // Walk.OnInit comes before Idle.OnExit in the list.
    fsm.SetCurState(fsm.GetState<WalkState>());
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), 2);
    EXPECT_EQ(Calls(),
              (Strings{"Idle.OnInit", "Idle.OnEnter", "Walk.OnInit", "Idle.OnExit", "Walk.OnEnter"}));
}

TEST_F(FSMTest, SwitchingToNoStateLeavesTheOldOneAndUpdatesOnlyAdvanceTheTimer) {
    FSM fsm;
    fsm.SwitchState<WalkState>();
    // Runs a frame first so that the frame time is not zero; otherwise the last check could not
    // tell an advancing timer from a still one.
    engine.Frame(0.1f);
    fsm.SetCurStateTimer(1);
    Calls().clear();
    fsm.SwitchState(nullptr);
    EXPECT_EQ(fsm.CurState(), nullptr);
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), 0);
    // With no current state there is nothing to call, yet the timer still grows by the frame time
    // and not by 99.
    fsm.OnUpdate(99);
    EXPECT_EQ(Calls(), (Strings{"Walk.OnExit"}));
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), Time::deltaTime());
}

TEST_F(FSMTest, TheTimerAdvancesByScaledFrameTimeAndIgnoresItsArgument) {
    FSM fsm;
    fsm.SwitchState<IdleState>();
    engine.Frame(0.25f);
    fsm.OnUpdate(10);
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), 0.25f);
    Time::SetTimeScale(0);
    engine.Frame(0.25f);
    // The state is still updated at time scale 0; only the timer gains nothing, staying at 0.25 +
    // 0.
    fsm.OnUpdate(10);
    EXPECT_FLOAT_EQ(fsm.CurStateTimer(), 0.25f) << "time scale 0 stands the timer still";
    EXPECT_EQ(Calls().back(), "Idle.OnUpdate");
}

TEST_F(FSMTest, AddingAStateClassTwiceIsRefusedAndKeepsTheFirst) {
    FSM fsm;
    IdleState* first = fsm.GetState<IdleState>();
    // GetState has already made the state, so adding it again throws and leaves the pointer handed
    // out earlier valid.
    EXPECT_THROW(fsm.AddState<IdleState>(), InvalidOperationError);
    EXPECT_EQ(fsm.GetState<IdleState>(), first);
}

TEST_F(FSMTest, StatesWithTheSameSimpleNameInDifferentNamespacesAreDistinct) {
    FSM fsm;
    ground::Idle* onGround = fsm.GetState<ground::Idle>();
    air::Idle* inAir = fsm.GetState<air::Idle>();
    // The two classes are unrelated, so their pointers can be compared only as State pointers.
    ASSERT_NE(static_cast<State*>(onGround), static_cast<State*>(inAir));
    EXPECT_EQ(inAir->altitude, 2.5);
    EXPECT_EQ(inAir->wings, "spread");
    EXPECT_EQ(fsm.GetState<ground::Idle>(), onGround);
    EXPECT_EQ(fsm.GetState<air::Idle>(), inAir);
    EXPECT_EQ(fsm.States.size(), 2u);

    fsm.SwitchState<air::Idle>();
    fsm.SwitchState<ground::Idle>();
    EXPECT_EQ(fsm.CurState(), onGround);
    // Both OnInit calls come from the GetState lines; the switches find the objects ready and only
    // enter and leave them.
    EXPECT_EQ(Calls(), (Strings{"ground::Idle.OnInit", "air::Idle.OnInit", "air::Idle.OnEnter",
                                "air::Idle.OnExit", "ground::Idle.OnEnter"}));
}

TEST_F(FSMTest, ConstructionWithAnOwnerStoresItAndTheOwnerReadsNullOnceDestroyed) {
    FSM plain;
    EXPECT_EQ(plain.Owner(), nullptr);
    Entity* hero = SceneNode::Create("Hero")->AddComponent<Entity>();
    FSM owned(hero);
    EXPECT_EQ(owned.Owner(), hero);
    EXPECT_EQ(owned.CurState(), nullptr);
    EXPECT_FLOAT_EQ(owned.CurStateTimer(), 0);
    EXPECT_TRUE(owned.States.empty());
    // Frees the entity while the FSM still refers to it. From here hero dangles and must not be
    // used, while Owner() reports null.
    DestroyImmediate(&hero->Node());
    EXPECT_EQ(owned.Owner(), nullptr);
}

}  // namespace
}  // namespace tumble
