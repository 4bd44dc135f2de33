#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/hud_wnd.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "window_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// A prompt whose answers append "<name> confirmed" / "<name> cancelled" to `answers`.
HUDMessage Prompt(const std::string& name, Lines& answers) {
    HUDMessage m;
    m.title = name;
    m.content = name + "?";
    m.showBtns = true;
    m.onConfirm.Add([&answers, name] { answers.push_back(name + " confirmed"); });
    m.onCancel.Add([&answers, name] { answers.push_back(name + " cancelled"); });
    return m;
}

TEST(HUDMgr, PromptsWaitInOrderAndEachAnswerRunsItsActionOnce) {
    Lines answers;
    EXPECT_EQ(HUDMgr::Current(), nullptr);
    HUDMessage first = Prompt("A", answers);
    first.onConfirm.Add([&answers] { answers.push_back("A confirmed again"); });  // multicast
    HUDMgr::ShowHUD(std::move(first));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDMgr::ShowHUD(Prompt("C", answers));
    ASSERT_NE(HUDMgr::Current(), nullptr);
    EXPECT_EQ(HUDMgr::Current()->title, "A");
    EXPECT_EQ(HUDMgr::WaitingCount(), 2u);

    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "A confirmed again"}));
    EXPECT_EQ(HUDMgr::Current()->title, "B");
    HUDMgr::Cancel();
    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "A confirmed again", "B cancelled", "C confirmed"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
    EXPECT_EQ(HUDMgr::WaitingCount(), 0u);

    LogCapture log;
    HUDMgr::Confirm();
    HUDMgr::Cancel();
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_EQ(log.Count("No prompt is shown; the answer was ignored"), 2u);
}

TEST(HUDMgr, APromptAskedForByAnActionWaitsBehindThoseAlreadyWaiting) {
    Lines answers;
    HUDMessage first = Prompt("A", answers);
    first.onConfirm.Add([&answers] {
        // The next prompt is already shown while the answered one's action runs.
        answers.push_back("shown during A: " + HUDMgr::Current()->title);
        HUDMgr::ShowHUD(Prompt("D", answers));
    });
    HUDMgr::ShowHUD(std::move(first));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDMgr::Confirm();
    Lines order;
    while (const HUDMessage* shown = HUDMgr::Current()) {
        order.push_back(shown->title);
        HUDMgr::Cancel();
    }
    EXPECT_EQ(order, (Lines{"B", "D"}));
    EXPECT_EQ(answers, (Lines{"A confirmed", "shown during A: B", "B cancelled", "D cancelled"}));
}

TEST(HUDMgr, AnActionThatAnswersTheNextPromptAnswersItOnce) {
    Lines answers;
    HUDMessage first = Prompt("A", answers);
    first.onConfirm.Add([] { HUDMgr::Confirm(); });
    HUDMgr::ShowHUD(std::move(first));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "B confirmed"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
}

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
    first->OnCancelClick();
    EXPECT_EQ(answers, (Lines{"A confirmed"}));
    EXPECT_EQ(HUDMgr::Current()->title, "B");
    Frame();
    EXPECT_FALSE(firstRef);
}

TEST_F(HUDWindow, AtapOnTheBlockerClosesOnlyAPromptWithoutButtons) {
    HUDMessage notice = Prompt("notice", answers);
    notice.showBtns = false;
    HUDMgr::ShowHUD(Prompt("A", answers));
    HUDMgr::ShowHUD(std::move(notice));
    Frame();
    Tap({20, 20});  // outside the panel
    EXPECT_EQ(answers, Lines{});
    HUDMgr::Confirm();
    Frame();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(Shown()->buttonRow->ActiveSelf());
    Tap({20, 20});
    EXPECT_EQ(answers, (Lines{"A confirmed", "notice cancelled"}));
}

TEST(HUDMgrContent, WithoutTheTemplateThePromptsStillQueueAndTheGapIsLoggedOnce) {
    Engine engine;
    LogCapture log;
    Lines answers;
    HUDMgr::ShowHUD(Prompt("A", answers));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDMgr::Confirm();
    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "B confirmed"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"The window template Publishing/HUDWnd is missing; its window is not shown"}));
}

}  // namespace
}  // namespace tumble
