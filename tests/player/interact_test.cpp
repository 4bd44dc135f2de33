/*
 * Drives the interaction check through whole engine frames and reads the result from three places:
 * the focus in `currentInteractable`, the coin's highlight and the in-game window's prompt. The
 * constructor runs one frame, so a test starts with the coin already in focus. Tests then move the
 * camera, the coin or a wall, or press the key or button, and step frames again. Looking away
 * drops focus and highlight in that frame and the prompt one frame later, while a blocking wall
 * clears all three within a single frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/currency_mgr.h"
#include "flow/controller_wnd.h"
#include "input/input_mgr.h"
#include "input/interact_btn.h"
#include "platform/content/resources.h"
#include "platform/physics3d/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "player/interact.h"
#include "player/interactable.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

constexpr int32_t kInteractableLayer = 12;

// The main camera at the origin looking along +z with the interaction check, the in-game windows open, and a
// coin 4.8 ahead on the interactable layer.
class InteractTest : public testing::EngineFixture {
protected:
    InteractTest() : EngineFixture(testing::ContentSettings()) {
        Instantiate(*Resources::Load<SceneNode>("UI/InGameGroup"));
        camera = SceneNode::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        interact = camera->AddComponent<Interact>();
        // A mask holds one bit per layer: 1 << 12 = 4096 selects the coin's layer alone.
        interact->interactLayer = LayerMask(1 << kInteractableLayer);
        coin = MakeCoin("Coin", {0, 0, 4.8f});
        // Starts the components and runs the first check; the window is looked up after it.
        Frame();
        wnd = UIMgr::GetWindow<ControllerWnd>();
    }

    Interactable* MakeCoin(const std::string& name, Vector3 at) {
        SceneNode* node = SceneNode::Create(name);
        node->SetPosition(at);
        node->SetLayer(kInteractableLayer);
        // With the sweep's ball of 0.5, a coin at 4.8 is met after 4.8 - 0.3 - 0.5 = 4 of travel,
        // the 4 in the logged distances.
        node->AddComponent<SphereCollider>()->radius = 0.3f;
        node->AddComponent<MeshRenderer>()->SetSharedMaterial(
            Resources::Load<Material>("World/Materials/Coin"));
        auto* made = node->AddComponent<Interactable>();
        made->highlightMaterial = Resources::Load<Material>("World/Materials/Glow");
        return made;
    }
    // "?" stands for a missing text, so a comparison fails instead of reading through null.
    std::string Prompt() const { return wnd->interactText ? wnd->interactText->text : "?"; }

    SceneNode* camera = nullptr;
    Interact* interact = nullptr;
    Interactable* coin = nullptr;
    ControllerWnd* wnd = nullptr;
};

TEST_F(InteractTest, LookingAtAnInteractableHighlightsItAndShowsThePromptLookingAwayHidesItAStepLater) {
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(wnd->Visible());
    EXPECT_EQ(interact->cameraRoot.get(), camera);
    EXPECT_EQ(interact->currentInteractable.get(), coin);
    EXPECT_TRUE(coin->isHighlighted);
    EXPECT_TRUE(wnd->isInteractable);
    EXPECT_EQ(Prompt(), "按 E 操作开关");

    camera->SetRotation(math::Euler(0, 90, 0));
    Frame();
    EXPECT_EQ(interact->currentInteractable.get(), nullptr);
    EXPECT_FALSE(coin->isHighlighted) << "un-highlighted at once";
    EXPECT_TRUE(wnd->isInteractable) << "the prompt is left for the next step";
    Frame();
    EXPECT_FALSE(wnd->isInteractable);
    EXPECT_EQ(Prompt(), "按 E 交互");
}

// The coin's near side lies at 5.9 - 0.3 = 5.6, just past the reach of 5.5.
TEST_F(InteractTest, BeyondItsReachNothingIsFound) {
    coin->Node().SetPosition({0, 0, 5.9f});  // the sweep of 5 with a ball of 0.5 reaches 5.5
    // Hands the moved position to physics, so the next sweep does not meet the coin at its old
    // place.
    Physics::SyncTransforms();
    Frames(2);
    EXPECT_EQ(interact->currentInteractable.get(), nullptr);
    EXPECT_FALSE(wnd->isInteractable);
}

// Distances are the travel of the ball's centre: the wall's face at 2 is met at 2 - 0.5 = 1.5,
// under the coin's 4, so it blocks. The comparison is strict, so the coin's own 4 < 4 does not.
TEST_F(InteractTest, ANearerWallOnTheBlockingLayersHidesThePromptAndEqualDistancesDoNotBlock) {
    // Every layer blocks by default, the coin's own too: it meets itself at the same distance.
    EXPECT_TRUE(log.Contains("IsBlockedByLayer: 4Coin < 4Coin")) << ::testing::PrintToString(log.Lines());
    testing::WorldBox("Wall", {0, 0, 2.25f}, {4, 4, 0.5f});  // its face at 2
    Frame();
    EXPECT_TRUE(log.Contains("IsBlockedByLayer: 1.5Wall < 4Coin")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(interact->currentInteractable.get(), nullptr);
    EXPECT_FALSE(coin->isHighlighted);
    EXPECT_FALSE(wnd->isInteractable);
    EXPECT_EQ(Prompt(), "按 E 交互");

    interact->blockingLayer = LayerMask(0);  // nothing blocks
    Frame();
    EXPECT_EQ(interact->currentInteractable.get(), coin);
}

TEST_F(InteractTest, TheKeyEInteractsOnlyWithTheKeyboardAndTheButtonInBothModes) {
    const int32_t coins = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    KeyDown(KeyCode::E);
    Frame();
    KeyUp(KeyCode::E);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins) << "touch mode ignores E";

    InputMgr::SetInputType(InputType::Keyboard);
    // Watches the node, which the press destroys; `coin` dangles from then on.
    const Ref<SceneNode> first(&coin->Node());
    KeyDown(KeyCode::E);
    Frame();
    KeyUp(KeyCode::E);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins + 100);
    EXPECT_FALSE(first);
    Frame();
    EXPECT_FALSE(wnd->isInteractable) << "hidden in a following step";

    Interactable* second = MakeCoin("Second", {0, 0, 3});
    Frame();
    EXPECT_EQ(interact->currentInteractable.get(), second);
    InputMgr::SetInputType(InputType::Touch);
    // No frame is stepped between the press and the balance: the button's listener pays within the
    // call.
    InteractBtn::OnInteractBtnPressed.Invoke();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins + 200);
    InteractBtn::OnInteractBtnPressed.Invoke();  // the same frame: the coin is going, nothing more is paid
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins + 200);
}

TEST_F(InteractTest, TheInteractionSoundPlaysAfterEachInteraction) {
    interact->interactAudio = testing::Clip("Audio/Coin");
    interact->OnInteractBtnPressed();
    EXPECT_EQ(testing::EffectClips(),
              (std::vector<AudioClip*>{testing::Clip("Interact"), testing::Clip("Audio/Coin")}));
    Frames(2);
    interact->OnInteractBtnPressed();  // nothing in focus: nothing happens
    EXPECT_EQ(testing::EffectClips().size(), 2u);
}

// The coin's listener runs inside the press, so the check is already gone when control comes back
// to it. It must then stop, and its sound is the sign: `Audio/Coin` has to be absent from the
// played clips.
TEST_F(InteractTest, AnInteractionThatDestroysTheCameraAtOnceEndsThePress) {
    interact->interactAudio = testing::Clip("Audio/Coin");
    const Ref<Interact> check(interact);
    coin->onInteract.AddListener([this] { DestroyImmediate(camera); });
    InteractBtn::OnInteractBtnPressed.Invoke();
    EXPECT_FALSE(check);
    for (AudioClip* clip : testing::EffectClips())
        EXPECT_NE(clip, testing::Clip("Audio/Coin"));
    Frames(2);
}

// The coin is in focus from the constructor's frame, so the unchanged balance comes from the check
// being disabled and not from an empty focus.
TEST_F(InteractTest, DisabledItListensToNoButton) {
    interact->SetEnabled(false);
    const int32_t coins = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    InteractBtn::OnInteractBtnPressed.Invoke();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), coins);
}

}  // namespace
}  // namespace tumble
