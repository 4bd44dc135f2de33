/*
 * Drives input actions from simulated keys and gamepad states through whole frames and checks what
 * they report. The main path is the same throughout: queue a change on the driver, run Frame(),
 * then compare the lines the recorder collected or the values the action reads. Enabling comes
 * first, since a disabled action delivers nothing. The last test leaves the driver aside and feeds
 * malformed JSON to the asset loader, comparing the reported place and message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/core/errors.h"
#include "platform/engine/engine.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"
#include "platform/text/text_form.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"
#include "tests/platform/input/player_input_asset.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;
// An eighth is a power of two, so a float holds it exactly and adding it up frame after frame
// brings no rounding.
constexpr float kDt = 0.125f;

// Writes every notification of the actions it listens to as "Action Phase value".
struct Recorder {
    Lines lines;
    // One function serves all three events, because the phase in the context tells them apart. The
    // value type has to be chosen per action: reading a float from a Vector2 action throws, and so
    // does the reverse. The function keeps a pointer to this recorder, so the recorder must stay
    // in place for as long as the action can raise events.
    void Listen(InputAction& action) {
        auto record = [this](const CallbackContext& c) {
            std::string value = c.action().readsVector2() ? TextForm(c.ReadValue<Vector2>())
                                                          : FormatFixed(c.ReadValue<float>(), 2);
            lines.push_back(fmt::format("{} {} {}", c.action().name(), EnumName(c.phase()), value));
        };
        action.started.Add(record);
        action.performed.Add(record);
        action.canceled.Add(record);
    }
    // Hands over the lines and leaves the list empty, so each check sees only what arrived since
    // the previous Take.
    Lines Take() { return std::exchange(lines, {}); }
};

// Members are initialised in the order they are declared, after the engine fixture base, and each
// lookup uses the one before it: asset, then map, then actions. The true argument makes a missing
// name throw, so the references are never bound through a null pointer.
struct ActionInput : testing::EngineFixture {
    ActionInput() : EngineFixture({}, kDt) {}

    InputDriver& driver = Driver();
    InputActionAsset* asset = InputActionAsset::FromJson(testing::kPlayerInputJson, "PlayerInput.json");
    InputActionMap& gamePlay = *asset->FindActionMap("GamePlay", true);
    InputAction& movement = *gamePlay.FindAction("Movement", true);
    InputAction& jump = *gamePlay.FindAction("Jump", true);
    Recorder recorder;
};

TEST_F(ActionInput, TheAssetHoldsItsMapsActionsBindingsAndSchemesInFileOrder) {
    EXPECT_EQ(asset->Name(), "PlayerInput");
    ASSERT_EQ(asset->actionMaps().size(), 1u);
    Lines names;
    for (InputAction* a : gamePlay.actions())
        names.push_back(a->name());
    EXPECT_EQ(names,
              (Lines{"Movement", "Dash", "Grab", "Interact", "Jump", "PrimaryAttack", "SecondaryAttack"}));
    EXPECT_EQ(movement.type(), InputActionType::Value);
    EXPECT_TRUE(movement.readsVector2());
    // Movement, a Value action, looks at its controls as soon as it is enabled, while the Button
    // action Jump does not. The enable and disable test depends on this difference.
    EXPECT_TRUE(movement.initialStateCheck());
    EXPECT_EQ(jump.type(), InputActionType::Button);
    EXPECT_FALSE(jump.initialStateCheck());
    // The composite counts as a binding itself and its parts follow it: one entry at index 0, then
    // four parts from index 1.
    EXPECT_EQ(movement.bindings().size(), 5u);
    EXPECT_TRUE(movement.bindings()[0].isComposite);
    EXPECT_EQ(movement.bindings()[1].path, "<Keyboard>/w");
    EXPECT_EQ(asset->bindings().size(), 15u);
    EXPECT_EQ(asset->actions().size(), 7u);
    EXPECT_TRUE(asset->Contains(&jump));

    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    // The answer is a position in file order, or -1 when no scheme has the name.
    EXPECT_EQ(asset->FindControlSchemeIndex("Keyborad"), 0);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), -1);
    const InputControlScheme& pad = asset->controlSchemes()[1];
    EXPECT_EQ(pad.bindingGroup, "Gamepad");
    ASSERT_EQ(pad.deviceRequirements.size(), 1u);
    EXPECT_EQ(pad.deviceRequirements[0].controlPath, "<Gamepad>");
    EXPECT_FALSE(pad.deviceRequirements[0].isOptional);
}

// Loads the same text twice, with no id written anywhere in it, to show that the ids made up for
// it neither collide within one asset nor change between loads.
TEST_F(ActionInput, ElementsWithoutAnIdGetStableDistinctGuids) {
    const char* json = R"({"name": "Bare", "maps": [{"name": "M", "actions": [{"name": "A"}, {"name": "B"}],
        "bindings": [{"path": "<Keyboard>/x", "action": "A"}, {"path": "<Keyboard>/y", "action": "B"}]}]})";
    InputActionAsset* first = InputActionAsset::FromJson(json, "bare");
    InputActionAsset* second = InputActionAsset::FromJson(json, "bare");
    std::set<std::string> ids{first->actionMaps()[0]->id()};
    for (InputAction* a : first->actions()) {
        ids.insert(a->id());
        for (const InputBinding& b : a->bindings())
            ids.insert(b.id);
    }
    // One map, two actions and two bindings make five. The set drops duplicates, so a shared id
    // would lower the count.
    EXPECT_EQ(ids.size(), 5u);
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters.
    for (const std::string& id : ids)
        EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(first->actions()[1]->id(), second->actions()[1]->id());
    EXPECT_EQ(first->FindAction(first->actions()[1]->id()), first->actions()[1]);
    // The lookup takes the id in braces as well as bare.
    EXPECT_EQ(first->FindAction("{" + first->actions()[1]->id() + "}"), first->actions()[1]);
}

TEST_F(ActionInput, TheWasdCompositeIsNormalised) {
    struct Case {
        std::vector<KeyCode> held;
        Vector2 expected;
    };
    // One over the square root of two. Two held directions give (1, 1), whose length is about
    // 1.414, and dividing by that gives this value on both axes.
    const float d = 0.70710677f;
    // Opposite keys cancel before the length is taken: W, A and D sum to (0, 1), which is already
    // of length one, so the result is not shortened. A sum of zero stays zero.
    const Case cases[] = {
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::W, KeyCode::D}, {d, d}},
        {{KeyCode::S, KeyCode::A}, {-d, -d}},
        {{KeyCode::W, KeyCode::A, KeyCode::D}, {0, 1}},
        {{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::UpArrow}, {0, 0}},  // not bound
    };
    asset->Enable();
    for (const Case& c : cases) {
        for (KeyCode k : c.held)
            driver.PressKey(k);
        Frame();
        SCOPED_TRACE(::testing::Message() << c.held.size() << " keys, first " << EnumName(c.held[0]));
        Vector2 v = movement.ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
        for (KeyCode k : c.held)
            driver.ReleaseKey(k);
        // This frame takes in the releases, so the next case starts with no key held, and it shows
        // that the value falls back to zero.
        Frame();
        EXPECT_EQ(movement.ReadValue<Vector2>(), Vector2(0, 0));
    }
}

TEST_F(ActionInput, AValueActionStartsPerformsOnEachChangeAndCancelsAtZero) {
    recorder.Listen(movement);
    asset->Enable();
    driver.PressKey(KeyCode::W);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement Started (0.00, 1.00)", "Movement Performed (0.00, 1.00)"}));
    EXPECT_EQ(movement.phase(), InputActionPhase::Performed);
    driver.PressKey(KeyCode::D);
    Frame();
    // No second Started, because the action is already in progress and a new non-zero value only
    // performs. The diagonal 0.7071 prints as 0.71.
    EXPECT_EQ(recorder.Take(), (Lines{"Movement Performed (0.71, 0.71)"}));
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});  // nothing changed
    // Two releases in one frame are taken one after the other. With W up only D is left, which
    // performs with (1, 0); with D up the value is zero, which cancels.
    driver.ReleaseKey(KeyCode::W);
    driver.ReleaseKey(KeyCode::D);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement Performed (1.00, 0.00)", "Movement Canceled (0.00, 0.00)"}));
    EXPECT_EQ(movement.phase(), InputActionPhase::Waiting);
}

TEST_F(ActionInput, AButtonActionStartsOnPressAndCancelsOnReleaseFromAnyOfItsBindings) {
    recorder.Listen(jump);
    asset->Enable();
    driver.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Started 1.00", "Jump Performed 1.00"}));
    // The press is reported only in the frame where it happened. One frame later IsPressed still
    // holds but WasPressedThisFrame does not.
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_TRUE(jump.triggered());
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_FALSE(jump.WasPressedThisFrame());
    driver.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Canceled 0.00"}));
    EXPECT_TRUE(jump.WasReleasedThisFrame());

    // A gamepad is fed whole states, not single changes, so the default state queued next is what
    // releases the button.
    driver.QueueGamepadState(GamepadState{}.WithButton(GamepadButton::South));
    Frame();
    driver.QueueGamepadState(GamepadState{});
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Started 1.00", "Jump Performed 1.00", "Jump Canceled 0.00"}));

    // A tap inside one frame still delivers the whole sequence, in that frame.
    driver.PressKey(KeyCode::Space);
    driver.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Started 1.00", "Jump Performed 1.00", "Jump Canceled 0.00"}));
    EXPECT_TRUE(jump.ReadValue<bool>() == false);
}

TEST_F(ActionInput, NotificationsArriveBeforeTheFramesHooks) {
    asset->Enable();
    Lines order;
    // Both the handler and the probe append to the same list, so their order within a frame can be
    // compared. Frame 1 has no input and leaves only the probe's line; in frame 2 the started line
    // must come ahead of it.
    jump.started.Add(
        [&](const CallbackContext&) { order.push_back(fmt::format("started@{}", Time::frameCount())); });
    auto* probe = SceneNode::Create("reader")->AddComponent<testing::Probe>();
    probe->onFrame = [&](testing::Probe&) { order.push_back(fmt::format("frame@{}", Time::frameCount())); };
    Frame();
    driver.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(order, (Lines{"frame@1", "started@2", "frame@2"}));
}

TEST_F(ActionInput, MapsEnableAndDisableAndDisablingCancelsWhatIsInProgress) {
    recorder.Listen(movement);
    recorder.Listen(jump);
    EXPECT_FALSE(gamePlay.enabled());
    EXPECT_EQ(movement.phase(), InputActionPhase::Disabled);
    // Both keys go down while the map is disabled and stay down, so enabling it later meets
    // controls that are already held.
    driver.PressKey(KeyCode::W);
    driver.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});  // nothing is delivered while disabled

    // Movement checks its controls at once; Jump waits for the next change of its controls.
    gamePlay.Enable();
    EXPECT_TRUE(gamePlay.enabled());
    // The asset counts as enabled although only its map was switched on.
    EXPECT_TRUE(asset->enabled());
    Frame();
    // Space is held too, yet Jump adds no line here: its press came before it was enabled and it
    // makes no initial check.
    EXPECT_EQ(recorder.Take(), (Lines{"Movement Started (0.00, 1.00)", "Movement Performed (0.00, 1.00)"}));

    // The cancel is delivered inside this call, with no frame in between, and the value is already
    // zero when the handler reads it.
    gamePlay.Disable();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement Canceled (0.00, 0.00)"}));
    EXPECT_FALSE(gamePlay.enabled());
    EXPECT_EQ(movement.ReadValue<Vector2>(), Vector2(0, 0));
    driver.ReleaseKey(KeyCode::W);
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});
}

TEST_F(ActionInput, MissingMapsAndActionsThrowWhenAskedToAndReadNullOtherwise) {
    // Without the second argument a miss is a null result, which the caller has to test before
    // using it.
    EXPECT_EQ(gamePlay.FindAction("Fly"), nullptr);
    EXPECT_EQ(asset->FindAction("GamePlay/Fly"), nullptr);
    EXPECT_EQ(asset->FindActionMap("Menu"), nullptr);
    // A slash separates the map name from the action name. The bare action name and the action's
    // id find the same object.
    EXPECT_EQ(asset->FindAction("gameplay/jump"), &jump);  // names compare without case
    EXPECT_EQ(asset->FindAction("Jump"), &jump);
    EXPECT_EQ(asset->FindAction("5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c05"), &jump);

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { gamePlay.FindAction("Fly", true); }, "No action named \"Fly\" in the action map \"GamePlay\""},
        {[&] { asset->FindAction("Fly", true); },
         "No action named \"Fly\" in the input actions \"PlayerInput\""},
        {[&] { asset->FindActionMap("Menu", true); },
         "No action map named \"Menu\" in the input actions \"PlayerInput\""},
    };
    for (const Case& c : cases) {
        // Written out instead of EXPECT_THROW so that the message can be compared. A call that
        // returns normally reaches ADD_FAILURE; an exception of another type leaves the loop and
        // fails the test.
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// An action gives one value type, and asking for the other throws in both directions without
// converting.
TEST_F(ActionInput, ReadingTheWrongValueTypeThrows) {
    try {
        jump.ReadValue<Vector2>();
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot read a Vector2 from the action \"GamePlay/Jump\", which gives a float");
    }
    EXPECT_THROW(movement.ReadValue<float>(), InvalidOperationError);
}

TEST_F(ActionInput, ABindingMaskOrADeviceListKeepsOtherBindingsOut) {
    recorder.Listen(jump);
    recorder.Listen(movement);
    asset->Enable();
    // Set after Enable, the mask still applies to the key presses that follow.
    asset->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    driver.PressKey(KeyCode::Space);
    driver.PressKey(KeyCode::W);  // composite parts are masked by their own groups
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});
    // W must be up before the mask is lifted, or Movement could start from the held key and add
    // lines to the check further down. Space is left held on purpose.
    driver.ReleaseKey(KeyCode::W);
    driver.QueueGamepadState(GamepadState{}.WithButton(GamepadButton::South));
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Started 1.00", "Jump Performed 1.00"}));

    // Taking the gamepad out of the devices cancels the jump it drives at the next input step.
    asset->SetBindingMask(std::nullopt);
    // With the mask gone and only the keyboard listed, Jump passes from the gamepad button to the
    // held space key. Its value is 1.00 on both sides of the change, so that frame brings neither
    // a cancel nor a new start.
    asset->SetDevices(std::vector<const InputDevice*>{Keyboard::current()});
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});  // the held space key now drives it
    driver.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Canceled 0.00"}));
    ASSERT_TRUE(asset->devices().has_value());
    EXPECT_EQ(asset->devices()->size(), 1u);
}

TEST_F(ActionInput, FindBindingGivesTheFirstMatchAndItsAction) {
    InputBinding mask;
    mask.path = "<Gamepad>/buttonSouth";
    InputAction* action = nullptr;
    // The index counts within the found action's own bindings, not across the asset. That is why
    // this search and the group search at the end can both give 1 while naming different actions.
    EXPECT_EQ(asset->FindBinding(mask, action), 1);
    EXPECT_EQ(action, &jump);
    // Starts out non-null to show that a failed search clears the output and does not leave the
    // old action in it.
    InputAction* none = &jump;
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Touch"), none), -1);
    EXPECT_EQ(none, nullptr);
    // The composite entry at index 0 does not match the group, so the search goes on to the part
    // after it.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Keyborad"), action),
              1);  // the composite's first part
    EXPECT_EQ(action, &movement);
}

TEST_F(ActionInput, ADisposedAssetIsFreedAtTheEndOfTheFrameAndDeliversNothing) {
    recorder.Listen(jump);
    asset->Enable();
    // Watches the asset without keeping it alive: it still reads true after Dispose and turns
    // false once the frame has ended.
    Ref<InputActionAsset> ref(asset);
    driver.PressKey(KeyCode::Space);
    Frame();
    // Throws away the start of the jump, so the next check holds only what Dispose itself
    // delivers.
    recorder.Take();
    asset->Dispose();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Canceled 0.00"}));
    EXPECT_TRUE(ref);
    Frame();
    // From here on asset, gamePlay, movement and jump refer to freed objects, so the rest of the
    // test touches only the driver and the recorder.
    EXPECT_FALSE(ref);
    driver.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), Lines{});
}

TEST_F(ActionInput, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    asset->Enable();
    // Added ahead of the recorder's handler, and the order matters: the exception ends this raise
    // before the recorder is reached, which is why no Started line is expected.
    jump.started.Add([](const CallbackContext&) { throw std::runtime_error("boom"); });
    recorder.Listen(jump);
    driver.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"A Started handler of the input action \"GamePlay/Jump\" failed: boom"}));
    EXPECT_EQ(recorder.Take(),
              (Lines{"Jump Performed 1.00"}));  // the failing raise ended; performed still ran
}

TEST_F(ActionInput, AHandlerThatDisablesItsActionEndsTheSequence) {
    asset->Enable();
    // The recorder listens first, so it notes Started before the next handler disables the action.
    // Disable then cancels from within the raise, and Performed is not delivered after it.
    recorder.Listen(jump);
    jump.started.Add([&](const CallbackContext&) { jump.Disable(); });
    driver.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(recorder.Take(), (Lines{"Jump Started 1.00", "Jump Canceled 0.00"}));
    EXPECT_EQ(jump.phase(), InputActionPhase::Disabled);
}

TEST(InputActionParse, BadAssetsNameTheSourceAndThePlace) {
    // A plain TEST has no fixture to bring an engine, so this one makes its own and keeps it for
    // the whole table.
    Engine engine;
    // The location is a slash-separated path into the JSON with indexes from zero:
    // /maps/0/actions/1/name is the name of the second action in the first map.
    struct Case {
        const char* json;
        const char* location;
        const char* message;
    };
    // Most rows break one rule in an otherwise small asset. Where two entries clash, the later one
    // is blamed, and "A" against "a" counts as a clash because names compare without case. The
    // number in f4294967301 is 2^32 + 5, so a parser that let it wrap to 32 bits would take the
    // key for f5. The value -1e999 is well-formed JSON but too large for a double, so the JSON
    // library raises a range error, which must also come out as a ContentError.
    const Case cases[] = {
        {R"([])", "", "expected an input actions object, found an array"},
        {R"({"name": "X"})", "", "input actions needs \"maps\""},
        {R"({"maps": [], "extra": 1})", "/extra", "input actions has no member \"extra\""},
        {R"({"maps": [{"actions": []}]})", "/maps/0", "an action map needs \"name\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})",
         "/maps/0/actions/0/type", "unknown action type \"Toggle\" (Value, Button or PassThrough)"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}, {"name": "a"}]}]})", "/maps/0/actions/1/name",
         "a second action named \"a\" in the map \"M\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "interactions": "hold"}]}]})",
         "/maps/0/actions/0/interactions", "interactions are not supported; leave it empty"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "<Keyboard>/w"}]}]})",
         "/maps/0/bindings/0", "a binding needs \"action\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "<Keyboard>/w", "action": "B"}]}]})",
         "/maps/0/bindings/0/action", "no action named \"B\" in the map \"M\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "<Keyboard>/ww", "action": "A"}]}]})",
         "/maps/0/bindings/0/path", "unknown control \"ww\" in the control path \"<Keyboard>/ww\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "<Keyboard>/f4294967301", "action": "A"}]}]})",
         "/maps/0/bindings/0/path",
         "unknown control \"f4294967301\" in the control path \"<Keyboard>/f4294967301\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "<Joystick>/trigger", "action": "A"}]}]})",
         "/maps/0/bindings/0/path", "unknown device <Joystick> in the control path \"<Joystick>/trigger\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "expectedControlType": "Vector2"}],
             "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "A",
                          "isPartOfComposite": true}]}]})",
         "/maps/0/bindings/0", "a part of a composite must follow its composite"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "2DVector", "action": "A", "isComposite": true},
                          {"name": "forward", "path": "<Keyboard>/w", "action": "A",
                           "isPartOfComposite": true}]}]})",
         "/maps/0/bindings/1/name",
         "unknown part \"forward\" of a 2DVector composite (up, down, left or right)"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "1DAxis", "action": "A", "isComposite": true}]}]})",
         "/maps/0/bindings/0/path", "unknown composite \"1DAxis\" (the composite is \"2DVector\")"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "expectedControlType": "Button"}],
             "bindings": [{"path": "<Mouse>/position", "action": "A"}]}]})",
         "/maps/0/bindings/0/path",
         "the action \"A\" reads a float but \"<Mouse>/position\" gives a Vector2"},
        {R"({"maps": [{"name": "M", "id": "x1", "actions": [{"name": "A", "id": "x1"}]}]})",
         "/maps/0/actions/0/id", "the id \"x1\" is used twice"},
        {R"({"maps": [], "controlSchemes": [{"name": "Pad", "devices": [{"devicePath": "<Wheel>"}]}]})",
         "/controlSchemes/0/devices/0/devicePath", "unknown device \"<Wheel>\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "initialStateCheck": "yes"}]}]})",
         "/maps/0/actions/0/initialStateCheck", "expected true or false, found a string"},
        {R"({"maps": [{"name": "M", "actions": [{"name": -1e999}]}]})", "/maps/0/actions/0/name",
         "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing '-1e999')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The source name passed here is only a label for errors, and the check on File()
            // expects it back unchanged.
            InputActionAsset::FromJson(c.json, "Input/Broken.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Input/Broken.json");
            EXPECT_EQ(e.Location(), c.location);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Text that breaks off midway. Only the start of the message is compared, since what follows
    // comes from the parser; rfind with position 0 can match nowhere but at the beginning.
    try {
        InputActionAsset::FromJson("{\"maps\": [", "Input/Cut.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "Input/Cut.json");
        EXPECT_EQ(e.Message().rfind("is not valid JSON", 0), 0u) << e.Message();
    }
}

}  // namespace
}  // namespace tumble
