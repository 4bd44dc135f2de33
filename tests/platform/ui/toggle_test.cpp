/*
 * Puts a toggle through taps, direct setters and a scene loaded from content, and checks that its
 * state, its graphic and its change event agree. The fixture builds a canvas with one toggle and a
 * check image and records the raised values in changes; a tap is a press and a release delivered
 * by one frame. The last test builds the same arrangement from a content tree, where ToggleProbe
 * takes the place of the listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_test_support.h"

namespace tumble {

// Receives the wired value of a toggle from content.
class ToggleProbe : public Component {
public:
    // One line per call, so a test sees how often the method ran as well as the value.
    std::vector<std::string> calls;
    void SetMute(bool muted) { calls.push_back(muted ? "SetMute true" : "SetMute false"); }
};

// The scene in the last test names the type and its method by these strings, so they must match
// the ones written there.
TUMBLE_REGISTER(ToggleProbe) {
    t.Base<Component>().Method("SetMute", &ToggleProbe::SetMute);
}

namespace {

using testing::UITest;

// Members are initialised in the order they are declared, and each pointer comes from an earlier
// one: canvas, node, then toggle and check. Moving one ahead of its source would use a pointer
// that is not set yet.
class Toggles : public UITest {
protected:
    Canvas* canvas = MakeCanvas("Canvas");
    SceneNode* node = MakeTarget("Mute", canvas->Node(), {640, 360}, {200, 80});
    Toggle* toggle = node->AddComponent<Toggle>();
    Image* check = SceneNode::Create("Check", node)->AddComponent<Image>();
    std::vector<bool> changes;

    Toggles() {
        toggle->graphic = check;
        // Setters that do not notify leave no entry, so changes counts raised events and not
        // changes of state.
        toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }
    void Tap() {
        // (640, 360) is the centre of the node made above.
        Press(0, {640, 360});
        Release(0, {640, 360});
        Frame();
    }
};

TEST_F(Toggles, AClickFlipsItAndTheGraphicIsShownExactlyWhileOn) {
    // Sets a known start without an entry in changes.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    Tap();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    Tap();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    toggle->SetIsOn(false);  // unchanged: no event
    // The silent setter still updates the graphic. It turns the toggle on again, so the call after
    // it is a real change and adds the third entry.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
}

// Three blocks are applied and undone on one toggle. The tap after the undo shows that the click
// does land when nothing stops it.
TEST_F(Toggles, AClickIsSwallowedWhileItCannotBeUsed) {
    AlphaGroup* group = canvas->Node().AddComponent<AlphaGroup>();
    struct Blocked {
        const char* what;
        std::function<void()> block, unblock;
    };
    const Blocked blocked[] = {
        {"not interactable", [&] { toggle->interactable = false; }, [&] { toggle->interactable = true; }},
        {"a group above not interactable", [&] { group->interactable = false; },
         [&] { group->interactable = true; }},
        {"toggle disabled", [&] { toggle->SetEnabled(false); }, [&] { toggle->SetEnabled(true); }},
    };
    for (const Blocked& b : blocked) {
        SCOPED_TRACE(b.what);
        // The case before leaves the toggle on with one entry, so both are put back before the
        // block is applied.
        toggle->SetIsOnWithoutNotify(false);
        changes.clear();
        b.block();
        Tap();
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_TRUE(changes.empty());
        b.unblock();
        Tap();
        EXPECT_TRUE(toggle->IsOn());
        EXPECT_EQ(changes, (std::vector<bool>{true}));
    }
}

// The toggle is destroyed while its own event is being raised. The raise must go on to the
// listener added afterwards, and the change counts once.
TEST_F(Toggles, AListenerMayDestroyTheToggleDuringItsRaise) {
    bool laterListenerRan = false;
    toggle->onValueChanged.AddListener([this](bool) { DestroyImmediate(node); });
    toggle->onValueChanged.AddListener([&](bool) { laterListenerRan = true; });
    // A Ref turns false once its object is destroyed, so it can be asked after the raw pointers
    // toggle and node have gone stale.
    Ref<Toggle> held(toggle);
    Tap();
    EXPECT_FALSE(held);
    EXPECT_TRUE(laterListenerRan);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    // Tap uses coordinates only and so may run without the node.
    Tap();  // nothing is left to hit
}

// The toggle's value is passed on to the wired method, which the content names without giving an
// argument. Ids with # link components inside the scene: the graphic to the check image and the
// event to the probe on the root.
TEST_F(Toggles, ContentWiresTheValueAndTheGraphicFollowsTheStateAtLoad) {
    auto scene = [](bool isOn) {
        return Json{
            {"nodes",
             {{{"name", "Menu"},
               {"components", {{{"type", "Canvas"}}, {{"type", "ToggleProbe"}, {"id", "probe"}}}},
               {"children",
                {{{"name", "Mute"},
                  {"components",
                   {{{"type", "UIRect"}, {"sizeDelta", {200, 80}}},
                    {{"type", "Image"}},
                    {{"type", "Toggle"},
                     {"isOn", isOn},
                     {"graphic", "#check"},
                     {"onValueChanged", {{{"target", "#probe"}, {"method", "SetMute"}}}}}}},
                  {"children",
                   {{{"name", "Check"}, {"components", {{{"type", "Image"}, {"id", "check"}}}}}}}}}}}}}};
    };
    for (bool isOn : {false, true}) {
        SCOPED_TRACE(isOn);
        NewEngine();
        // Registered before the load, which asks for the same name.
        engine->Resources().RegisterSource("Scenes/Menu", scene(isOn));
        engine->LoadScene("Scenes/Menu");
        SceneNode* menu = engine->ActiveScene().Root(0);
        auto* loaded = menu->Find("Mute")->GetComponent<Toggle>();
        auto* shown = menu->Find("Mute/Check")->GetComponent<Image>();
        ASSERT_NE(loaded, nullptr);
        // State and graphic are checked before a frame has run, so they come from loading alone.
        EXPECT_EQ(loaded->IsOn(), isOn);
        EXPECT_EQ(shown->Enabled(), isOn);
        Press(0, {640, 360});
        Release(0, {640, 360});
        Frame();
        EXPECT_EQ(loaded->IsOn(), !isOn);
        EXPECT_EQ(shown->Enabled(), !isOn);
        // Exactly one entry: loading with isOn true does not call the method, and the tap reports
        // the new value, so a toggle loaded on gives "SetMute false".
        EXPECT_EQ(menu->GetComponent<ToggleProbe>()->calls,
                  (std::vector<std::string>{isOn ? "SetMute false" : "SetMute true"}));
    }
}

}  // namespace
}  // namespace tumble
