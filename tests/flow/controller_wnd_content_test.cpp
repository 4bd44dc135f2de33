/*
 * Runs the shipped Level1 scene and drives its controller window by simulated touches and by
 * direct prompt calls. Taps travel through the interact button to a class-level event, which the
 * fixture counts in pressed; SetInteractionVisible changes the panel, the label, the button widget
 * and the crosshair together.
 */
#include <gtest/gtest.h>

#include "flow/controller_wnd.h"
#include "input/interact_btn.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// A level's in-game windows as the content builds them: the controller window holds the interaction prompt
// and the interact button in the bottom right corner of a 1280x720 screen.
class ControllerWndContent : public testing::EngineFixture {
protected:
    ControllerWndContent() : EngineFixture(testing::ContentSettings()) {}

    void SetUp() override {
        Driver();  // touches reach the first frame
        engine.LoadScene("Scenes/Level1");
        Frame();
        wnd = engine.FindObjectOfType<ControllerWnd>();
        ASSERT_NE(wnd, nullptr) << "the controller window opens with the level";
        InteractBtn::OnInteractBtnPressed.Add([this] { ++pressed; });
    }
    // The handler captures this fixture and the event outlives it, so it has to go before the
    // fixture does; a later raise would otherwise write to a dead counter.
    void TearDown() override { InteractBtn::OnInteractBtnPressed.Clear(); }

    static constexpr Vector2 kInteractAt{1170, 440};
    ControllerWnd* wnd = nullptr;
    int pressed = 0;
};

// No prompt is shown here, so the button widget is not interactable, and a tap on it still raises
// the event.
TEST_F(ControllerWndContent, TheInteractButtonIsWiredAndATapRaisesItsEventOnce) {
    InteractBtn* button = wnd->interactButton.get();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->interactButton.get(), nullptr);
    EXPECT_TRUE(button->Node().IsChildOf(wnd->Node()));
    Tap(kInteractAt);
    EXPECT_EQ(pressed, 1);
    Down(kInteractAt);
    Frames(10);
    Up();
    Frame();
    EXPECT_EQ(pressed, 2) << "once per touch, however long it is held";
    Tap({640, 360});
    EXPECT_EQ(pressed, 2) << "a touch elsewhere is no interaction";
}

TEST_F(ControllerWndContent, ThePromptShowsAndHidesWithItsTextAndTheButtonFollows) {
    SceneNode* panel = wnd->interactionPanel.get();
    Text* label = wnd->interactText.get();
    Button* widget = wnd->interactButton->interactButton.get();
    ASSERT_TRUE(panel && label && widget && wnd->crosshair.get());
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden until something can be used";
    EXPECT_FALSE(widget->interactable);
    EXPECT_EQ(label->text, "按 E 交互");

    wnd->SetInteractionVisible(true, "按 E 操作开关");
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(widget->interactable);
    EXPECT_EQ(label->text, "按 E 操作开关");
    // Compared with the window's own colour fields, so the content may change the colours without
    // touching this test.
    EXPECT_EQ(wnd->crosshair->color, wnd->interactableColor);
    Tap(kInteractAt);
    EXPECT_EQ(pressed, 1);

    // The text is applied on hiding too, which is why the label is back at its first wording while
    // the panel is inactive.
    wnd->SetInteractionVisible(false, "按 E 交互");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(widget->interactable);
    EXPECT_EQ(label->text, "按 E 交互");
    EXPECT_EQ(wnd->crosshair->color, wnd->normalColor);
}

}  // namespace
}  // namespace tumble
