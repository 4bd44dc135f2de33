/*
 * Checks the queue of prompts behind HUDMgr: one prompt is current, the others wait in order, and
 * each answer moves the queue on and then runs the answered prompt's action. Since the queue moves
 * first, an action may itself ask for a prompt or answer the next one. The first tests need no
 * engine, and the last shows that a missing window template costs only the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/hud_wnd.h"
#include "platform/publishing/test_prompt.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

using testing::Prompt;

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
    // The count leaves out the prompt being shown, so three requests give two waiting.
    EXPECT_EQ(HUDMgr::WaitingCount(), 2u);

    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "A confirmed again"}));
    EXPECT_EQ(HUDMgr::Current()->title, "B");
    HUDMgr::Cancel();
    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "A confirmed again", "B cancelled", "C confirmed"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
    EXPECT_EQ(HUDMgr::WaitingCount(), 0u);

    // Capturing starts only here, so both messages come from the two answers given to an empty
    // queue.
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
    // Confirming A has already made B current, and A's action put D behind it. Cancelling until
    // nothing is shown therefore lists the rest of the queue in order.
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
    // By the time this runs B is current, so the inner call answers B. If A were still current, it
    // would be answered a second time.
    first.onConfirm.Add([] { HUDMgr::Confirm(); });
    HUDMgr::ShowHUD(std::move(first));
    HUDMgr::ShowHUD(Prompt("B", answers));
    HUDMgr::Confirm();
    EXPECT_EQ(answers, (Lines{"A confirmed", "B confirmed"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
}

TEST(HUDMgrContent, WithoutTheTemplateThePromptsStillQueueAndTheGapIsLoggedOnce) {
    // A bare engine has no such template registered. Two prompts are shown in turn, yet only one
    // warning is expected.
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
