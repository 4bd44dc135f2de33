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
    // A handler may destroy the manager at once: the pass is then a local that outlives it, and stops. The
    // storage goes back to the member afterwards, so a pass allocates nothing once it has grown.
    std::vector<std::shared_ptr<TimerNotifier>> pass = std::move(pass_);
    pass.assign(timerList.begin(), timerList.end());
    const Ref<TimerNotifierManager> self(this);
    struct ReleaseAtEnd {
        std::vector<std::shared_ptr<TimerNotifier>>& pass;
        const Ref<TimerNotifierManager>& self;
        ~ReleaseAtEnd() {
            pass.clear();
            if (TimerNotifierManager* manager = self.get()) manager->pass_ = std::move(pass);
        }
    } releaseAtEnd{pass, self};
    for (size_t i = 0; self && i < pass.size(); ++i)
        pass[i]->Tick(delta);
}

}  // namespace tumble
