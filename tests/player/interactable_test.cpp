/*
 * Checks an interactable from its first frame to its removal, then the switch's rules for refusing
 * a toggle. `Make` builds a node, sets the component's fields and steps one frame so that the
 * component has started; a test then calls its methods directly, without input or a camera.
 * Interacting takes effect within the call, while the node and the highlight's material copy are
 * gone after a following frame, so they are watched by `Ref`s that turn false. The switch tests
 * record raised events in `events` and count animation time in frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_mgr.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "player/interactable.h"
#include "player/switch.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

class InteractableTest : public testing::EngineFixture {
protected:
    InteractableTest() : EngineFixture(testing::ContentSettings()) {}

    // A started T on a node with a mesh renderer drawing `original`, its highlight `glow`, and the
    // controller.
    template <typename T>
    T* Make(const char* controller) {
        SceneNode* node = SceneNode::Create("Thing");
        node->SetPosition({3, 1, 4});
        renderer = node->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(original);
        auto* animator = node->AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>(controller));
        T* made = node->AddComponent<T>();
        // Set before the first frame, so the component starts with them in place.
        made->highlightMaterial = glow;
        made->glowIntensity = 2.5f;
        Frame();
        return made;
    }

    Material* original = Material::Create("Standard");
    Material* glow = Material::Create("Glow");
    MeshRenderer* renderer = nullptr;
};

TEST_F(InteractableTest, BeforeItsFirstFrameItTakesItsRendererMaterialAndAnimator) {
    auto* item = Make<Interactable>("World/Anims/Interactable");
    EXPECT_EQ(item->meshRenderer.get(), renderer);
    EXPECT_EQ(item->originalMaterial.get(), original);
    EXPECT_EQ(item->anim.get(), item->GetComponent<Animator>());

    // With neither renderer nor animator: the animator is supplied, the renderer stays null and
    // turns `Highlight` into a no-op.
    SceneNode* bare = SceneNode::Create("Bare");
    auto* plain = bare->AddComponent<Interactable>();
    Frame();
    ASSERT_NE(plain->anim.get(), nullptr) << "an animator is added when there is none";
    EXPECT_EQ(plain->anim.get(), bare->GetComponent<Animator>());
    EXPECT_EQ(plain->meshRenderer.get(), nullptr);
    plain->Highlight(true);  // no renderer: nothing
    EXPECT_FALSE(plain->isHighlighted);
}

// The glow strength goes into a copy because the template can be shared; 2.5 written to the
// template itself would show on everything that uses it. The copy belongs to the item, which has
// to free it on both ways out: taking the highlight off, and being destroyed while highlighted.
TEST_F(InteractableTest, TheHighlightIsACopyWithTheGlowAndTakingItOffFreesTheCopy) {
    auto* item = Make<Interactable>("World/Anims/Interactable");
    item->Highlight(true);
    EXPECT_TRUE(item->isHighlighted);
    const Ref<Material> copy(renderer->SharedMaterial());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), glow);
    EXPECT_EQ(copy->shader, "Glow");
    EXPECT_EQ(copy->GetFloat("_GlowIntensity"), 2.5f);
    EXPECT_FALSE(glow->HasFloat("_GlowIntensity")) << "the template stays as it was";

    item->Highlight(true);  // already on: no second copy
    EXPECT_EQ(renderer->SharedMaterial(), copy.get());

    item->Highlight(false);
    EXPECT_FALSE(item->isHighlighted);
    EXPECT_EQ(renderer->SharedMaterial(), original);
    Frame();
    EXPECT_FALSE(copy) << "an un-highlight frees its copy";

    item->Highlight(true);
    const Ref<Material> second(renderer->SharedMaterial());
    Destroy(&item->Node());
    Frame();
    EXPECT_FALSE(second) << "destruction frees the copy on the renderer";
}

TEST_F(InteractableTest, WithoutAHighlightMaterialNothingChanges) {
    auto* item = Make<Interactable>("World/Anims/Interactable");
    item->highlightMaterial = {};
    item->Highlight(true);
    EXPECT_FALSE(item->isHighlighted);
    EXPECT_EQ(renderer->SharedMaterial(), original);
}

TEST_F(InteractableTest, InteractingPaysOnceRaisesItsEventPlaysItsStateAndSoundAndRemovesTheNode) {
    auto* item = Make<Interactable>("World/Anims/Interactable");
    const int32_t coins = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    std::vector<Vector3> effects;
    // The event is static and the listener captures the local `effects` by reference, so it is
    // cleared at the end of the test.
    CurrencyMgr::OnCoinCollectEffect.Add([&](Vector3 from, int32_t amount, Delegate<void(int32_t)>, int32_t) {
        effects.push_back(from);
        EXPECT_EQ(amount, 100);
    });
    int raised = 0;
    item->onInteract.AddListener([&] { ++raised; });
    const Ref<SceneNode> node(&item->Node());
    const Ref<Animator> animator(item->anim.get());

    item->Interact();
    // The node is still alive until the next frame, so the second call reaches the same object and
    // has to be refused by the item itself.
    item->Interact();  // a second press in the same frame
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins + 100);
    EXPECT_EQ(effects, (std::vector<Vector3>{{3, 1, 4}}));
    EXPECT_EQ(log.Count("Interact"), 1u);
    // Read before the next frame, which destroys the node and the animator with it.
    EXPECT_TRUE(animator->IsCurrentState("Interact"));
    EXPECT_EQ(testing::EffectClips(), (std::vector<AudioClip*>{testing::Clip("Interact")}));
    Frame();
    EXPECT_FALSE(node);
    CurrencyMgr::OnCoinCollectEffect.Clear();
}

// The event is raised before the coins are paid, so a listener that destroys the node leaves the
// balance unchanged. After `Interact` returns, `item` dangles and is not touched.
TEST_F(InteractableTest, AnEventListenerThatDestroysTheInteractableAtOnceStopsTheRest) {
    auto* item = Make<Interactable>("World/Anims/Interactable");
    const int32_t coins = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    item->onInteract.AddListener([item] { DestroyImmediate(&item->Node()); });
    item->Interact();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins);
    Frame();
}

class SwitchTest : public InteractableTest {
protected:
    Switch* MakeSwitch(SwitchMode mode, bool on = false) {
        SceneNode* node = SceneNode::Create("Lever");
        auto* animator = node->AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("World/Anims/Switch"));
        auto* made = node->AddComponent<Switch>();
        made->switchMode = mode;
        made->isOn = on;
        // Listeners are added before the first frame, so the event of a switch that starts on is
        // recorded too. An accepted toggle leaves two entries, such as "on" then "=on".
        made->onSwitchOn.AddListener([this] { events.push_back("on"); });
        made->onSwitchOff.AddListener([this] { events.push_back("off"); });
        made->onSwitchStateChanged.AddListener(
            [this](bool value) { events.push_back(value ? "=on" : "=off"); });
        Frame();
        return made;
    }
    std::vector<std::string> events;
};

TEST_F(SwitchTest, AOneWaySwitchTogglesOnceUntilReset) {
    Switch* lever = MakeSwitch(SwitchMode::OneWay);
    lever->Toggle();
    EXPECT_TRUE(lever->isOn);
    EXPECT_TRUE(lever->hasTriggered);
    EXPECT_TRUE(lever->anim->IsCurrentState("SwitchOn"));
    // 40 frames are 0.8 s, past the 0.5 s animation, so the next refusal comes from the one-way
    // rule and not from the animation guard.
    Frames(40);  // the animation is over
    EXPECT_FALSE(lever->isAnimating);
    lever->Toggle();
    EXPECT_TRUE(lever->isOn) << "one way: refused";
    EXPECT_EQ(events, (std::vector<std::string>{"on", "=on"}));

    lever->ResetSwitch();
    EXPECT_FALSE(lever->isOn);
    EXPECT_FALSE(lever->hasTriggered);
    EXPECT_TRUE(lever->anim->IsCurrentState("SwitchOff"));
    EXPECT_EQ(events.size(), 2u) << "a reset raises nothing";
    // The reset plays SwitchOff, which has to run out before the next toggle.
    Frames(40);
    lever->Toggle();
    EXPECT_TRUE(lever->isOn);
}

TEST_F(SwitchTest, ATwoWaySwitchRefusesWhileItsAnimationIsTheCurrentState) {
    Switch* lever = MakeSwitch(SwitchMode::TwoWay);
    lever->Toggle();
    Frames(10);  // 0.2 s of the 0.5 s animation
    lever->Toggle();
    EXPECT_TRUE(lever->isOn) << "refused while SwitchOn plays";
    FramesUntil([&] { return !lever->isAnimating; }, 30);
    EXPECT_FALSE(lever->anim->IsCurrentState("SwitchOn"));
    lever->Toggle();
    EXPECT_FALSE(lever->isOn);
    EXPECT_TRUE(lever->anim->IsCurrentState("SwitchOff"));
    EXPECT_EQ(events, (std::vector<std::string>{"on", "=on", "off", "=off"}));
}

// Frames last 0.02 s: after 140 the guard has 0.2 s to go, and 15 more bring it to 3.1 s, past its
// limit, so it lets go although the animator has not moved on.
TEST_F(SwitchTest, TheAnimationGuardLastsAtMostThreeSecondsOfFrameTime) {
    Switch* lever = MakeSwitch(SwitchMode::TwoWay);
    lever->Toggle();
    lever->anim->SetEnabled(false);  // a paused animator stays in SwitchOn
    Frames(140);                     // 2.8 s
    EXPECT_TRUE(lever->isAnimating);
    Frames(15);
    EXPECT_FALSE(lever->isAnimating);
    lever->Toggle();
    EXPECT_FALSE(lever->isOn);
}

TEST_F(SwitchTest, ASwitchPlacedOnStartsOnAndADeactivatedOneIsFreeAgain) {
    Switch* lever = MakeSwitch(SwitchMode::TwoWay, true);
    // Starting on raises `onSwitchOn` alone: no "=on" follows, and it does not count as having
    // triggered.
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(lever->anim->IsCurrentState("SwitchOn"));
    EXPECT_FALSE(lever->hasTriggered);
    Frames(40);
    lever->Toggle();
    EXPECT_TRUE(lever->isAnimating);
    // No frame is stepped here: going inactive and back clears the guard by itself.
    lever->Node().SetActive(false);
    lever->Node().SetActive(true);
    EXPECT_FALSE(lever->isAnimating);
}

TEST_F(SwitchTest, AListenerThatDestroysTheSwitchEndsTheToggle) {
    Switch* lever = MakeSwitch(SwitchMode::TwoWay);
    // Runs after the recording listener, which was added first, so "on" is kept; the missing "=on"
    // shows that the toggle stopped there.
    lever->onSwitchOn.AddListener([lever] { DestroyImmediate(&lever->Node()); });
    lever->Toggle();
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    Frame();
}

}  // namespace
}  // namespace tumble
