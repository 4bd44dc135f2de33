#pragma once

#include <cstdint>

#include "foundation/singleton.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/delegate.h"
#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace tumble {

class LoadingWnd;

// The game's scenes; each value is also the scene's build index in project.json.
enum class ScenarioEnum : int32_t {
    Default = 0,  // start-up
    Menu = 1,
    Level1 = 2,
    level2 = 3,
    level3 = 4,
    level4 = 5,
    level5 = 6,
    level6 = 7,
    level7 = 8,
    level8 = 9,
};
TUMBLE_ENUM(ScenarioEnum, Default, Menu, Level1, level2, level3, level4, level5, level6, level7, level8)

// Switches scenes as one frame-spanning task on the manager (which survives scene loads):
//   1. raise TransportStart, clear the three flags, run the before action, wait the delay (scaled);
//   2. show the loading window (made from "UI/Wnds/LoadingWnd" on the first switch, kept after) at 0%;
//   3. wait until the window says it shows (StartLoadTargetScene);
//   4. raise BeforeScenarioLoad and start the engine's asynchronous load of the target;
//   5. in the same frame and then once a frame, until the load is done and the clock passed 2.0: show the
//      clock as a percentage, then advance it by half the scaled frame time (so at least 4 s of game time);
//   6. raise AfterScenarioLoad; the menu closes InGameGroup and opens MenuGroup, a level opens InGameGroup
//      and closes MenuGroup, the start-up scene changes no group;
//   7. run the after action and hide the loading window, which raises GameStart.
// One switch at a time: a request while one runs (until step 7) is refused with a warning and starts
// nothing, so a double tap loads once. A target that does not load ends the run (Engine::EndRun) with its
// located error: the program exits as for bad content. Without a loading-window template the switch goes
// on uncovered after the log line "没有找到LoadingWnd" and raises GameStart itself.
class ScenarioMgr : public Singleton<ScenarioMgr> {
public:
    static constexpr const char* kLoadingWndPath = "UI/Wnds/LoadingWnd";
    static constexpr float kMinimumClock = 2.0f;  // step 5's clock, in half-speed seconds

    ScenarioEnum StartScenario = ScenarioEnum::Default;  // content sets it; nothing reads it
    ScenarioEnum lastScenario = ScenarioEnum::Default;   // nothing reads or writes it
    bool StartUnLoadCurScene = false;                    // cleared by each switch; nothing sets it
    bool StartLoadTargetScene = false;                   // set by the loading window once it shows
    bool StartUnLoadLoadingScene = false;                // set by the loading window as it hides
    Ref<LoadingWnd> loadingWnd;
    float time = 0;  // the loading window's clock of the current switch

    // The build index of the active scene (-1 before a scene of the build list is loaded).
    ScenarioEnum CurrentScenario() const;
    void SwitchScenario(ScenarioEnum _scenarioEnum, float _delayTime = 0,
                        Delegate<void()> _actionBeforeUnloadCurrentScene = nullptr,
                        Delegate<void()> _actionAfterLoadNewScene = nullptr);
    void RestartCurrentScenario(float _delayTime = 0,
                                Delegate<void()> _actionBeforeUnloadCurrentScene = nullptr,
                                Delegate<void()> _actionAfterLoadNewScene = nullptr);
    // The next build index when it is a ScenarioEnum value, else Level1 (so level8 goes on to Level1).
    void LoadNextScenario(float _delayTime = 0, Delegate<void()> _actionBeforeUnloadCurrentScene = nullptr,
                          Delegate<void()> _actionAfterLoadNewScene = nullptr);
    // The switch task, made without starting it.
    Task LoadScenario(ScenarioEnum _scenarioEnum, float _delayTime,
                      Delegate<void()> _actionBeforeUnloadCurrentScene,
                      Delegate<void()> _actionAfterLoadNewScene);
    // From the first step of a switch until it hides the loading window.
    bool IsSwitching() const { return switching_; }

private:
    TUMBLE_REGISTERED(ScenarioMgr);
    friend struct SwitchInProgress;
    bool ShowLoadingWnd();
    bool switching_ = false;
};

}  // namespace tumble
