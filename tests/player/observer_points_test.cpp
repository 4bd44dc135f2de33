/*
 * Checks the order in which class-level events reach an observer when an item is interacted with,
 * a switch toggled or a crate thrown. The fixture's two delegates append a line of text to one
 * shared list, and the tests add lines from per-object listeners, so comparing the whole list
 * checks count, order and content together. One test destroys the object from inside its own event
 * to show that the later steps are skipped. The throw test keeps a separate local list and
 * observer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_mgr.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/resources.h"
#include "platform/physics3d/sphere_collider.h"
#include "player/interactable.h"
#include "player/switch.h"
#include "player/throwable_item.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// The class-level events through which the whole game's interactions and toggles are observed.
class ObserverPoints : public testing::EngineFixture {
protected:
    ObserverPoints() : EngineFixture(testing::ContentSettings()) {
        // The delegates are default-initialised members, so they are already built when the
        // constructor body adds them.
        Interactable::OnAnyInteracted.Add(interacted);
        Switch::OnAnyToggled.Add(toggled);
    }
    // The events belong to the classes and outlast each fixture, while the delegates capture this;
    // left registered, they would call into a destroyed fixture in the next test.
    ~ObserverPoints() override {
        Interactable::OnAnyInteracted.Remove(interacted);
        Switch::OnAnyToggled.Remove(toggled);
    }

    template <typename T>
    T* Make(const char* name, const char* controller) {
        SceneNode* node = SceneNode::Create(name);
        // The animator has its controller before T joins the node, and a frame then runs before
        // the caller uses the component.
        node->AddComponent<Animator>()->SetController(Resources::Load<AnimatorController>(controller));
        T* made = node->AddComponent<T>();
        Frame();
        return made;
    }

    std::vector<std::string> heard;
    Delegate<void(const Interactable&)> interacted = [this](const Interactable& item) {
        heard.push_back("interacted " + std::string(item.Node().Name()));
    };
    Delegate<void(const Switch&)> toggled = [this](const Switch& lever) {
        heard.push_back("toggled " + std::string(lever.Node().Name()) + (lever.isOn ? " on" : " off"));
    };
};

TEST_F(ObserverPoints, EachInteractionAndEachAcceptedToggleIsHeardOnceWithItsNewState) {
    auto* chest = Make<Interactable>("Chest", "World/Anims/Interactable");
    chest->onInteract.AddListener([this] { heard.push_back("onInteract"); });
    chest->Interact();
    chest->Interact();  // a second press before the node is gone
    auto* lever = Make<Switch>("Lever", "World/Anims/Switch");
    lever->switchMode = SwitchMode::OneWay;
    lever->onSwitchOn.AddListener([this] { heard.push_back("onSwitchOn"); });
    lever->Toggle();
    Frames(40);
    lever->Toggle();  // one way: refused, not heard
    // The two kinds differ in order: a chest calls its own listener before the class-level event,
    // a switch raises the class-level event first.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"onInteract", "interacted Chest", "toggled Lever on", "onSwitchOn"}));
}

TEST_F(ObserverPoints, AnObserverThatDestroysTheObjectStopsTheRest) {
    auto* chest = Make<Interactable>("Chest", "World/Anims/Interactable");
    auto* lever = Make<Switch>("Lever", "World/Anims/Switch");
    const int32_t coins = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    Delegate<void(const Interactable&)> destroyItem = [](const Interactable& item) {
        DestroyImmediate(&item.Node());
    };
    Delegate<void(const Switch&)> destroyLever = [](const Switch& s) { DestroyImmediate(&s.Node()); };
    // Added after the fixture's delegates, so the list still records both names before the nodes
    // are destroyed.
    Interactable::OnAnyInteracted.Add(destroyItem);
    Switch::OnAnyToggled.Add(destroyLever);
    bool switchedOn = false;
    lever->onSwitchOn.AddListener([&] { switchedOn = true; });
    chest->Interact();
    lever->Toggle();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins) << "nothing paid for a destroyed chest";
    EXPECT_FALSE(switchedOn);
    EXPECT_EQ(heard, (std::vector<std::string>{"interacted Chest", "toggled Lever on"}));
    // These delegates are locals, so they must leave the class-level events before the test
    // returns.
    Interactable::OnAnyInteracted.Remove(destroyItem);
    Switch::OnAnyToggled.Remove(destroyLever);
    Frame();
}

// A crate thrown from (0, 1, 0) at a wall 4 ahead, over a floor.
TEST_F(ObserverPoints, AThrowsLaunchLandingAndDestructionAreHeardOnceEach) {
    SceneNode* node = SceneNode::Create("Crate");
    node->SetPosition({0, 1, 0});
    node->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* item = node->AddComponent<ThrowableItem>();
    testing::WorldBox("Wall", {0, 1, 4}, {6, 10, 0.5f});
    testing::WorldBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
    Frame();
    std::vector<std::string> heard;
    Delegate<void(const ThrowableItem&, ThrowableItem::Stage, std::string_view)> observer =
        [&](const ThrowableItem& thrown, ThrowableItem::Stage stage, std::string_view other) {
            // The stage is written as its number, and an empty other name leaves a trailing space,
            // as in "Crate 0 ".
            heard.push_back(std::string(thrown.Node().Name()) + " " +
                            std::to_string(static_cast<int>(stage)) + " " + std::string(other));
        };
    ThrowableItem::OnAnyThrowStage.Add(observer);
    // The loop below ends when this reference turns false on the node's destruction, which the raw
    // pointer could not show.
    const Ref<SceneNode> held(node);
    item->ThrowTo({0, 1, 0.3f});  // too near: refused, not heard
    // The target at z 8 lies behind the wall at z 4, so the throw lands on the wall.
    item->ThrowTo({0, 1, 8});
    FramesUntil([&] { return !held; }, 400);
    EXPECT_EQ(heard, (std::vector<std::string>{"Crate 0 ", "Crate 1 Wall", "Crate 2 "}));
    ThrowableItem::OnAnyThrowStage.Remove(observer);
}

}  // namespace
}  // namespace tumble
