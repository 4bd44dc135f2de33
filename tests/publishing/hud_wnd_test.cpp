/*
 * Drives the prompt window through its real buttons and checks which answers reach the caller.
 * Prompts wait in a queue: one is shown at a time in its own window copy, and answering it brings
 * up the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/hud_wnd.h"
#include "platform/publishing/test_prompt.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "publishing/window_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

using testing::Prompt;

// The shipped window, on the demo content's 1280x720 screen.
struct HUDWindow : testing::PublishingWindowFixture<HUDWnd> {
    Lines answers;
};

TEST_F(HUDWindow, ShowsTheMessageAndItsButtonsAnswerIt) {
    HUDMessage m = Prompt("体力不足", answers);
    m.content = "是否前往观看广告添加5体力?";
    m.confirmText = "观看广告";
    m.isVideo = true;
    HUDMgr::ShowHUD(std::move(m));
    // Queued behind the first prompt with default settings, so it also shows that custom text and
    // the video mark do not carry over.
    HUDMgr::ShowHUD(Prompt("B", answers));
    Frame();
    HUDWnd* wnd = Shown();
    ASSERT_NE(wnd, nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(wnd->titleText->text, "体力不足");
    EXPECT_EQ(wnd->contentText->text, "是否前往观看广告添加5体力?");
    EXPECT_TRUE(wnd->buttonRow->ActiveInHierarchy());
    EXPECT_FALSE(wnd->confirmDefault->ActiveSelf());
    EXPECT_TRUE(wnd->confirmCustom->Node().ActiveSelf());
    EXPECT_EQ(wnd->confirmCustom->text, "观看广告");
    EXPECT_TRUE(wnd->cancelDefault->ActiveSelf());  // the window's own cancel text
    EXPECT_FALSE(wnd->cancelCustom->Node().ActiveSelf());
    EXPECT_TRUE(wnd->videoMark->ActiveSelf());
    EXPECT_EQ(wnd->Node().GetScene(), &engine.SurvivorScene());

    Click(wnd->confirmBtn.get());
    EXPECT_EQ(answers, (Lines{"体力不足 confirmed"}));
    // The next prompt appears within the click itself, without a frame in between, and in a
    // different copy of the window.
    HUDWnd* next = Shown();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, wnd);
    EXPECT_EQ(next->titleText->text, "B");
    EXPECT_TRUE(next->confirmDefault->ActiveSelf());
    EXPECT_FALSE(next->videoMark->ActiveSelf());

    Click(next->cancelBtn.get());
    EXPECT_EQ(answers, (Lines{"体力不足 confirmed", "B cancelled"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
    EXPECT_EQ(FindObjectsOfType<HUDWnd>(true).size(), 0u);  // the copies were destroyed
}

TEST_F(HUDWindow, AStaleOrRepeatedClickAnswersNothingMore) {
    HUDMgr::ShowHUD(Prompt("A", answers));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDWnd* first = Shown();
    ASSERT_NE(first, nullptr);
    Ref<HUDWnd> firstRef(first);
    first->OnConfirmClick();
    first->OnConfirmClick();  // the same frame: the copy is hidden, not yet destroyed
    // By now "B" is the current prompt. Late clicks on the window of "A" must not answer it, so
    // one answer is recorded and "B" stays current.
    first->OnCancelClick();
    EXPECT_EQ(answers, (Lines{"A confirmed"}));
    EXPECT_EQ(HUDMgr::Current()->title, "B");
    Frame();
    EXPECT_FALSE(firstRef);
}

TEST_F(HUDWindow, AtapOnTheBlockerClosesOnlyAPromptWithoutButtons) {
    HUDMessage notice = Prompt("notice", answers);
    // Without buttons the prompt can be closed only by tapping outside the panel, which counts as
    // a cancel.
    notice.showBtns = false;
    HUDMgr::ShowHUD(Prompt("A", answers));
    HUDMgr::ShowHUD(std::move(notice));
    Frame();
    Tap({20, 20});  // outside the panel
    // "A" has buttons, so the same tap leaves it open and unanswered.
    EXPECT_EQ(answers, Lines{});
    // Answers "A" through the manager instead of a button, which lets the notice move up.
    HUDMgr::Confirm();
    Frame();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(Shown()->buttonRow->ActiveSelf());
    Tap({20, 20});
    EXPECT_EQ(answers, (Lines{"A confirmed", "notice cancelled"}));
}

}  // namespace
}  // namespace tumble
