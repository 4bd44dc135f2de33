/*
 * Runs a scene switch as one coroutine that the public requests funnel into. Restart and
 * next-level requests only work out a target from the active build index, then go through
 * SwitchScenario, whose switching_ check keeps two tasks from sharing the flags, the clock and the
 * loading window. The task shows that window and waits for it to set StartLoadTargetScene before
 * loading. Events, caller actions and window hooks can destroy the manager, so the task holds a
 * reference to it and re-checks it along the way.
 */
#include "flow/scenario_mgr.h"

#include <exception>
#include <string>

#include "flow/loading_wnd.h"
#include "foundation/event_mgr.h"
#include "foundation/game_log.h"
#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_node.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(ScenarioMgr) {
    t.Base<Component>()
        .Field("StartScenario", &ScenarioMgr::StartScenario)
        .Field("lastScenario", &ScenarioMgr::lastScenario)
        .Field("StartUnLoadCurScene", &ScenarioMgr::StartUnLoadCurScene)
        .Field("StartLoadTargetScene", &ScenarioMgr::StartLoadTargetScene)
        .Field("StartUnLoadLoadingScene", &ScenarioMgr::StartUnLoadLoadingScene)
        .Field("loadingWnd", &ScenarioMgr::loadingWnd)
        .Field("time", &ScenarioMgr::time);
}

// Marks a switch as running for as long as its task lives, however the task ends.
struct SwitchInProgress {
    // A Ref and not a plain pointer: the task can outlive the manager, and the destructor must
    // then write nothing.
    Ref<ScenarioMgr> mgr;
    explicit SwitchInProgress(ScenarioMgr* owner) : mgr(owner) { owner->switching_ = true; }
    ~SwitchInProgress() {
        if (ScenarioMgr* owner = mgr.get()) owner->switching_ = false;
    }
    // A copy would clear switching_ as soon as the first of the two died, while the switch still
    // runs.
    SwitchInProgress(const SwitchInProgress&) = delete;
    SwitchInProgress& operator=(const SwitchInProgress&) = delete;
};

ScenarioEnum ScenarioMgr::CurrentScenario() const {
    // The cast checks nothing, so -1 passes through as a value without an enumerator.
    return static_cast<ScenarioEnum>(SceneManager::ActiveBuildIndex());
}

void ScenarioMgr::SwitchScenario(ScenarioEnum _scenarioEnum, float _delayTime,
                                 Delegate<void()> _actionBeforeUnloadCurrentScene,
                                 Delegate<void()> _actionAfterLoadNewScene) {
    // A refused request drops both of its actions; neither is run or kept for later.
    if (switching_) {
        Log::Warning("A scene switch is already running; the request for " + EnumName(_scenarioEnum) +
                     " was ignored");
        return;
    }
    StartTask(LoadScenario(_scenarioEnum, _delayTime, std::move(_actionBeforeUnloadCurrentScene),
                           std::move(_actionAfterLoadNewScene)));
}

void ScenarioMgr::RestartCurrentScenario(float _delayTime, Delegate<void()> _actionBeforeUnloadCurrentScene,
                                         Delegate<void()> _actionAfterLoadNewScene) {
    SwitchScenario(CurrentScenario(), _delayTime, std::move(_actionBeforeUnloadCurrentScene),
                   std::move(_actionAfterLoadNewScene));
}

void ScenarioMgr::LoadNextScenario(float _delayTime, Delegate<void()> _actionBeforeUnloadCurrentScene,
                                   Delegate<void()> _actionAfterLoadNewScene) {
    // Steps through the build indices: level3 is 4, so next is 5, level4. From level8, 9 + 1 = 10
    // has no enumerator and the fallback applies.
    const auto next = static_cast<ScenarioEnum>(static_cast<int32_t>(CurrentScenario()) + 1);
    SwitchScenario(EnumIsDefined(next) ? next : ScenarioEnum::Level1, _delayTime,
                   std::move(_actionBeforeUnloadCurrentScene), std::move(_actionAfterLoadNewScene));
}

