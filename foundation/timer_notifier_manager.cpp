#include "foundation/timer_notifier_manager.h"

#include <algorithm>

#include "platform/content/registration.h"
#include "platform/engine/time.h"

namespace tumble {

TUMBLE_REGISTER(TimerNotifierManager) {
    t.Base<Component>();
}

std::shared_ptr<TimerNotifier> TimerNotifierManager::CreateTimerNotifier(float _duration, bool _repeat) {
    auto timer = std::make_shared<TimerNotifier>(_duration, _repeat);
    timerList.push_back(timer);
    // A timer held elsewhere may outlive the manager: the subscription ends with the manager.
    Subscribe(timer->DestoryTimer,
              Delegate<void(TimerNotifier*)>::Bind<&TimerNotifierManager::RemoveTimerNotifier>(this));
    return timer;
}

void TimerNotifierManager::RemoveTimerNotifier(TimerNotifier* _timer) {
    if (!_timer) return;
    auto it = std::find_if(timerList.begin(), timerList.end(),
                           [_timer](const std::shared_ptr<TimerNotifier>& t) { return t.get() == _timer; });
    if (it != timerList.end()) timerList.erase(it);
}

void TimerNotifierManager::OnFrame() {
    Singleton<TimerNotifierManager>::OnFrame();
    if (timerList.empty()) return;
    const float delta = Time::deltaTime();
    // The pass holds its timers, so one removed (and released) by a handler lives until the pass is over.
    pass_.assign(timerList.begin(), timerList.end());
    struct ReleaseAtEnd {
        std::vector<std::shared_ptr<TimerNotifier>>& list;
        ~ReleaseAtEnd() { list.clear(); }
    } releaseAtEnd{pass_};
    for (const auto& timer : pass_)
        timer->Tick(delta);
}

}  // namespace tumble
