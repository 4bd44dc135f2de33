/*
 * Plays key, mouse and gamepad input into an engine one frame at a time and checks what
 * ActionInputHandler reports, and the PlayerInputExt wrapper it listens to. Input put into the
 * driver takes effect in the next frame, where the wrapper's actions notify the handler and the
 * handler updates its flags. Handlers share one wrapper through InputInstance, and XInput and
 * YInput are read from the class, so neither belongs to a single handler. The tests at the end do
 * without the fixture: each builds an engine and a wrapper from a small JSON definition, to reach
 * lookup errors and stick values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "input/action_input_handler.h"
#include "input/input_instance.h"
#include "input/player_input_ext.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Gives each test one started handler on a node named "Player". Tests that add a second handler
// rely on both hearing the same input.
class ActionInputTest : public testing::EngineFixture {
protected:
    InputDriver& driver = Driver();
    ActionInputHandler* handler = nullptr;

    void SetUp() override {
        handler = SceneNode::Create("Player")->AddComponent<ActionInputHandler>();
        Frame();  // the handler's start makes the attack lists
    }
    // Puts all the keys down before running a single frame, so a chord such as W and D is handled
    // in one frame. The keys stay down afterwards, until Release is called with the same list.
    void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys)
            KeyDown(key);
        Frame();
    }
    // Mirrors Press: the keys go up together and one frame delivers the cancels. Without that
    // frame the handler would still show the old state.
    void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys)
            KeyUp(key);
        Frame();
    }
};

// Compares the typed accessors with what the asset itself lists, so a renamed, reordered or
// retyped entry in the asset shows up here.
TEST_F(ActionInputTest, TheWrapperTypesTheGamePlayMapOfThePlayerInputAsset) {
    PlayerInputExt& input = *handler->input;
    // Stops the test on a null asset, as the next line dereferences it.
    ASSERT_NE(input.asset(), nullptr);
    EXPECT_EQ(input.asset()->Name(), "PlayerInput");
    EXPECT_EQ(input.GamePlay().Get().name(), "GamePlay");
    EXPECT_TRUE(input.GamePlay().enabled());  // enabled when the shared wrapper was made
    std::vector<std::string> names;
    for (InputAction* action : input.actions())
        names.push_back(action->name());
    // Comparing whole vectors checks the order of the actions as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Movement", "Dash", "Grab", "Interact", "Jump",
                                               "PrimaryAttack", "SecondaryAttack"}));
    EXPECT_EQ(input.GamePlay().Movement().type(), InputActionType::Value);
    EXPECT_EQ(input.GamePlay().Movement().expectedControlType(), "Vector2");
    EXPECT_TRUE(input.GamePlay().Movement().initialStateCheck());
    EXPECT_EQ(input.GamePlay().Jump().type(), InputActionType::Button);
    EXPECT_FALSE(input.GamePlay().Jump().initialStateCheck());
    // Compares addresses: the typed accessor and the path lookup must give the same action object,
    // not two equal ones.
    EXPECT_EQ(&input.GamePlay().SecondaryAttack(), input.FindAction("GamePlay/SecondaryAttack"));
    EXPECT_TRUE(input.Contains(&input.GamePlay().Grab()));

    std::vector<InputBinding> bindings = input.bindings();
    // Stops the test on a different count, because the checks below index into the list.
    ASSERT_EQ(bindings.size(), 15u);
    // A composite is listed before its parts, so entry 0 is the WASD composite itself and entry 1
    // is its W key.
    EXPECT_TRUE(bindings[0].isComposite);
    EXPECT_EQ(bindings[0].name, "WASD");
    EXPECT_EQ(bindings[0].path, "2DVector");
    EXPECT_EQ(bindings[1].path, "<Keyboard>/w");
    // The group has to match the asset's spelling letter for letter; the scheme test below looks
    // for the same text.
    EXPECT_EQ(bindings[1].groups, "Keyborad");
    // Every map, action and binding has its own identifier.
    std::set<std::string> ids{input.GamePlay().Get().id()};
    for (InputAction* action : input.actions())
        ids.insert(action->id());
    for (const InputBinding& binding : bindings)
        ids.insert(binding.id);
    // The set drops duplicates, so its size is 1 + 7 + 15 = 23 only if no two identifiers are
    // equal.
    EXPECT_EQ(ids.size(), 1u + 7u + 15u);
    // A single empty identifier would still count as one distinct entry above, so it needs a check
    // of its own.
    EXPECT_FALSE(ids.count(""));

    InputAction* found = nullptr;
    EXPECT_EQ(input.FindBinding(InputBinding::MaskByGroup("Gamepad"), found), 1);  // Dash's second binding
    EXPECT_EQ(found, &input.GamePlay().Dash());
}

// An index of -1 means that the scheme has not been looked up yet. The first call stores the
// position it found, 0 or 1 here, and later calls read the scheme at that position.
TEST_F(ActionInputTest, TheSchemesAreFoundOnceAndThenByTheCachedIndex) {
    PlayerInputExt& input = *handler->input;
    EXPECT_EQ(input.m_KeyboradSchemeIndex, -1);
    EXPECT_EQ(input.KeyboradScheme().name, "Keyborad");
    EXPECT_EQ(input.KeyboradScheme().deviceRequirements.at(0).controlPath, "<Keyboard>");
    EXPECT_EQ(input.m_KeyboradSchemeIndex, 0);
    EXPECT_EQ(input.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(input.m_GamepadSchemeIndex, 1);
    input.m_KeyboradSchemeIndex = 1;  // a cached index is used as it is: no search
    EXPECT_EQ(input.KeyboradScheme().name, "Gamepad");
}

// Opposite keys cancel out: W, A and D together leave (0, 1). A diagonal is scaled to length 1, so
// W and D give about 0.707 on each axis, which still rounds to 1 for XInput and YInput.
TEST_F(ActionInputTest, MovementIsTheNormalisedWasdCompositeRounded) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        Vector2 movement;
        int32_t x, y;
    };
    // One divided by the square root of two, the size of each component of a diagonal of length 1.
    const float d = 0.70710677f;
    const Case cases[] = {
        {{KeyCode::A, KeyCode::D}, {0, 0}, 0, 0},
        {{KeyCode::W, KeyCode::D}, {d, d}, 1, 1},
        {{KeyCode::S}, {0, -1}, 0, -1},
        {{KeyCode::A, KeyCode::S}, {-d, -d}, -1, -1},
        {{KeyCode::W, KeyCode::A, KeyCode::D}, {0, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.movement.x << "," << c.movement.y);
        Press(c.keys);
        // The raw value is compared with a tolerance because normalising rounds; the integer axes
        // below are compared exactly.
        EXPECT_NEAR(handler->RawMovementInput().x, c.movement.x, 1e-5f);
        EXPECT_NEAR(handler->RawMovementInput().y, c.movement.y, 1e-5f);
        EXPECT_EQ(ActionInputHandler::XInput(), c.x);
        EXPECT_EQ(ActionInputHandler::YInput(), c.y);
        Release(c.keys);  // the cancel carries (0, 0) and resets all three
        EXPECT_EQ(handler->RawMovementInput(), Vector2(0, 0));
        EXPECT_EQ(ActionInputHandler::XInput(), 0);
        EXPECT_EQ(ActionInputHandler::YInput(), 0);
    }
}

// Using the jump clears the flag, and a key that is merely held does not set it again. Only a new
// press does, and a release clears a flag that nobody consumed.
TEST_F(ActionInputTest, AConsumedJumpStaysConsumedUntilTheNextPress) {
    Press({KeyCode::Space});
    EXPECT_TRUE(handler->JumpInput());
    handler->UseJumpInput();
    for (int i = 0; i < 5; ++i)
        Frame();  // still held
    EXPECT_FALSE(handler->JumpInput());
    Release({KeyCode::Space});
    EXPECT_FALSE(handler->JumpInput());
    Press({KeyCode::Space});
    EXPECT_TRUE(handler->JumpInput());
    Release({KeyCode::Space});
    EXPECT_FALSE(handler->JumpInput());  // released before it was consumed
    GamepadState south;
    south.WithButton(GamepadButton::South);
    // Queues a whole gamepad state rather than a single button event; the next frame applies it.
    driver.QueueGamepadState(south);
    Frame();
    EXPECT_TRUE(handler->JumpInput());  // the gamepad binding
}

// Each attack has two flags: using the attack clears the first, while the hold flag follows the
// key. Every row runs the same sequence, so the mouse button and the letter key of an attack must
// behave alike.
TEST_F(ActionInputTest, AConsumedAttackKeepsItsHoldFlagUntilRelease) {
    struct Case {
        KeyCode key;
        CombatInputs which;
    };
    const Case cases[] = {{KeyCode::Mouse0, CombatInputs::primary},
                          {KeyCode::J, CombatInputs::primary},
                          {KeyCode::Mouse1, CombatInputs::secondary},
                          {KeyCode::K, CombatInputs::secondary}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        // The enum value is the index into both flag lists: primary is 0 and secondary is 1.
        auto i = static_cast<size_t>(c.which);
        Press({c.key});
        EXPECT_TRUE(handler->AttackInputs()[i]);
        EXPECT_TRUE(handler->AttackInputsHold()[i]);
        // With two attacks, 1 - i is the other one: 0 gives 1 and 1 gives 0. The press must leave
        // that one alone.
        EXPECT_FALSE(handler->AttackInputs()[1 - i]);
        handler->UseAttackInput(c.which);
        Frame();
        EXPECT_FALSE(handler->AttackInputs()[i]);
        EXPECT_TRUE(handler->AttackInputsHold()[i]);
        Release({c.key});
        EXPECT_FALSE(handler->AttackInputsHold()[i]);
    }
}

// The key stays down through both checks, so it is the hold-time check that clears the flag and
// not a release. The first check comes too early to clear it, the second comes five frames later.
TEST_F(ActionInputTest, ABufferedJumpOrDashExpiresAfterTheHoldTime) {
    ActionInputHandler* h = handler;
    // Wraps the calls for one input, so that jump and dash go through the same steps. The
    // functions are called again at each step because the flag and the start time change as frames
    // pass.
    struct Case {
        KeyCode key;
        std::function<bool()> flag;
        std::function<void()> check;
        std::function<float()> start;
    };
    const Case cases[] = {
        {KeyCode::Space, [h] { return h->JumpInput(); }, [h] { h->CheckJumpInputHoldTime(); },
         [h] { return h->jumpInputStartTime; }},
        {KeyCode::LeftShift, [h] { return h->DashInput(); }, [h] { h->CheckDashInputHoldTime(); },
         [h] { return h->dashInputStartTime; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        driver.PressKey(c.key);
        Frame();
        EXPECT_FLOAT_EQ(c.start(), Time::time());  // the game time of the frame that saw the press
        EXPECT_TRUE(c.flag());
        c.check();
        EXPECT_TRUE(c.flag());  // 0.02 s old
        for (int i = 0; i < 5; ++i)
            Frame();  // 0.12 s old
        c.check();
        EXPECT_FALSE(c.flag());
        // Lets the key go, so the next row begins with nothing held.
        Release({c.key});
    }
}

// Grab is a level that stays true while its key is down, whereas Interact is an event that carries
// true on the press and false on the release.
TEST_F(ActionInputTest, GrabFollowsItsKeyAndInteractRaisesOnPressAndRelease) {
    std::vector<bool> interact;
    // The listener refers to the local list, which lives through every frame that this test runs.
    handler->OnInteract.Add([&](bool on) { interact.push_back(on); });
    Press({KeyCode::Q, KeyCode::E});
    EXPECT_TRUE(handler->GrabInput());
    Frame();
    EXPECT_TRUE(handler->GrabInput());
    Release({KeyCode::Q, KeyCode::E});
    EXPECT_FALSE(handler->GrabInput());
    EXPECT_EQ(interact, (std::vector<bool>{true, false}));  // the performed notification changes nothing
}

// Covers one input of each kind: a button flag, the movement value and an attack list entry.
TEST_F(ActionInputTest, ADisabledHandlerHearsNothing) {
    handler->SetEnabled(false);
    Press({KeyCode::Space, KeyCode::D, KeyCode::Mouse0});
    EXPECT_FALSE(handler->JumpInput());
    EXPECT_EQ(handler->RawMovementInput(), Vector2(0, 0));
    EXPECT_FALSE(handler->AttackInputs()[0]);
    // The keys go up while the handler is still disabled, so the Space press after enabling is a
    // new press and not one held over.
    Release({KeyCode::Space, KeyCode::D, KeyCode::Mouse0});
    handler->SetEnabled(true);
    Press({KeyCode::Space});
    EXPECT_TRUE(handler->JumpInput());
}

// The press is queued before the new handler has had a frame. Its start makes the attack lists, so
// it has to run before the input step of that same frame, or the press would have no entry to set.
TEST_F(ActionInputTest, AnAttackInTheHandlersFirstLiveFrameCounts) {
    auto* early = SceneNode::Create("Early")->AddComponent<ActionInputHandler>();
    driver.PressKey(KeyCode::J);
    Frame();  // the handler starts before the input step reads the key
    EXPECT_EQ(early->AttackInputs(), (std::vector<bool>{true, false}));
    // The older handler hears the same press, as both listen to one wrapper.
    EXPECT_TRUE(handler->AttackInputs()[0]);
}

// Disposing ends the asset but not the wrapper object, which the handlers still hold. The next
// call to Instance finds the asset gone and answers with a new, enabled wrapper, while the old
// handlers keep the old one.
TEST_F(ActionInputTest, HandlersShareOneWrapperUntilItsAssetIsGone) {
    auto* other = SceneNode::Create("Other")->AddComponent<ActionInputHandler>();
    EXPECT_EQ(other->input, handler->input);
    EXPECT_EQ(InputInstance::Instance(), handler->input);
    handler->input->Dispose();
    // The frame lets the disposal take effect before the asset is read.
    Frame();
    EXPECT_EQ(handler->input->asset(), nullptr);
    std::shared_ptr<PlayerInputExt> fresh = InputInstance::Instance();
    EXPECT_NE(fresh, handler->input);
    ASSERT_NE(fresh->asset(), nullptr);
    EXPECT_TRUE(fresh->GamePlay().enabled());
}

// Records the receiver calls as "Action:phase".
class Receiver : public IGamePlayActions {
public:
    // Holds the entries in order of arrival, so the tests can check the sequence across actions
    // too.
    std::vector<std::string> calls;
    void OnMovement(const CallbackContext& c) override { Record("Movement", c); }
    void OnDash(const CallbackContext& c) override { Record("Dash", c); }
    void OnGrab(const CallbackContext& c) override { Record("Grab", c); }
    void OnInteract(const CallbackContext& c) override { Record("Interact", c); }
    void OnJump(const CallbackContext& c) override { Record("Jump", c); }
    void OnPrimaryAttack(const CallbackContext& c) override { Record("PrimaryAttack", c); }
    void OnSecondaryAttack(const CallbackContext& c) override { Record("SecondaryAttack", c); }

private:
    // Joins the action and the phase name, so a jump that has just begun is stored as
    // "Jump:Started".
    void Record(const char* action, const CallbackContext& c) {
        calls.push_back(std::string(action) + ":" + EnumName(c.phase()));
    }
};

// One receiver is registered at a time: setting a second stops the calls to the first, whose list
// stays at three entries.
TEST_F(ActionInputTest, SetCallbacksMovesTheNotificationsToTheNewReceiver) {
    PlayerInputExt& input = *handler->input;
    Receiver first, second;
    input.GamePlay().SetCallbacks(&first);
    Press({KeyCode::Space});
    Release({KeyCode::Space});
    // A button press yields Started and Performed in the same frame; Canceled comes with the
    // release.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Jump:Started", "Jump:Performed", "Jump:Canceled"}));
    input.GamePlay().SetCallbacks(&second);
    EXPECT_EQ(input.m_GamePlayActionsCallbackInterface, &second);
    // K goes down before W, and the expected list follows that key order, although Movement comes
    // first in the map.
    Press({KeyCode::K, KeyCode::W});
    Release({KeyCode::K, KeyCode::W});
    EXPECT_EQ(first.calls.size(), 3u);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"SecondaryAttack:Started", "SecondaryAttack:Performed",
                                                      "Movement:Started", "Movement:Performed",
                                                      "SecondaryAttack:Canceled", "Movement:Canceled"}));
    // Null removes the receiver. It also leaves the wrapper with no pointer to the two local
    // receivers, which end before the fixture's engine does.
    input.GamePlay().SetCallbacks(nullptr);
    Press({KeyCode::E});
    EXPECT_EQ(second.calls.size(), 6u);
    EXPECT_EQ(input.m_GamePlayActionsCallbackInterface, nullptr);
}

// The constructor looks up the map and its actions, so an incomplete definition fails there and
// not at first use. The second row lacks three actions, and the error names Jump, the first of
// them in the wrapper's order.
TEST(PlayerInputExtTest, ADefinitionWithoutAnActionOrMapFailsWithTheLookupError) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "PlayerInput", "maps": [{"name": "Other", "actions": [{"name": "Jump"}]}]})",
         "No action map named \"GamePlay\" in the input actions \"PlayerInput\""},
        {R"({"name": "PlayerInput", "maps": [{"name": "GamePlay", "actions": [{"name": "Movement"}, {"name": "Dash"},
            {"name": "Grab"}, {"name": "Interact"}]}]})",
         "No action named \"Jump\" in the action map \"GamePlay\""},
    };
    for (const Case& c : cases) {
        Engine engine;
        try {
            PlayerInputExt input(c.json);
            // Reached only if the constructor did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// The definition names all seven actions, since the constructor would throw without them, but
// lists no control schemes. The failed lookup leaves the index at -1, so a later call searches
// again.
TEST(PlayerInputExtTest, AMissingSchemeThrowsAndIsNotCached) {
    Engine engine;
    PlayerInputExt input(
        R"({"name": "PlayerInput", "maps": [{"name": "GamePlay", "actions": [{"name": "Movement"},
        {"name": "Dash"}, {"name": "Grab"}, {"name": "Interact"}, {"name": "Jump"}, {"name": "PrimaryAttack"},
        {"name": "SecondaryAttack"}]}]})");
    try {
        input.KeyboradScheme();
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No control scheme named \"Keyborad\" in the input actions \"PlayerInput\"");
    }
    EXPECT_EQ(input.m_KeyboradSchemeIndex, -1);
}

// Movement bound to a gamepad stick shows the rounding of analogue values: halves go to the even neighbour.
TEST(ActionInputRounding, AxesRoundHalvesToEven) {
    Engine engine;
    InputDriver& driver = engine.Module<InputDriver>();
    // Replaces the keyboard composite with a stick, because keys cannot produce the fractions
    // needed here.
    auto input = std::make_shared<PlayerInputExt>(R"({"name": "PlayerInput", "maps": [{"name": "GamePlay",
        "actions": [{"name": "Movement", "type": "Value", "expectedControlType": "Vector2"}, {"name": "Dash"},
        {"name": "Grab"}, {"name": "Interact"}, {"name": "Jump"}, {"name": "PrimaryAttack"},
        {"name": "SecondaryAttack"}],
        "bindings": [{"path": "<Gamepad>/leftStick", "action": "Movement"}]}]})");
    input->Enable();
    // Installed before the handler is made, so the handler listens to this wrapper and not to a
    // newly made one.
    InputInstance::SetInstance(input);
    auto* handler = SceneNode::Create("Player")->AddComponent<ActionInputHandler>();
    struct Case {
        Vector2 stick;
        int32_t x, y;
    };
    // Rounding halves away from zero would turn the first row into 1 and -1. The second row lies
    // just past the half, and the third stays below it at 0.49.
    const Case cases[] = {
        {{0.5f, -0.5f}, 0, 0}, {{0.51f, -0.51f}, 1, -1}, {{0.3f, 0.49f}, 0, 0}, {{-0.9f, 0.6f}, -1, 1}};
    for (const Case& c : cases) {
        GamepadState state;
        state.leftStick = c.stick;
        driver.QueueGamepadState(state);
        engine.Frame(0.02f);
        EXPECT_EQ(handler->RawMovementInput(), c.stick);
        EXPECT_EQ(ActionInputHandler::XInput(), c.x) << c.stick.x;
        EXPECT_EQ(ActionInputHandler::YInput(), c.y) << c.stick.y;
    }
    // Takes the stick-only wrapper out of the shared slot while the engine still exists.
    InputInstance::SetInstance(nullptr);
}

}  // namespace
}  // namespace tumble