// Makes the loading window on first use; false when there is none to show. A template that is there but
// bad ends the run like a scene that does not load.
bool ScenarioMgr::ShowLoadingWnd() {
    const Ref<ScenarioMgr> self(this);
    if (!loadingWnd) {
        SceneNode* source = nullptr;
        try {
            source = dynamic_cast<SceneNode*>(Engine::Current().Resources().LoadOrThrow(kLoadingWndPath));
        } catch (const ContentError&) {
            // Must be called inside the handler, where current_exception still holds the content
            // error.
            Engine::Current().EndRun(std::current_exception());
            return false;
        }
        if (!source) {
            GameLog::Log("没有找到LoadingWnd");
            return false;
        }
        const Ref<SceneNode> copy(Instantiate(*source));
        // Instantiating runs the copy's creation calls, which can destroy the copy or this
        // manager, so both are checked before loadingWnd is written.
        if (!self || !copy) return false;
        // The window has to outlive the very scene load it covers, and later switches reuse it.
        DontDestroyOnLoad(copy.get());
        loadingWnd = copy->GetComponent<LoadingWnd>();
        if (!loadingWnd) {
            GameLog::Log("没有找到LoadingWnd");
            return false;
        }
    }
    // Activation runs the window's OnShow; a window still active (hiding) gets it directly, so that every
    // switch sees StartLoadTargetScene set by the window itself.
    const Ref<LoadingWnd> wnd = loadingWnd;
    if (wnd->Node().ActiveSelf()) {
        wnd->OnShow();
    } else {
        wnd->Node().SetActive(true);
    }
    // The window's own hooks may have destroyed it; false tells the caller not to wait for it.
    if (!wnd) return false;
    wnd->Refresh(0);
    return true;
}

Task ScenarioMgr::LoadScenario(ScenarioEnum _scenarioEnum, float _delayTime,
                               Delegate<void()> _actionBeforeUnloadCurrentScene,
                               Delegate<void()> _actionAfterLoadNewScene) {
    const Ref<ScenarioMgr> self(this);
    // Set before the first event, so a handler of TransportStart that asks for another switch is
    // already refused.
    const SwitchInProgress running(this);
    EventMgr::CallEvent(EventId::TransportStart);
    if (!self) co_return;
    // Cleared before the window is shown: a true left from the previous switch would end the wait
    // for StartLoadTargetScene at once.
    StartUnLoadCurScene = false;
    StartLoadTargetScene = false;
    StartUnLoadLoadingScene = false;
    if (_actionBeforeUnloadCurrentScene) _actionBeforeUnloadCurrentScene();
    co_await WaitSeconds{_delayTime};
    if (!self) co_return;

    if (!ShowLoadingWnd()) {
        if (!self) co_return;
        StartLoadTargetScene = true;  // nothing to wait for
    }
    // Tests the captured reference first, so the wait also ends when the manager is gone and reads
    // no member of it.
    co_await WaitUntil([self] { return !self || self->StartLoadTargetScene; });
    if (!self) co_return;

    EventMgr::CallEvent(EventId::BeforeScenarioLoad);
    if (!self) co_return;
    const std::shared_ptr<AsyncOperation> load =
        SceneManager::LoadSceneAsync(static_cast<int32_t>(_scenarioEnum));
    time = 0;
    for (;;) {
        // Tested before IsDone, so a failed load never reaches the group changes or the after
        // action. Leaving here also clears switching_ through the guard.
        if (load->Failed()) {
            Engine::Current().EndRun(load->Failure());
            co_return;
        }
        // Both conditions must hold. At a steady 0.02 s a frame the clock gains 0.01 per pass, so
        // even an instant load stays covered for about 200 frames. At time scale 0 the clock
        // stands still and the loop does not end.
        if (load->IsDone() && time > kMinimumClock) break;
        if (LoadingWnd* wnd = loadingWnd.get()) wnd->Refresh(time);
        time += Time::deltaTime() * 0.5f;
        co_await NextFrame{};
        if (!self) co_return;
    }

    EventMgr::CallEvent(EventId::AfterScenarioLoad);
    if (!self) co_return;
    if (_scenarioEnum == ScenarioEnum::Menu) {
        UIMgr::CloseGroup<InGameGroup>();
        UIMgr::OpenGroup<MenuGroup>();
    } else if (_scenarioEnum >= ScenarioEnum::Level1 && _scenarioEnum <= ScenarioEnum::level8) {
        UIMgr::OpenGroup<InGameGroup>();
        UIMgr::CloseGroup<MenuGroup>();
    }
    if (!self) co_return;
    // Still part of the switch: a new switch requested from this action is refused, because
    // switching_ clears only when the task ends.
    if (_actionAfterLoadNewScene) _actionAfterLoadNewScene();
    if (!self) co_return;
    if (LoadingWnd* wnd = loadingWnd.get()) {
        wnd->OnHide();
    } else {
        EventMgr::CallEvent(EventId::GameStart);  // what the window's hide would have raised
    }
}

}  // namespace tumble
